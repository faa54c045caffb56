/*
 * Implements the workbook model: sheets in tab order, shared cell styles, a cell's style and shown
 * text, and defined names resolved to sheet areas and back. Styles are deduplicated through
 * styleIndex_, which maps a HashStyle value to the indexes of the styles with that hash; AddStyle
 * and SetDefaultStyle keep it in step with styles_. Equality, not the hash, decides a match, so
 * fields the hash skips only make buckets share candidates. ResolveName and NameFor use IndexOf to
 * compare a name's sheet scope, and NameFor calls ResolveName once for each name it checks.
 */
#include "spreadsheet/model/Workbook.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/text/Utf16.h"
#include "spreadsheet/numfmt/General.h"
#include "spreadsheet/numfmt/NumberFormat.h"
#include "spreadsheet/numfmt/Palette.h"

namespace vellicor::model {

namespace {

// Mixes only some fields, in the hash_combine manner. Skipped fields such as underline, pattern
// colours and border weights cause collisions but never wrong matches, since AddStyle compares
// whole styles with ==.
std::size_t HashStyle(const CellStyle& s) {
  std::size_t h = std::hash<std::u16string>{}(s.numberFormat);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::size_t>(s.horizontalAlignment));
  mix(static_cast<std::size_t>(s.verticalAlignment));
  mix(static_cast<std::size_t>(s.indentLevel));
  mix(static_cast<std::size_t>(s.orientation));
  mix(std::hash<std::u16string>{}(s.font.name));
  // Quarter points, truncated: 11 and 11.1 both give 44, so close sizes share a bucket.
  mix(static_cast<std::size_t>(s.font.size * 4));
  // Three flags packed as bits: bold and italic without wrap give 3.
  mix(s.font.bold | (s.font.italic << 1) | (s.wrapText << 2));
  mix(s.font.color);
  mix(s.fill.color);
  mix(static_cast<std::size_t>(s.fill.pattern));
  for (const auto& b : s.borders.lines) mix(static_cast<std::size_t>(b.lineStyle) ^ b.color);
  return h;
}

}  // namespace

// Style 0 is a default CellStyle, entered in the index so that adding an equal style returns 0
// rather than a duplicate.
Workbook::Workbook() : palette(numfmt::kPalette) { styles_.emplace_back(); styleIndex_[HashStyle(styles_[0])].push_back(0); }

std::u16string Workbook::FullName() const {
  if (path.empty()) return name;
  std::u16string full = path;
  // A separator is added only when the path lacks one: path u"dir" and the default name give
  // u"dir\\Book1.xlsx".
  if (full.back() != pathSeparator) full += pathSeparator;
  return full + name;
}

Sheet& Workbook::AddSheet(std::u16string n, SheetKind kind) {
  // Sheets are held by unique_ptr, so the returned reference and pointers from FindSheet stay
  // valid as more sheets are added.
  sheets_.push_back(std::make_unique<Sheet>(std::move(n), kind));
  return *sheets_.back();
}

Sheet* Workbook::FindSheet(std::u16string_view n) {
  // The first case-insensitive match in tab order wins.
  for (auto& s : sheets_)
    if (text::EqualsIgnoreCase(s->Name(), n)) return s.get();
  return nullptr;
}

Sheet* Workbook::FindWorksheet(std::u16string_view n) {
  Sheet* sheet = FindSheet(n);
  // A chart sheet of that name gives nullptr, the same as no match.
  return sheet && sheet->IsWorksheet() ? sheet : nullptr;
}

std::optional<std::size_t> Workbook::IndexOf(const Sheet& sheet) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == &sheet) return i;
  return std::nullopt;
}

std::uint32_t Workbook::AddStyle(const CellStyle& style) {
  // operator[] creates an empty bucket even when the style turns out to be new.
  auto& candidates = styleIndex_[HashStyle(style)];
  for (auto i : candidates)
    if (styles_[i] == style) return i;
  auto index = static_cast<std::uint32_t>(styles_.size());
  styles_.push_back(style);
  candidates.push_back(index);
  return index;
}

void Workbook::SetDefaultStyle(const CellStyle& style) {
  // Index 0 must leave its old bucket before being overwritten; otherwise a later AddStyle of a
  // style equal to the old default would find 0 there and get the new default.
  auto& old = styleIndex_[HashStyle(styles_[0])];
  old.erase(std::remove(old.begin(), old.end(), 0u), old.end());
  styles_[0] = style;
  styleIndex_[HashStyle(styles_[0])].push_back(0);
}

// A present cell's style wins even when it is 0; a row style that converts to false, such as 0,
// falls through to the column's.
const CellStyle& Workbook::StyleOf(const Sheet& sheet, std::int32_t row, std::int32_t col) const {
  if (const Cell* cell = sheet.Find(row, col)) return Style(cell->style);
  if (auto s = sheet.RowStyle(row)) return Style(s);
  return Style(sheet.ColumnStyle(col));
}

