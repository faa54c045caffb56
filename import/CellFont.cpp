/*
 * Reads the font of one cell into a CellRecord, with the range's Font object as the first source.
 * A property the host returns unusable counts as mixed across the cell. Strikethrough and colour
 * then fall back to the first character. When fullFont is set and any of seven properties is
 * mixed, the code walks the characters one at a time. It describes each character as a CCharFont
 * and appends a run key to the record's fontRuns through RunList each time the font changes, with
 * ":" between keys. Host errors are absorbed, and fields written before the error stay.
 */
#include "import/CellReaders.h"

#include <cmath>
#include <string>

#include "base/HostCodes.h"
#include "base/text/Utf16.h"
#include "import/ImportContext.h"

namespace vellicor {

namespace {
constexpr std::u16string_view kSource = u"import\\CellFont.cpp";
using host::Member;

// The font of one run of characters.
struct CCharFont {
  std::u16string name;
  bool bold = false;
  bool italic = false;
  bool underline = false;  // the underline code is not xlUnderlineStyleNone
  // Starting at -1 makes the first character's position 0 (or 1 if it is escaped).
  std::int32_t end = -1;   // position of the run's last character in the escaped text
  std::int32_t script = 0; // 0 normal, 1 subscript, 2 superscript
  std::int32_t size = 0;   // whole points

