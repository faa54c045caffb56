/*
 * Serves a shape's text to script callers through two object trees over one read-only ShapeText.
 * TextFrame, Characters and Font address characters of the plain text by a 0-based offset and a
 * count. TextFrame2, TextRange2, Font2, ParagraphFormat2 and BulletFormat2 address whole
 * paragraphs by an inclusive index pair. The objects hold a pointer into the text (or a paragraph)
 * plus their bounds, and work out each answer on every Do call rather than caching it. A span with
 * mixed values answers Null on the character side, and -2 or an empty name on the paragraph side.
 */
#include "spreadsheet/host/TextObjects.h"

#include <algorithm>
#include <optional>

#include "base/HostCodes.h"
#include "spreadsheet/host/ShapeObjects.h"

namespace vellicor::standin {

using host::Member;
using model::ShapeParagraph;
using model::ShapeRun;
using model::ShapeText;

namespace {

Variant Obj(DispatchPtr p) { return Variant::Object(std::move(p)); }

// Used when Characters gets a Start below 1; being noreturn lets the switch case end without a
// return.
[[noreturn]] void AppDefinedError() { throw ComError(hr::XlAppDefined, u"Application-defined or object-defined error"); }

// A function-local static run with default member values stands in wherever the text has no run;
// callers may keep pointers to it.
const ShapeRun& DefaultRun() {
  static const ShapeRun run;
  return run;
}

// The run that gives each character of the plain text its font; a paragraph's line feed takes
// the font of the run before it.
std::vector<const ShapeRun*> CharacterRuns(const ShapeText& text) {
  // Indexed by offset into PlainText; e.g. paragraphs "ab" (run R1) and "c" (run R2) give [R1, R1,
  // R1, R2], the third entry standing for the line feed, so the size always equals the plain
  // text's length.
  std::vector<const ShapeRun*> fonts;
  const ShapeRun* previous = nullptr;
  for (std::size_t p = 0; p < text.paragraphs.size(); ++p) {
    // A first paragraph with no runs leaves previous null, so the line feed after it takes the
    // default run.
    if (p > 0) fonts.push_back(previous ? previous : &DefaultRun());
    for (const ShapeRun& run : text.paragraphs[p].runs) {
      // One entry per UTF-16 unit of the run, matching how PlainText appends run.text.
      fonts.insert(fonts.end(), run.text.size(), &run);
      previous = &run;
    }
  }
  return fonts;
}

const ShapeRun& FirstRun(const ShapeText& text) {
  for (const auto& p : text.paragraphs)
    if (!p.runs.empty()) return p.runs.front();
  return DefaultRun();
}

// The value of `get` over the runs of characters [first, first + count): Null when they differ.
// An empty span answers with the font at `first`.
template <typename F>
Variant OverCharacters(const ShapeText& text, std::int32_t first, std::int32_t count, F&& get) {
  std::vector<const ShapeRun*> runs = CharacterRuns(text);
  auto size = static_cast<std::int32_t>(runs.size());
  std::int32_t begin = std::min(first, size);
  // A negative count means to the end; e.g. size 4, first 2, count 5 gives begin 2 and end 4.
  std::int32_t end = count < 0 ? size : std::min(size, begin + count);
  if (begin >= end) {
    // No characters at all: the first run of any paragraph answers, else the default run.
    if (runs.empty()) return get(FirstRun(text));
    // A start at or past the end uses the last character's run; e.g. size 4, first 10 clamps begin
    // to 4 and reads runs[3].
    return get(*runs[static_cast<std::size_t>(std::min(begin, size - 1))]);
  }
  Variant result = get(*runs[static_cast<std::size_t>(begin)]);
  // get is called again only where the run pointer changes, so characters of one run cost a single
  // call; different runs with equal values still agree.
  for (std::int32_t i = begin + 1; i < end; ++i)
    if (runs[static_cast<std::size_t>(i)] != runs[static_cast<std::size_t>(i - 1)] &&
        !(get(*runs[static_cast<std::size_t>(i)]) == result))
      return Variant::Null();
  return result;
}

// One paragraph's text as Office's text range gives it: a line break inside the paragraph is a
// vertical tab.
std::u16string ParagraphText(const ShapeParagraph& paragraph) {
  std::u16string out;
  for (const ShapeRun& run : paragraph.runs)
    for (char16_t c : run.text) out += c == u'\n' ? u'\v' : c;
  return out;
}

// Office's underline type of an Excel underline code: 0 none, 2 single, 3 double.
std::int32_t UnderlineType(std::int32_t excel) {
  // Any code other than the two doubles and None, unknown ones included, reads as single (2).
  switch (excel) {
    case xl::None: return 0;
    case xl::UnderlineDouble: case xl::UnderlineDoubleAccounting: return 3;
    default: return 2;
  }
}

// The value of `get` over the runs of paragraphs [first, last] that hold text, three-state
// style: the common value, or nothing when they differ.
template <typename T, typename F>
std::optional<T> OverParagraphs(const ShapeText& text, std::size_t first, std::size_t last, F&& get) {
  std::optional<T> result;
  bool any = false;
  // last may lie past the paragraphs and is bounded here; an empty range (last < first) skips the
  // loop entirely.
  for (std::size_t p = first; p <= last && p < text.paragraphs.size(); ++p)
    for (const ShapeRun& run : text.paragraphs[p].runs) {
      // Empty runs carry no characters, so they neither set nor contradict the value.
      if (run.text.empty()) continue;
      T v = get(run);
      if (!any) result = v, any = true;
      else if (!(*result == v)) return std::nullopt;
    }
  // With no text in the range the first paragraph's first run answers, else the default run, so an
  // empty range never yields nullopt.
  if (!any) {
    const ShapeRun* run = &DefaultRun();
    if (first < text.paragraphs.size() && !text.paragraphs[first].runs.empty()) run = &text.paragraphs[first].runs.front();
    result = get(*run);
  }
  return result;
}

}  // namespace

// Builds the string in the same order as CharacterRuns, so their offsets line up.
std::u16string PlainText(const ShapeText& text) {
  std::u16string out;
  for (std::size_t p = 0; p < text.paragraphs.size(); ++p) {
    if (p > 0) out += u'\n';
    for (const ShapeRun& run : text.paragraphs[p].runs) out += run.text;
  }
  return out;
}

// ---- TextFrame -------------------------------------------------------------------------------

Variant TextFrameObject::Do(Member m, DispKind, std::span<const Variant> args) {
  switch (m) {
    case Member::Characters: {
      // Start is 1-based and defaults to 1; Length defaults to -1, to the end. E.g. Characters(3,
      // 2) makes first 2, count 2.
      std::int32_t start = Given(args, 0) ? args[0].ToInt32() : 1;
      std::int32_t length = Given(args, 1) ? args[1].ToInt32() : -1;
      if (start < 1) AppDefinedError();
      return Obj(Make<ShapeCharactersObject>(app_, text_, start - 1, length));
    }
    case Member::HorizontalAlignment: return Variant::Int(text_->horizontalAlignment);
    case Member::VerticalAlignment: return Variant::Int(text_->verticalAlignment);
    case Member::Orientation: return Variant::Int(text_->orientation);
    default: NotFound(m);
  }
}

Variant ShapeCharactersObject::Do(Member m, DispKind, std::span<const Variant>) {
  switch (m) {
    case Member::Text:
    case Member::Count: {
      std::u16string text = PlainText(*text_);
      auto size = static_cast<std::int32_t>(text.size());
      // Clamps to the current text; e.g. "Hello" with first 3 and count 10 gives count 2 and "lo",
      // and a first past the end gives count 0 and an empty string.
      std::int32_t first = std::min(first_, size);
      std::int32_t count = count_ < 0 ? size - first : std::min(count_, size - first);
      if (m == Member::Count) return Variant::Int(count);
      return Variant::String(text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
    }
    case Member::Font: return Obj(Make<ShapeFontObject>(app_, text_, first_, count_));
    default: NotFound(m);
  }
}

Variant ShapeFontObject::Do(Member m, DispKind, std::span<const Variant>) {
  // Every font member reads one run field through OverCharacters over this object's bounds.
  auto over = [&](auto get) { return OverCharacters(*text_, first_, count_, get); };
  switch (m) {
    case Member::Name: return over([](const ShapeRun& r) { return Variant::String(r.fontName); });
    case Member::Size: return over([](const ShapeRun& r) { return Variant::Double(r.size); });
    case Member::Bold: return over([](const ShapeRun& r) { return Variant::Bool(r.bold); });
    case Member::Italic: return over([](const ShapeRun& r) { return Variant::Bool(r.italic); });
    case Member::Underline: return over([](const ShapeRun& r) { return Variant::Int(r.underline); });
    case Member::Color: return over([](const ShapeRun& r) { return Variant::Double(r.color); });
    default: NotFound(m);
  }
}

// ---- TextFrame2 ------------------------------------------------------------------------------

Variant TextFrame2Object::Do(Member m, DispKind, std::span<const Variant>) {
  // TextRange is the only member; the range it gives is built with paragraphs false, so its Count
  // answers 1.
  if (m != Member::TextRange) NotFound(m);
  std::size_t n = text_->paragraphs.size();
  // With no paragraph at all, last < first makes an empty range.
  return Obj(Make<TextRange2Object>(app_, text_, n == 0 ? 1 : 0, n == 0 ? 0 : n - 1, false));
}

Variant TextRange2Object::Do(Member m, DispKind, std::span<const Variant> args) {
  const std::size_t total = text_->paragraphs.size();
  const bool empty = last_ < first_;
  switch (m) {
    case Member::Paragraphs: {
      // Paragraphs(Start, Length), within this range; -1 (or omitted) Start: all, -1 Length: one.
      std::int32_t start = Given(args, 0) ? args[0].ToInt32() : -1;
      std::int32_t length = Given(args, 1) ? args[1].ToInt32() : -1;
      // An omitted Start copies this range's bounds, but flags it as paragraphs so its Count
      // counts them.
      if (start == -1) return Obj(Make<TextRange2Object>(app_, text_, first_, last_, true));
      // Start must fall in 1..count of this range; a Length of 0 or below -1 is refused.
      std::size_t count = empty ? 0 : last_ - first_ + 1;
      if (start < 1 || static_cast<std::size_t>(start) > count || length == 0 || length < -1)
        throw ComError(hr::InvalidArg, u"The specified value is out of range.");
      // E.g. range 2..5 with Paragraphs(2, 3) gives 3..5; Paragraphs(4, 10) is cut to 5..5 by
      // last_.
      std::size_t from = first_ + static_cast<std::size_t>(start) - 1;
      std::size_t to = length == -1 ? from : std::min(last_, from + static_cast<std::size_t>(length) - 1);
      return Obj(Make<TextRange2Object>(app_, text_, from, to, true));
    }
    case Member::Count:
      // A range not made by Paragraphs counts 1, even when it holds no paragraph.
      if (!paragraphs_) return Variant::Int(1);
      return Variant::Int(empty ? 0 : static_cast<std::int32_t>(last_ - first_ + 1));
    case Member::Text: {
      std::u16string out;
      // An empty range yields an empty string; a range ending before the text's last paragraph
      // still ends in a mark.
      for (std::size_t p = first_; !empty && p <= last_; ++p) {
        out += ParagraphText(text_->paragraphs[p]);
        if (p + 1 < total) out += u'\r';  // every paragraph but the text's last ends in its mark
      }
      return Variant::String(out);
    }
    case Member::Font: return Obj(Make<Font2Object>(app_, text_, first_, last_));
    case Member::ParagraphFormat: return Obj(Make<ParagraphFormat2Object>(app_, text_, first_, last_));
    default: NotFound(m);
  }
}

Variant Font2Object::Do(Member m, DispKind, std::span<const Variant>) {
  // Built by the bullet constructor, where only the face name is known.
  if (!text_) {  // a bullet's font
    switch (m) {
      case Member::Name: return Variant::String(bulletFont_);
      // A bullet's font reports Bold and Italic as false, never mixed.
      case Member::Bold: case Member::Italic: return TriState(false);
      case Member::UnderlineStyle: return Variant::Int(0);
      default: NotFound(m);
    }
  }
  // Mixed values across the range answer -2 instead of a three-state value.
  auto tri = [&](auto get) {
    auto v = OverParagraphs<bool>(*text_, first_, last_, get);
    return v ? TriState(*v) : Variant::Int(-2);
  };
  switch (m) {
    case Member::Bold: return tri([](const ShapeRun& r) { return r.bold; });
    case Member::Italic: return tri([](const ShapeRun& r) { return r.italic; });
    case Member::UnderlineStyle: {
      auto v = OverParagraphs<std::int32_t>(*text_, first_, last_, [](const ShapeRun& r) { return UnderlineType(r.underline); });
      return Variant::Int(v.value_or(-2));
    }
    case Member::Name: {
      auto v = OverParagraphs<std::u16string>(*text_, first_, last_, [](const ShapeRun& r) { return r.fontName; });
      return Variant::String(v.value_or(std::u16string{}));
    }
    case Member::Size: {
      auto v = OverParagraphs<double>(*text_, first_, last_, [](const ShapeRun& r) { return r.size; });
      // Mixed sizes answer -2 as a Single.
      return Single(v.value_or(-2));
    }
    default: NotFound(m);
  }
}

Variant ParagraphFormat2Object::Do(Member m, DispKind, std::span<const Variant>) {
  // A first index past the paragraphs also counts as empty.
  const bool empty = last_ < first_ || first_ >= text_->paragraphs.size();
  switch (m) {
    case Member::IndentLevel: {
      // An empty range reports level 1.
      if (empty) return Variant::Int(1);
      std::int32_t level = text_->paragraphs[first_].indentLevel;
      // Any paragraph whose level differs from the first makes the answer -2.
      for (std::size_t p = first_ + 1; p <= last_ && p < text_->paragraphs.size(); ++p)
        if (text_->paragraphs[p].indentLevel != level) return Variant::Int(-2);
      return Variant::Int(level);
    }
    // Only the first paragraph's bullet is shown; an empty range passes null.
    case Member::Bullet: return Obj(Make<BulletFormat2Object>(app_, empty ? nullptr : &text_->paragraphs[first_]));
    default: NotFound(m);
  }
}

Variant BulletFormat2Object::Do(Member m, DispKind, std::span<const Variant>) {
  // A static paragraph with default values answers for a missing paragraph.
  static const ShapeParagraph kNone;
  const ShapeParagraph& p = paragraph_ ? *paragraph_ : kNone;
  switch (m) {
    case Member::Type: return Variant::Int(p.bulletType);
    case Member::Character: return Variant::Int(p.bulletCharacter);
    case Member::Style: return Variant::Int(p.numberStyle);
    case Member::Number: return Variant::Int(p.number);
    case Member::Font: {
      std::u16string face = p.bulletFont;
      // An unset bullet face falls back to the paragraph's first run's font, then the default
      // run's.
      if (face.empty()) face = p.runs.empty() ? DefaultRun().fontName : p.runs.front().fontName;
      return Obj(Make<Font2Object>(app_, std::move(face)));
    }
    default: NotFound(m);
  }
}

}  // namespace vellicor::standin
