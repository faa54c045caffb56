/*
 * Rebuilds a shape's text as MText, one group per paragraph of TextFrame2.TextRange. Each group
 * holds the paragraph's trimmed text, a bold flag, an underline code and the record's font. List
 * paragraphs get an indent and bullet or number prefix first, and the first plain paragraph after
 * a list gets a reset code. The result replaces record.text only after every paragraph has been
 * read.
 */
#include "drawing/ShapeText.h"

#include <string>

#include "base/HostCodes.h"
#include "base/text/Utf16.h"

namespace vellicor {

namespace {

using host::Member;

constexpr std::int32_t kNoBullet = office::bullet::kNone;
constexpr std::int32_t kBullet = office::bullet::kUnnumbered;
using office::bullet::kNumbered;
using office::bullet::kArabicParenRight;
using office::bullet::kArabicPeriod;
using office::kTrue;

// A null sub-object becomes a ComError, which the catch in ShapeTextToMText absorbs, instead of
// being dereferenced further on.
DispatchPtr Require(DispatchPtr object) {
  if (!object) throw ComError(hr::Pointer);
  return object;
}

// The paragraph-format code and the bullet or number group that open a list paragraph.
std::u16string ListPrefix(Dispatch& bullet, std::int32_t kind, std::int32_t level, std::u16string_view fontName) {
  // Level 1 gives \pxi-3,l3,t3; and level 2 gives \pxi-3,l6,tz;. The left indent is three times
  // the level, and the tab is 3 only at level 1.
  std::u16string prefix = text::Format(u"\\pxi-3,l%d,t%s;", {std::int64_t{3} * level, level == 1 ? u"3" : u"z"});
  if (kind == kBullet) {
    std::u16string bulletFont = Require(bullet.GetObject(Member::Font))->Get(Member::Name).ToString();
    char16_t character = static_cast<char16_t>(bullet.Get(Member::Character).ToInt32() & 0xFFFF);
    prefix += text::Format(u"{\\f%s|b%d|i%d|c1|p0;", {std::u16string_view(bulletFont), std::int64_t{0}, std::int64_t{0}});
    prefix += character;
    prefix += u"}\t";
  } else if (kind == kNumbered) {
    std::int32_t style = bullet.Get(Member::Style).ToInt32();
    // Only arabic numbers closed by ) or . get a number group; for example Number 2 in the period
    // style gives a group ending in 2. and a tab. Other numbered styles get just the indent code.
    if (style == kArabicParenRight || style == kArabicPeriod) {
      std::int64_t number = bullet.Get(Member::Number).ToInt32();
      std::u16string_view format = style == kArabicParenRight ? u"{\\f%s|b0|i0|c1|p0;%d)}\t" : u"{\\f%s|b0|i0|c1|p0;%d.}\t";
      prefix += text::Format(format, {fontName, number});
    }
  }
  return prefix;
}

}  // namespace

bool NeedsMText(std::u16string_view text) {
  std::size_t first = text.find(u'\n');
  // One line feed fails because its first and last positions match. The text line one, line feed,
  // line two, line feed, x has 19 units and line feeds at 8 and 17, so it qualifies.
  return text.size() > 10 && first != std::u16string_view::npos && first != text.rfind(u'\n');
}

void ShapeTextToMText(Dispatch& shape, ShapeRecord& record) {
  try {
    DispatchPtr frame = shape.GetObject(Member::TextFrame2);
    if (!frame) return;
    DispatchPtr range = frame->GetObject(Member::TextRange);
    if (!range) return;
    const std::int32_t n =
        Require(range->GetObject(Member::Paragraphs, {Variant::Int(-1), Variant::Int(-1)}))->Get(Member::Count).ToInt32();
    // Read up to its terminator, so fontName must be filled before this call; every paragraph
    // group uses this one font.
    const std::u16string fontName(record.fontName, text::FieldLength(record.fontName, std::size(record.fontName)));

    bool inList = false;
    std::u16string out;
    for (std::int32_t i = 1; i <= n; ++i) {
      DispatchPtr paragraph = Require(range->GetObject(Member::Paragraphs, {Variant::Int(i), Variant::Int(1)}));
      const std::u16string whole = paragraph->Get(Member::Text).ToString();
      const std::u16string_view body = text::Trim(whole);
      if (body.empty()) out += u"\\P";

      DispatchPtr font = Require(paragraph->GetObject(Member::Font));
      const std::int64_t bold = font->Get(Member::Bold).ToInt32() == kTrue ? 1 : 0;
      const bool underlined = font->Get(Member::UnderlineStyle).ToInt32() != 0;

      DispatchPtr format = Require(paragraph->GetObject(Member::ParagraphFormat));
      const std::int32_t level = format->Get(Member::IndentLevel).ToInt32();
      DispatchPtr bullet = Require(format->GetObject(Member::Bullet));
      const std::int32_t kind = bullet->Get(Member::Type).ToInt32();

      std::u16string prefix;
      // inList makes the reset code appear once, on the first plain paragraph after a list, not on
      // every plain paragraph.
      if (kind != kNoBullet) {
        inList = true;
        prefix = ListPrefix(*bullet, kind, level, fontName);
      } else if (inList) {
        prefix = u"\\pi0,l0,tz;";
        inList = false;
      }

      // The break goes before every paragraph but the first, so the string never ends with a
      // trailing \P.
      if (i > 1) out += u"\\P";
      out += text::Format(u"%s{\\f%s|b%d|i0|c1|p0;%s%s}", {std::u16string_view(prefix), std::u16string_view(fontName), bold,
                                                            underlined ? u"\\L" : u"", body});
    }
    // Written only after the loop, so a throw partway through leaves the plain text as it was.
    SetField(record.text, out);
  } catch (...) {
    // The plain text stays.
  }
}

}  // namespace vellicor