std::u16string Workbook::DisplayText(const Sheet& sheet, std::int32_t row, std::int32_t col) const {
  const Cell* cell = sheet.Find(row, col);
  if (!cell) return {};
  // Text the cell already holds for display takes precedence over formatting its value.
  if (const std::u16string* shown = cell->ShownText()) return *shown;
  const CellValue& v = cell->value;
  switch (v.kind) {
    case ValueKind::Empty: return {};
    case ValueKind::Text: {
      // Text under General or "@" shows as it is: the common case skips the format parser.
      const std::u16string& format = Style(cell->style).numberFormat;
      if (format == u"General" || format == u"@") return v.text;
      return numfmt::FormatText(format, v.text).text;
    }
    // Booleans and error codes are kept in the number field.
    case ValueKind::Boolean: return v.number != 0 ? u"TRUE" : u"FALSE";
    case ValueKind::Error: return std::u16string(ErrorText(static_cast<std::int32_t>(v.number)));
    case ValueKind::Number: {
      // Most numbers show under General: its text straight away spares parsing the code for
      // every cell (the same text FormatNumber gives).
      const std::u16string& format = Style(cell->style).numberFormat;
      // Non-General formats and NaN or infinities go through the formatter; a finite General
      // number formats its magnitude and gets the sign here, so -1.5 gives "-" plus the text for
      // 1.5.
      if (format != u"General" || !std::isfinite(v.number)) return numfmt::FormatNumber(format, v.number, date1904).text;
      std::u16string text = numfmt::detail::GeneralText(std::fabs(v.number));
      return v.number < 0 ? u"-" + text : text;
    }
  }
  return {};
}

// A name scoped to scope's sheet wins at once; otherwise the first workbook-level name is kept.
// Names scoped to other sheets are skipped, and with a null scope only workbook-level names count.
std::optional<NamedRange> Workbook::ResolveName(std::u16string_view n, const Sheet* scope) {
  const DefinedName* found = nullptr;
  auto scopeIndex = scope ? IndexOf(*scope) : std::nullopt;
  for (const auto& dn : names) {
    if (!text::EqualsIgnoreCase(dn.name, n)) continue;
    if (dn.sheetIndex >= 0 && scopeIndex && static_cast<std::size_t>(dn.sheetIndex) == *scopeIndex) { found = &dn; break; }
    if (dn.sheetIndex < 0 && !found) found = &dn;
  }
  if (!found) return std::nullopt;
  // A reference such as Sheet1!$A$1:$B$2,Sheet1!$D$4: every piece names the same sheet.
  NamedRange result;
  std::u16string_view refs = found->refersTo;
  // A leading '=' is tolerated, though stored references are expected without one.
  if (!refs.empty() && refs[0] == u'=') refs.remove_prefix(1);
  std::size_t start = 0;
  // Splits at commas: "Sheet1!$A$1:$B$2,Sheet1!$D$4" gives two pieces, and the loop stops after
  // the piece with no comma behind it.
  while (start <= refs.size()) {
    std::size_t comma = refs.find(u',', start);
    std::u16string_view piece = refs.substr(start, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - start);
    std::u16string sheetName;
    std::u16string_view ref;
    if (!SplitSheetQualifier(piece, sheetName, ref)) return std::nullopt;
    // An unqualified piece refers to the scope sheet; with no scope it fails. The const_cast is
    // needed because scope is passed as const.
    Sheet* sheet = sheetName.empty() ? const_cast<Sheet*>(scope) : FindWorksheet(sheetName);
    // Every piece must name one and the same worksheet; a mix fails the whole name.
    if (!sheet || (result.sheet && result.sheet != sheet)) return std::nullopt;
    auto rect = ParseArea(ref);
    if (!rect) return std::nullopt;
    result.sheet = sheet;
    result.areas.push_back(*rect);
    if (comma == std::u16string_view::npos) break;
    start = comma + 1;
  }
  if (!result.sheet) return std::nullopt;
  return result;
}

// Reverse look-up: skips hidden names and those starting "_xlnm.", resolves each with this sheet
// as scope so unqualified references land here, and needs the areas equal in the same order. A
// name scoped to this sheet wins over the first matching workbook-level name.
const DefinedName* Workbook::NameFor(const Sheet& sheet, const std::vector<Rect>& areas) {
  auto index = IndexOf(sheet);
  const DefinedName* global = nullptr;
  for (const auto& dn : names) {
    if (dn.hidden || dn.name.rfind(u"_xlnm.", 0) == 0) continue;
    auto resolved = ResolveName(dn.name, &sheet);
    if (!resolved || resolved->sheet != &sheet || resolved->areas != areas) continue;
    if (dn.sheetIndex >= 0 && index && static_cast<std::size_t>(dn.sheetIndex) == *index) return &dn;
    if (dn.sheetIndex < 0 && !global) global = &dn;
  }
  return global;
}

}  // namespace vellicor::model