  // Leaves out end and compares names ignoring case, so two runs differ only by their look.
  bool SameFont(const CCharFont& o) const {
    return text::EqualsIgnoreCase(name, o.name) && bold == o.bold && italic == o.italic && underline == o.underline &&
           script == o.script && size == o.size;
  }
  void CopyFontFrom(const CCharFont& o) {  // everything but the end
    name = o.name; bold = o.bold; italic = o.italic; underline = o.underline; script = o.script; size = o.size;
  }
  // For example, Arial at 11 points, bold, ending at position 4, gives "Arial|11|b1|i0|u0|s0|4".
  std::u16string Key() const {
    return text::Format(u"%s|%d|b%d|i%d|u%d|s%d|%d",
                        {std::u16string_view(name), std::int64_t{size}, std::int64_t{bold}, std::int64_t{italic},
                         std::int64_t{underline}, std::int64_t{script}, std::int64_t{end}});
  }
};

// Rounds halves up: 10.5 becomes 11, and 10.4 becomes 10.
std::int32_t WholePoints(double size) { return static_cast<std::int32_t>(std::floor(size + 0.5)); }

// Appends to the run list while it fits; a list that would pass the field's end is cut there.
class RunList {
 public:
  explicit RunList(CellRecord& rec) : rec_(rec) {}
  void Append(std::u16string_view piece) {
    if (full_) return;
    // The last element of fontRuns is never written by Append.
    constexpr std::size_t kCapacity = std::size(CellRecord{}.fontRuns) - 1;
    // A piece that does not fit stops all later pieces, even smaller ones, so the list ends at a
    // whole piece. For example, with capacity 10 and 8 used, a 3-character piece sets full_.
    if (used_ + piece.size() > kCapacity) { full_ = true; return; }
    std::copy(piece.begin(), piece.end(), rec_.fontRuns + used_);
    used_ += piece.size();
  }
 private:
  CellRecord& rec_;
  std::size_t used_ = 0;
  bool full_ = false;
};

}  // namespace

void ReadFont(CellRecord& rec, Dispatch& font, Dispatch& cell, bool fullFont, ImportContext& addin) {
  try {
    addin.Trace(kSource, 3350);
    Variant bold = font.Get(Member::Bold);
    // Each "Mixed" flag later decides whether the property is read per character or taken from the
    // record.
    bool boldMixed = !IsUsable(bold);
    if (!boldMixed) rec.bold = bold.ToBool() ? 1 : 0;
    Variant italic = font.Get(Member::Italic);
    bool italicMixed = !IsUsable(italic);
    if (!italicMixed) rec.italic = italic.ToBool() ? 1 : 0;
    Variant underline = font.Get(Member::Underline);
    bool underlineMixed = !IsUsable(underline);
    if (!underlineMixed) rec.underline = underline.ToInt32();

    // Strikethrough and colour fall back to the first character; they never start a run list.
    auto firstCharFont = [&]() -> DispatchPtr {
      DispatchPtr chars = cell.GetObject(Member::Characters, {Variant::Int(1), Variant::Int(1)});
      return chars ? chars->GetObject(Member::Font) : nullptr;
    };
    Variant strike = font.Get(Member::Strikethrough);
    if (IsUsable(strike)) {
      rec.strikethrough = strike.ToBool() ? 1 : 0;
    } else if (fullFont) {
      DispatchPtr first = firstCharFont();
      Variant v = first ? first->Get(Member::Strikethrough) : Variant();
      rec.strikethrough = IsUsable(v) && v.ToBool() ? 1 : 0;
    }
    addin.Trace(kSource, 3378);
    Variant color = font.Get(Member::Color);
    if (IsUsable(color)) {
      rec.fontColor = static_cast<std::int32_t>(static_cast<std::int64_t>(color.ToDouble()));
    } else if (fullFont) {
      DispatchPtr first = firstCharFont();
      Variant v = first ? first->Get(Member::Color) : Variant();
      rec.fontColor = IsUsable(v) ? static_cast<std::int32_t>(static_cast<std::int64_t>(v.ToDouble())) : 0;
    }
    // A partial read stops here, before size, script, name and runs.
    if (!fullFont) return;

    addin.Trace(kSource, 3401);
    Variant size = font.Get(Member::Size);
    bool sizeMixed = !IsUsable(size);
    if (!sizeMixed) rec.fontSize = size.ToDouble();
    Variant super = font.Get(Member::Superscript);
    bool superMixed = !IsUsable(super);
    if (!superMixed) rec.superscript = super.ToBool() ? 1 : 0;
    Variant sub = font.Get(Member::Subscript);
    bool subMixed = !IsUsable(sub);
    if (!subMixed) rec.subscript = sub.ToBool() ? 1 : 0;
    Variant name = font.Get(Member::Name);
    bool nameMixed = !IsUsable(name);
    if (!nameMixed) text::CopyToField(rec.fontName, std::size(rec.fontName), name.ToString());

    // A cell whose seven properties are all uniform gets no run list.
    if (!(boldMixed || italicMixed || subMixed || superMixed || underlineMixed || nameMixed || sizeMixed)) return;

    addin.Trace(kSource, 3440);
    DispatchPtr all = cell.GetObject(Member::Characters, {Variant::Int(1), Variant::Missing()});
    // A missing Characters object gives a count of 0, so no runs are written.
    std::int32_t count = all ? all->Get(Member::Count).ToInt32() : 0;
    RunList runs(rec);
    CCharFont current;
    for (std::int32_t i = 1; i <= count; ++i) {
      DispatchPtr chars = cell.GetObject(Member::Characters, {Variant::Int(i), Variant::Int(1)});
      // Breaking early skips the final Append at i == count, so the list lacks its last run.
      if (!chars) break;
      DispatchPtr f = chars->GetObject(Member::Font);
      if (!f) break;
      CCharFont next;
      // The first character fills current directly. Later characters fill next, which is compared
      // against current.
      CCharFont& c = i == 1 ? current : next;
      c.name = nameMixed ? f->Get(Member::Name).ToString()
                         : std::u16string(rec.fontName, text::FieldLength(rec.fontName, std::size(rec.fontName)));
      c.italic = italicMixed ? f->Get(Member::Italic).ToBool() : rec.italic != 0;
      c.bold = boldMixed ? f->Get(Member::Bold).ToBool() : rec.bold != 0;
      std::int32_t underlineCode = underlineMixed ? f->Get(Member::Underline).ToInt32() : rec.underline;
      c.underline = underlineCode != xl::None;
      c.size = WholePoints(sizeMixed ? f->Get(Member::Size).ToDouble() : rec.fontSize);
      bool isSuper = superMixed ? f->Get(Member::Superscript).ToBool() : rec.superscript != 0;
      bool isSub = subMixed ? f->Get(Member::Subscript).ToBool() : rec.subscript != 0;
      c.script = isSuper ? 2 : isSub ? 1 : 0;
      // The cell-level fields take the first character's values for the properties that were
      // mixed. The font size is stored already rounded to whole points.
      if (i == 1) {
        // The cell-level fields describe the first character.
        if (nameMixed) text::CopyToField(rec.fontName, std::size(rec.fontName), c.name);
        if (boldMixed) rec.bold = c.bold ? 1 : 0;
        if (italicMixed) rec.italic = c.italic ? 1 : 0;
        if (sizeMixed) rec.fontSize = c.size;
        if (underlineMixed) rec.underline = underlineCode;
      } else if (!c.SameFont(current)) {
        runs.Append(current.Key());
        runs.Append(u":");
        current.CopyFontFrom(c);
      }
      std::u16string ch = chars->Get(Member::Text).ToString();
      bool escaped = !ch.empty() && (ch[0] == u'\\' || ch[0] == u'{' || ch[0] == u'}');
      // For example, for "a{b" with only "a{" bold: end becomes 0, then 2 (the brace is escaped),
      // then "…|2:" is written and end becomes 3. The final key carries 3.
      current.end += escaped ? 2 : 1;
      if (i == count) runs.Append(current.Key());
    }
    addin.Trace(kSource, 3487);
  } catch (const ComError&) {
    // absorbed: what was written stays and the cell is still sent
  }
}

}  // namespace vellicor
