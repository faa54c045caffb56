#include "spreadsheet/model/A1.h"

#include <algorithm>
#include <charconv>

namespace vellicor::model {

namespace {

constexpr std::size_t kMaxColumnLetters = 7;  // 26^7 passes INT32_MAX
constexpr std::size_t kMaxCellText = 1 + kMaxColumnLetters + 1 + 11;  // "$", letters, "$", a row of int32

// Writes the letters of a 1-based column at `out`; none for a column below 1. Returns the end.
char16_t* PutColumnName(char16_t* out, std::int32_t column) {
  char16_t letters[kMaxColumnLetters];
  std::size_t n = 0;
  while (column > 0) {
    letters[n++] = static_cast<char16_t>(u'A' + (column - 1) % 26);
    column = (column - 1) / 26;
  }
  while (n > 0) *out++ = letters[--n];
  return out;
}

// Writes "$C$7" (or a part without '$') at `out`, at most kMaxCellText units. Returns the end.
char16_t* PutCellText(char16_t* out, std::int32_t row, std::int32_t col, bool rowAbs, bool colAbs) {
  if (colAbs) *out++ = u'$';
  out = PutColumnName(out, col);
  if (rowAbs) *out++ = u'$';
  char digits[12];
  auto end = std::to_chars(digits, digits + sizeof digits, row).ptr;
  for (const char* d = digits; d != end; ++d) *out++ = static_cast<char16_t>(*d);
  return out;
}

}  // namespace

// Addresses are written for every cell an import reads: into a local buffer, so that the string
// made is the only allocation (none for a short address).
std::u16string ColumnName(std::int32_t column) {
  char16_t name[kMaxColumnLetters];
  return std::u16string(name, PutColumnName(name, column));
}

namespace {

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// One side of an area: a cell, a column ("C") or a row ("3"). Missing parts are 0.
bool ParsePart(std::u16string_view s, std::int32_t& row, std::int32_t& col) {
  row = col = 0;
  std::size_t i = 0;
  if (i < s.size() && s[i] == u'$') ++i;
  std::size_t letters = 0;
  std::int64_t c = 0;
  while (i < s.size() && IsLetter(s[i])) {
    c = c * 26 + ((s[i] & ~0x20) - u'A' + 1);
    ++i;
    if (++letters > 3) return false;
  }
  if (letters && i < s.size() && s[i] == u'$') ++i;
  std::size_t digits = 0;
  std::int64_t r = 0;
  while (i < s.size() && IsDigit(s[i])) {
    r = r * 10 + (s[i] - u'0');
    ++i;
    if (++digits > 7) return false;
  }
  if (i != s.size() || (!letters && !digits)) return false;
  if (letters && (c < 1 || c > kMaxColumns)) return false;
  if (digits && (r < 1 || r > kMaxRows)) return false;
  // A row-only part must not carry a '$' before letters that are absent: "$3" is a row.
  row = static_cast<std::int32_t>(r);
  col = static_cast<std::int32_t>(c);
  return true;
}

}  // namespace

std::u16string FormatAddress(const Rect& r, bool rowAbs, bool colAbs) {
  char16_t text[2 * kMaxCellText + 1];
  char16_t* end = PutCellText(text, r.top, r.left, rowAbs, colAbs);
  if (r.top != r.bottom || r.left != r.right) {
    *end++ = u':';
    end = PutCellText(end, r.bottom, r.right, rowAbs, colAbs);
  }
  return std::u16string(text, end);
}

std::u16string FormatAddress(const std::vector<Rect>& areas, bool rowAbs, bool colAbs) {
  std::u16string s;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (i) s += u',';
    s += FormatAddress(areas[i], rowAbs, colAbs);
  }
  return s;
}

std::optional<Rect> ParseArea(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t colon = text.find(u':');
  std::u16string_view first = text.substr(0, colon);
  std::u16string_view second = colon == std::u16string_view::npos ? first : text.substr(colon + 1);
  if (second.find(u':') != std::u16string_view::npos) return std::nullopt;
  std::int32_t r1, c1, r2, c2;
  if (!ParsePart(first, r1, c1) || !ParsePart(second, r2, c2)) return std::nullopt;
  bool cell1 = r1 && c1, cell2 = r2 && c2;
  Rect rect;
  if (cell1 && cell2) {
    rect = {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
  } else if (colon != std::u16string_view::npos && !r1 && !r2 && c1 && c2) {  // A:C
    rect = {1, std::min(c1, c2), kMaxRows, std::max(c1, c2)};
  } else if (colon != std::u16string_view::npos && r1 && r2 && !c1 && !c2) {  // 3:5
    rect = {std::min(r1, r2), 1, std::max(r1, r2), kMaxColumns};
  } else {
    return std::nullopt;
  }
  return rect;
}

std::optional<std::vector<Rect>> ParseAreas(std::u16string_view text) {
  std::vector<Rect> areas;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(u',', start);
    std::u16string_view piece = text.substr(start, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - start);
    auto rect = ParseArea(piece);
    if (!rect) return std::nullopt;
    areas.push_back(*rect);
    if (comma == std::u16string_view::npos) break;
    start = comma + 1;
  }
  return areas;
}

bool SplitSheetQualifier(std::u16string_view text, std::u16string& sheet, std::u16string_view& reference) {
  sheet.clear();
  std::size_t bang;
  if (!text.empty() && text[0] == u'\'') {
    std::size_t i = 1;
    for (;;) {
      if (i >= text.size()) return false;
      if (text[i] == u'\'') {
        if (i + 1 < text.size() && text[i + 1] == u'\'') { sheet += u'\''; i += 2; continue; }
        break;
      }
      sheet += text[i++];
    }
    bang = i + 1;
    if (bang >= text.size() || text[bang] != u'!') return false;
  } else {
    bang = text.rfind(u'!');
    if (bang == std::u16string_view::npos) { reference = text; return true; }
    sheet.assign(text.substr(0, bang));
  }
  reference = text.substr(bang + 1);
  return true;
}

}  // namespace vellicor::model
