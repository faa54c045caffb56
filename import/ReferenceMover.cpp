/*
 * Rewrites the relative cell references in a conditional format's formula so that they point at
 * one given cell, and returns the result as absolute addresses. The anchor is the top-left corner
 * of the applies-to text, found by FindAnchor. Each relative token keeps its offset from that
 * anchor, now measured from the cell. ParseReference checks the token grammar for both the strict
 * absolute parse and the formula scan. AbsoluteAddressOf writes the new text.
 */
#include "import/ReferenceMover.h"

#include <algorithm>
#include <iterator>

#include "base/text/Scan.h"
#include "base/text/Utf16.h"

namespace vellicor {

namespace {

bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsLetter(char16_t c) { return IsUpper(c) || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// '$' is a token character, so "$A$1" or "B$2" is scanned as a single token.
bool IsTokenChar(char16_t c) { return IsLetter(c) || IsDigit(c) || c == u'$'; }

// A column letter counts as its character code minus 64 (A = 1), as the host's own parser of
// these addresses does; only capital letters reach here from the host's address texts.
std::int32_t LetterValue(char16_t c) { return static_cast<std::int32_t>(c) - 64; }

// The host's last column, XFD.
constexpr std::int32_t kMaxColumn = 16384;

struct Reference {
  bool columnFixed = false, rowFixed = false;
  std::int32_t column = 0, row = 0;
};

// "$A2", "B$1", "AB12", "XFD7": optional '$', one to three letters naming a column up to XFD,
// optional '$', digits.
bool ParseReference(std::u16string_view t, Reference& ref) {
  std::size_t i = 0;
  if (i < t.size() && t[i] == u'$') { ref.columnFixed = true; ++i; }
  std::size_t letters = 0;
  std::int32_t column = 0;
  // At most three letters are read. In "ABCD1" the fourth letter then fails the digit check below.
  // "XFD" gives (24*26+6)*26+4 = 16384, which is the limit.
  while (i < t.size() && IsLetter(t[i]) && letters < 3) {
    column = letters == 0 ? LetterValue(t[i]) : 26 * column + LetterValue(t[i]);
    ++i;
    ++letters;
  }
  if (!letters || column > kMaxColumn) return false;
  if (i < t.size() && t[i] == u'$') { ref.rowFixed = true; ++i; }
  if (i >= t.size() || !IsDigit(t[i])) return false;
  std::int64_t row = 0;
  while (i < t.size() && IsDigit(t[i])) {
    row = row * 10 + (t[i] - u'0');
    // The row is accumulated in 64 bits, so a row above the 32-bit maximum is rejected before the
    // narrowing cast.
    if (row > 0x7FFFFFFF) return false;
    ++i;
  }
  // Trailing text such as the "B" of "A1B" makes the whole token fail.
  if (i != t.size()) return false;
  ref.column = column;
  ref.row = static_cast<std::int32_t>(row);
  return true;
}

}  // namespace

bool ParseAbsoluteAddress(std::u16string_view t, CellPosition& out) {
  Reference ref;
  // Both '$' signs are required, so "C7" and "$C7" are rejected here even though ParseReference
  // accepts them.
  if (!ParseReference(t, ref) || !ref.columnFixed || !ref.rowFixed) return false;
  out = {ref.row, ref.column};
  return true;
}

CellPosition FindAnchor(std::u16string_view g) {
  // A lone cell replaces the anchor only when it is both above-or-equal and left-or-equal. The
  // first corner of a range lowers the row and the column independently. For "$B$2:$D$9,$F$2" the
  // anchor is (2, 2).
  CellPosition anchor{65535, 65535};
  std::size_t start = 0;
  // Using '<=' lets a piece that ends at the text's end, or follows a trailing comma, still be
  // visited; empty pieces are skipped.
  while (start <= g.size()) {
    std::size_t comma = g.find(u',', start);
    if (comma == std::u16string_view::npos) comma = g.size();
    std::u16string_view piece = text::Trim(g.substr(start, comma - start));
    start = comma + 1;
    if (piece.empty()) continue;
    std::size_t colon = piece.find(u':');
    CellPosition p;
    if (colon == std::u16string_view::npos) {
      if (ParseAbsoluteAddress(piece, p) && p.row <= anchor.row && p.column <= anchor.column) anchor = p;
    } else if (ParseAbsoluteAddress(piece.substr(0, colon), p)) {
      anchor.row = std::min(anchor.row, p.row);
      if (p.column <= anchor.column) anchor.column = p.column;
    }
  }
  return anchor;
}

std::u16string AbsoluteAddressOf(std::int32_t row, std::int32_t column) {
  if (row < 1 || column < 1) return {};
  char16_t letters[8];
  std::size_t n = 0;
  // Bijective base 26, written from the last letter backwards. For 27: (27-1)%26 = 0 gives 'A',
  // then (27-1)/26 = 1 gives 'A', which reads "AA".
  for (std::int32_t c = column; c > 0 && n < std::size(letters); c = (c - 1) / 26)
    letters[n++] = static_cast<char16_t>(u'A' + (c - 1) % 26);
  std::u16string s = u"$";
  while (n) s += letters[--n];
  s += u'$';
  s += text::Widen(std::to_string(row));
  return s;
}

std::u16string MoveReferences(std::u16string_view formula, std::u16string_view cellText, std::u16string_view appliesTo,
                              std::int32_t hostVersion, const std::function<void(std::u16string_view)>& report) {
  CellPosition cell;
  // An early return keeps the formula text unchanged for every case named in the header.
  if (hostVersion < 12 || cellText.size() < 2 || !ParseAbsoluteAddress(cellText, cell) || formula.size() >= 1024)
    return std::u16string(formula);
  CellPosition anchor = FindAnchor(appliesTo);

  std::u16string out;
  out.reserve(formula.size() + 16);
  std::size_t i = 0;
  while (i < formula.size()) {
    if (formula[i] == u'"' || formula[i] == u'\'') {
      // A string literal ("DN50") or a quoted sheet name ('Line 2'!A1) is text, not references:
      // copy it whole; a doubled quote inside is an escaped one.
      const std::size_t end = text::EndOfQuoted(formula, i);
      out.append(formula.substr(i, end - i));
      i = end;
      continue;
    }
    if (!IsTokenChar(formula[i])) {
      out += formula[i++];
      continue;
    }
    std::size_t start = i;
    while (i < formula.size() && IsTokenChar(formula[i])) ++i;
    std::u16string_view token = formula.substr(start, i - start);
    Reference ref;
    // A token right before '(' names a function (LOG10), even when it reads like a cell.
    bool candidate = (IsLetter(token[0]) || token[0] == u'$') && token.size() >= 2 && token.size() <= 12 &&
                     std::count(token.begin(), token.end(), u'$') <= 1 &&
                     !(i < formula.size() && formula[i] == u'(');
    // A reference fixed in both row and column needs no moving and is copied as it is.
    if (!candidate || !ParseReference(token, ref) || ref.column == 0 || ref.row == 0 || (ref.rowFixed && ref.columnFixed)) {
      out += token;
      continue;
    }
    // The cell "$C$5" with anchor (2, 2) and token "A2" gives row 5+2-2 = 5 and column 1+3-2 = 2,
    // so "$B$5". A fixed part keeps its own value.
    std::int32_t row = ref.rowFixed ? ref.row : anchor.row < 1 ? cell.row : cell.row + ref.row - anchor.row;
    std::int32_t column = ref.columnFixed ? ref.column : anchor.column < 1 ? cell.column : ref.column + cell.column - anchor.column;
    // A result off the sheet is reported and replaced by the cell's own address.
    if (row < 1 || column < 1) {
      report(text::Format(u"Failed to get the absolute address: %d, %d.", {std::int64_t{cell.row}, std::int64_t{cell.column}}));
      row = cell.row;
      column = cell.column;
    }
    std::u16string moved = AbsoluteAddressOf(row, column);
    if (moved.empty()) report(u"The row index and column index should be a positive number.");
    out += moved;
  }
  return out;
}

}  // namespace vellicor
