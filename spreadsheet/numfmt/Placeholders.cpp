/*
 * Writes digit strings into the placeholder tokens of a token range and writes every other token
 * as its literal text. Integers are right-aligned, with surplus digits placed before the leftmost
 * placeholder and optional grouping separators. Decimals are left-aligned, and trailing zeros
 * under # and ? are dropped. Denominator digits are kept together and their padding is moved to
 * the outside. Padding maps a placeholder to what it shows once the digits run out.
 */
#include "spreadsheet/numfmt/Placeholders.h"

#include <vector>

namespace vellicor::numfmt::detail {
namespace {

// What a placeholder shows in place of a missing digit (0 for nothing).
char16_t Padding(char16_t placeholder) { return placeholder == u'0' ? u'0' : placeholder == u'?' ? u' ' : 0; }

}  // namespace

void AppendLiteral(const Token& t, std::u16string& out) {
  switch (t.kind) {
    case TokenKind::Literal:
    // A fill shows its text once.
    case TokenKind::Fill: out += t.text; break;
    case TokenKind::Comma:
      // Group and scale commas show nothing here; group separators come from PlaceInteger's
      // grouping.
      if (t.comma == CommaRole::Text) out += u',';
      break;
    case TokenKind::Percent: out += u'%'; break;
    case TokenKind::Slash: out += u'/'; break;
    case TokenKind::Point: out += u'.'; break;
    default: break;
  }
}

std::size_t CountPlaceholders(const Tokens& t, std::size_t begin, std::size_t end) {
  std::size_t n = 0;
  for (std::size_t i = begin; i < end; ++i) n += t[i].kind == TokenKind::Digit;
  return n;
}

bool HasPlaceholder(const Tokens& t, std::size_t begin, std::size_t end, char16_t which) {
  for (std::size_t i = begin; i < end; ++i)
    if (t[i].kind == TokenKind::Digit && t[i].ch == which) return true;
  return false;
}

bool PlaceInteger(const Tokens& t, std::size_t begin, std::size_t end, std::string_view digits, bool grouping,
                  std::u16string& out) {
  const std::size_t count = CountPlaceholders(t, begin, end);
  const std::size_t size = digits.size();
  bool shownDigit = false;
  // Digit positions are counted from the right: position 0 is the units digit.
  auto emit = [&](std::size_t position, char16_t placeholder) {
    // Positions beyond the digits take padding: "5" under "00" gives 0 at position 1, then 5.
    char16_t shown = position < size ? static_cast<char16_t>(digits[size - 1 - position]) : Padding(placeholder);
    if (shown) out += shown;
    // A padding zero counts as a shown digit, a padding space does not.
    shownDigit = shownDigit || (shown >= u'0' && shown <= u'9');
    // Digits go out highest position first, so a separator follows positions 3, 6 and so on:
    // "1234" prints 1,234. Space padding gets a space separator to keep the width, and nothing
    // shown gets none.
    if (grouping && position > 0 && position % 3 == 0 && shown) out += shown == u' ' ? u' ' : u',';
  };
  // With no placeholders the literal text comes first, then every digit.
  if (count == 0) {
    for (std::size_t i = begin; i < end; ++i) AppendLiteral(t[i], out);
    for (std::size_t p = size; p-- > 0;) emit(p, u'#');
    return shownDigit;
  }
  std::size_t seen = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (t[i].kind != TokenKind::Digit) {
      AppendLiteral(t[i], out);
      continue;
    }
    std::size_t position = count - 1 - seen;
    // Before the leftmost placeholder the surplus digits are written: "12345" under "00" prints
    // 123, then 4 and 5 in the placeholders.
    if (seen == 0)
      for (std::size_t p = size; p-- > count;) emit(p, u'#');
    emit(position, t[i].ch);
    ++seen;
  }
  return shownDigit;
}

void PlaceDecimals(const Tokens& t, std::size_t begin, std::size_t end, std::string_view digits, std::u16string& out) {
  std::vector<char16_t> shown;
  std::vector<std::size_t> at;
  for (std::size_t i = begin; i < end; ++i) {
    if (t[i].kind != TokenKind::Digit) continue;
    std::size_t k = shown.size();
    // Missing decimals count as zeros so the trailing-zero pass can handle them.
    shown.push_back(k < digits.size() ? static_cast<char16_t>(digits[k]) : u'0');
    at.push_back(i);
  }
  // From the right, zeros under # or ? turn into padding until a non-zero digit or a 0
  // placeholder: digits "500" under "0##" print only 5.
  for (std::size_t k = shown.size(); k-- > 0;) {
    if (shown[k] != u'0' || t[at[k]].ch == u'0') break;
    shown[k] = Padding(t[at[k]].ch);
  }
  std::size_t k = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (t[i].kind != TokenKind::Digit) {
      AppendLiteral(t[i], out);
    } else if (shown[k++]) {
      out += shown[k - 1];
    }
  }
}

void PlaceDenominator(const Tokens& t, std::size_t begin, std::size_t end, std::string_view digits,
                      std::u16string& out) {
  const std::size_t count = CountPlaceholders(t, begin, end);
  std::u16string front, back;
  // Surplus placeholders are used up from the left: a 0 adds a zero in front, a ? a space behind,
  // a # nothing. "7" under "?0?" prints "07 ". Literal tokens in the range are not written.
  std::size_t pads = count > digits.size() ? count - digits.size() : 0;
  for (std::size_t i = begin; i < end && pads > 0; ++i) {
    if (t[i].kind != TokenKind::Digit) continue;
    if (t[i].ch == u'0') front += u'0';
    if (t[i].ch == u'?') back += u' ';
    --pads;
  }
  out += front;
  out.append(digits.begin(), digits.end());
  out += back;
}

}  // namespace vellicor::numfmt::detail
