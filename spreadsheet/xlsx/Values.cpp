/*
 * Converts SpreadsheetML text and attribute values: UTF-8 to UTF-16 with optional _xHHHH_ escapes,
 * decimal numbers, flags, and A1 references into cell references and rectangles. AppendUtf16 does
 * the text work and ToUtf16 only wraps it. ParseSide reads one corner of a reference, and
 * ParseCellRef and ParseRange build on it.
 */
#include "spreadsheet/xlsx/Values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/text/Utf16.h"

namespace vellicor::xlsx {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "_x000D_" at s[i]: the UTF-16 unit it stands for.
std::optional<char16_t> Escape(std::string_view s, std::size_t i) {
  // An escape is exactly seven characters: '_', 'x', four hex digits, '_'. The length test comes
  // first so the indexing never runs past the end; it needs i <= s.size().
  if (s.size() - i < 7 || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return std::nullopt;
  int v = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    int d = HexDigit(s[k]);
    if (d < 0) return std::nullopt;
    v = v * 16 + d;
  }
  // Four hex digits give at most 0xFFFF, so the value always fits one UTF-16 unit; "_x000D_" gives
  // 13.
  return static_cast<char16_t>(v);
}

}  // namespace

void AppendUtf16(std::u16string& out, std::string_view s, bool unescape) {
  // An escape starts with '_', which is never part of a multi-byte sequence: decode the runs
  // between underscores and look at each underscore on its own.
  std::size_t i = 0;
  while (i < s.size()) {
    // Without unescaping the whole text is one run. find returns npos when no underscore is left,
    // and min turns that into the end of the text.
    std::size_t end = unescape ? std::min(s.find('_', i), s.size()) : s.size();
    std::string_view run = s.substr(i, end - i);
    // Anything short of the whole run being converted counts as invalid UTF-8.
    if (text::AppendFromUtf8Strict(out, run) != run.size()) throw FormatError("invalid UTF-8 text");
    i = end;
    if (i == s.size()) break;
    if (auto e = Escape(s, i)) {
      out += *e;
      i += 7;
    } else {
      // An underscore that starts no escape is kept as it is, so "a_b" stays "a_b".
      out += u'_';
      ++i;
    }
  }
}

std::u16string ToUtf16(std::string_view utf8, bool unescape) {
  std::u16string out;
  out.reserve(utf8.size());
  AppendUtf16(out, utf8, unescape);
  return out;
}

// Only ASCII space, tab, CR and LF are trimmed. One leading '+' is removed because from_chars does
// not accept it.
std::optional<double> ParseDouble(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  double v = 0;
  // The general format takes both fixed and scientific forms ("1e3"). The whole trimmed text must
  // be consumed, and an overflowing value comes back as an error code.
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  // Excel never writes infinities or NaN; out-of-range values are refused as well.
  if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Unlike ParseDouble, no whitespace is trimmed. Only decimal digits with an optional sign are
// taken, and a value outside int64 is refused through the error code.
std::optional<std::int64_t> ParseInt(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<bool> ParseBool(std::string_view t) {
  // The comparison is exact and case-sensitive, so "TRUE" gives nothing.
  if (t == "1" || t == "true") return true;
  if (t == "0" || t == "false") return false;
  return std::nullopt;
}

namespace {

// One side of a reference: letters and/or digits, each optionally after '$'. Missing parts 0.
bool ParseSide(std::string_view s, std::int32_t& row, std::int32_t& col) {
  // The letter and digit counts are capped before the range checks so that c and r cannot
  // overflow. `& ~0x20` upper-cases a letter, and columns count from 1: "AB" is 1*26+2 = 28.
  row = col = 0;
  std::size_t i = 0;
  if (i < s.size() && s[i] == '$') ++i;
  std::int64_t c = 0;
  std::size_t letters = 0;
  while (i < s.size() && ((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z'))) {
    if (++letters > 3) return false;
    c = c * 26 + ((s[i] & ~0x20) - 'A' + 1);
    ++i;
  }
  // A '$' between letters and digits is taken only after letters; "$5" was already consumed by the
  // '$' at the start.
  if (letters && i < s.size() && s[i] == '$') ++i;
  std::int64_t r = 0;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    if (++digits > 7) return false;
    r = r * 10 + (s[i] - '0');
    ++i;
  }
  // Trailing characters, an empty side and a lone "$" all fail.
  if (i != s.size() || (!letters && !digits)) return false;
  if (letters && c > model::kMaxColumns) return false;
  if (digits && (r < 1 || r > model::kMaxRows)) return false;
  // "$5" alone is a row; "$" before digits without letters is allowed only that way.
  row = static_cast<std::int32_t>(r);
  col = static_cast<std::int32_t>(c);
  return true;
}

}  // namespace

std::optional<CellRef> ParseCellRef(std::string_view text) {
  std::int32_t r, c;
  // A single cell needs both a column and a row, so "B" and "5" are refused.
  if (!ParseSide(text, r, c) || !r || !c) return std::nullopt;
  return CellRef{r, c};
}

std::optional<model::Rect> ParseRange(std::string_view text) {
  std::size_t colon = text.find(':');
  std::int32_t r1, c1, r2, c2;
  if (colon == std::string_view::npos) {
    if (!ParseSide(text, r1, c1) || !r1 || !c1) return std::nullopt;
    return model::Rect{r1, c1, r1, c1};
  }
  // Each side is parsed on its own, and min/max order the corners, so "D9:B2" gives the same
  // rectangle as "B2:D9".
  if (!ParseSide(text.substr(0, colon), r1, c1) || !ParseSide(text.substr(colon + 1), r2, c2)) return std::nullopt;
  if (r1 && c1 && r2 && c2)
    return model::Rect{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
  // Whole columns span rows 1 to kMaxRows and whole rows span every column. A mix such as "A:3" or
  // "A1:C" falls through to nothing.
  if (!r1 && !r2 && c1 && c2) return model::Rect{1, std::min(c1, c2), model::kMaxRows, std::max(c1, c2)};
  if (r1 && r2 && !c1 && !c2) return model::Rect{std::min(r1, r2), 1, std::max(r1, r2), model::kMaxColumns};
  return std::nullopt;
}

}  // namespace vellicor::xlsx
