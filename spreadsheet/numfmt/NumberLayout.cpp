#include "spreadsheet/numfmt/NumberLayout.h"

#include <algorithm>

namespace vellicor::numfmt::detail {
namespace {

constexpr std::size_t kNone = NumberLayout::kNone;
// A fixed denominator larger than this is not a denominator Excel accepts.
constexpr int kMaxFixedDenominator = 99999999;

bool IsDigitChar(const Token& t, char16_t lo, char16_t hi) {
  return t.kind == TokenKind::Literal && t.text.size() == 1 && t.text[0] >= lo && t.text[0] <= hi;
}

void MakeLiteral(Token& t, char16_t ch) {
  t.kind = TokenKind::Literal;
  t.text = std::u16string(1, ch);
}

// A slash is a fraction bar when placeholders come before it and a denominator (placeholders
// or a number such as 16) after it; text may stand in between ("# ?=/=?").
bool LayOutFraction(Tokens& t, NumberLayout& l) {
  const std::size_t n = t.size();
  for (std::size_t s = 0; s < n; ++s) {
    if (t[s].kind != TokenKind::Slash) continue;
    std::size_t k = s;
    while (k > 0 && t[k - 1].kind == TokenKind::Literal) --k;
    if (k == 0 || t[k - 1].kind != TokenKind::Digit) continue;
    std::size_t numEnd = k, numBegin = k;
    while (numBegin > 0 && t[numBegin - 1].kind == TokenKind::Digit) --numBegin;

    std::size_t d = s + 1;
    while (d < n && t[d].kind == TokenKind::Literal && !IsDigitChar(t[d], u'1', u'9')) ++d;
    if (d == n) continue;
    std::size_t denEnd = d;
    int fixed = 0;
    if (t[d].kind == TokenKind::Digit) {
      while (denEnd < n && t[denEnd].kind == TokenKind::Digit) ++denEnd;
    } else if (IsDigitChar(t[d], u'1', u'9')) {
      while (denEnd < n && (IsDigitChar(t[denEnd], u'0', u'9') || (t[denEnd].kind == TokenKind::Digit && t[denEnd].ch == u'0'))) {
        char16_t c = t[denEnd].kind == TokenKind::Digit ? u'0' : t[denEnd].text[0];
        if (fixed <= kMaxFixedDenominator / 10) fixed = fixed * 10 + (c - u'0');
        ++denEnd;
      }
    } else {
      continue;
    }

    l.fraction = true;
    l.numBegin = numBegin;
    l.numEnd = numEnd;
    l.slash = s;
    l.denBegin = d;
    l.denEnd = denEnd;
    l.fixedDenominator = fixed;
    for (std::size_t i = numBegin; i-- > 0;) {
      if (t[i].kind == TokenKind::Digit) {
        l.intEnd = i + 1;
        break;
      }
    }
    return true;
  }
  return false;
}

}  // namespace

void LayOutNumber(Section& section) {
  Tokens& t = section.body;
  NumberLayout& l = section.number;
  const std::size_t n = t.size();

  for (std::size_t i = 0; i < n; ++i) {
    if (t[i].kind == TokenKind::Exponent) {
      l.exponent = i;
      break;
    }
  }
  if (l.exponent == kNone) LayOutFraction(t, l);

  // The first point before the exponent is the decimal point; other points and slashes are text.
  for (std::size_t i = 0; i < n; ++i) {
    if (t[i].kind == TokenKind::Point) {
      if (l.point == kNone && !l.fraction && i < l.exponent) l.point = i;
      else MakeLiteral(t[i], u'.');
    } else if (t[i].kind == TokenKind::Slash && !(l.fraction && i == l.slash)) {
      MakeLiteral(t[i], u'/');
    } else if (t[i].kind == TokenKind::Percent) {
      ++l.percent;
    }
  }

  // Commas between placeholders of the integer part group thousands; commas right after a
  // placeholder and before anything else scale by 1000 each; the rest are text.
  std::size_t integerLimit = l.fraction ? l.numBegin : std::min(l.point, l.exponent);
  for (std::size_t i = 0; i < n;) {
    if (t[i].kind != TokenKind::Comma) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && t[j].kind == TokenKind::Comma) ++j;
    bool afterDigit = i > 0 && t[i - 1].kind == TokenKind::Digit;
    bool beforeDigit = j < n && t[j].kind == TokenKind::Digit;
    CommaRole role = CommaRole::Text;
    if (afterDigit && beforeDigit) {
      role = CommaRole::Group;
      if (i < integerLimit) l.grouping = true;
    } else if (afterDigit && (l.exponent == kNone || i < l.exponent)) {
      role = CommaRole::Scale;
      l.thousands += static_cast<int>(j - i);
    }
    for (std::size_t k = i; k < j; ++k) t[k].comma = role;
    i = j;
  }
}

}  // namespace vellicor::numfmt::detail
