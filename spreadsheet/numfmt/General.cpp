/*
 * Produces the General text of a magnitude within eleven characters. It uses fixed point when the
 * decimal exponent leaves room, else scientific with up to six significant digits. All rounding
 * works on Decimal digit strings, so the decimal digits printed do not come from binary
 * arithmetic. GeneralNarrowTexts builds on GeneralText and lists shorter renderings: first fewer
 * decimals, then fewer significant digits.
 */
#include "spreadsheet/numfmt/General.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "spreadsheet/numfmt/Decimal.h"
#include "spreadsheet/numfmt/Placeholders.h"

namespace vellicor::numfmt::detail {
namespace {

constexpr int kWidth = 11;

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Trailing fraction zeros are dropped and an empty integer part shows as 0, so 2.50 prints as
// "2.5".
std::u16string Fixed(const Decimal& d, int fracDigits) {
  FixedDigits f = ToFixed(d, fracDigits);
  while (!f.fraction.empty() && f.fraction.back() == '0') f.fraction.pop_back();
  std::string s = f.integer.empty() ? "0" : f.integer;
  if (!f.fraction.empty()) s += "." + f.fraction;
  return Ascii(s);
}

std::u16string Scientific(const Decimal& value, int digits = 6) {
  Decimal d = RoundToSignificant(value, digits);
  int exponent = d.Exponent();
  std::string s(1, d.digits[0]);
  if (d.digits.size() > 1) s += "." + d.digits.substr(1);
  s += exponent < 0 ? "E-" : "E+";
  std::string e = IntegerDigits(static_cast<unsigned long long>(std::abs(exponent)));
  // The exponent has at least two digits: 5 becomes E+05.
  if (e.size() < 2) e.insert(0, 2 - e.size(), '0');
  return Ascii(s + e);
}

}  // namespace

std::u16string GeneralText(double magnitude) {
  Decimal d = ToDecimal(magnitude);
  if (d.IsZero()) return u"0";
  const int e = d.Exponent();
  if (e >= kWidth || e <= -10) return Scientific(d);
  if (e >= 0) {
    // Integer digits first; the decimals get what is left of the width after the point.
    int decimals = e >= kWidth - 2 ? 0 : kWidth - 2 - e;
    Decimal r = RoundToFraction(d, decimals);
    // Rounding can carry into one more integer digit and push the exponent to the width, which
    // then needs scientific.
    if (r.Exponent() >= kWidth) return Scientific(r);
    return Fixed(r, decimals);
  }
  // Below 1: "0." leaves nine decimals. Down to 1E-4 that shows as many significant digits
  // as scientific would; below, scientific wins unless the digits fit whole.
  const int decimals = kWidth - 2;
  // Digit count less the Decimal's point position, compared with the nine decimals available.
  const int needed = static_cast<int>(d.digits.size()) - d.point;
  if (e >= -4 || needed <= decimals) {
    Decimal r = RoundToFraction(d, decimals);
    // Rounding to nine decimals can leave nothing; the unrounded value then goes scientific.
    if (r.IsZero()) return Scientific(d);
    return Fixed(r, decimals);
  }
  return Scientific(d);
}

std::u16string RenderGeneralSection(const Section& section, double magnitude) {
  std::u16string out;
  for (const auto& t : section.body) {
    if (t.kind == TokenKind::General) out += GeneralText(magnitude);
    else AppendLiteral(t, out);
  }
  return out;
}

}  // namespace vellicor::numfmt::detail

namespace vellicor::numfmt {

std::vector<std::u16string> GeneralNarrowTexts(double value) {
  using namespace detail;
  std::vector<std::u16string> out;
  // Infinities, NaN and zero have no shorter texts.
  if (!std::isfinite(value)) return out;
  const double magnitude = std::fabs(value);
  const Decimal d = ToDecimal(magnitude);
  if (d.IsZero()) return out;
  const std::u16string sign = value < 0 ? u"-" : u"";
  const std::u16string full = GeneralText(magnitude);
  auto add = [&](const std::u16string& text) {
    // Each candidate carries the sign; the full text and repeats are skipped.
    if (text != full && std::find(out.begin(), out.end(), sign + text) == out.end()) out.push_back(sign + text);
  };
  // Decimal shortening applies only when the full text is fixed point, dropping one decimal at a
  // time until rounding reaches zero.
  if (full.find(u'E') == std::u16string::npos) {
    const std::size_t dot = full.find(u'.');
    const int decimals = dot == std::u16string::npos ? 0 : static_cast<int>(full.size() - dot - 1);
    for (int k = decimals - 1; k >= 0; --k) {
      Decimal r = RoundToFraction(d, k);
      if (r.IsZero()) break;
      add(Fixed(r, k));
    }
  }
  for (int digits = 6; digits >= 1; --digits) add(Scientific(d, digits));
  return out;
}

}  // namespace vellicor::numfmt
