/*
 * Renders fixed-point and scientific number sections and sends fraction layouts to RenderFraction.
 * RenderNumber first scales the magnitude by its percent signs and scaling commas. Each renderer
 * rounds the Decimal with ToFixed to the count of decimal placeholders. It then passes the integer
 * and fraction digit strings to PlaceInteger and PlaceDecimals along the layout's token indices.
 */
#include "spreadsheet/numfmt/NumberRender.h"

#include <algorithm>
#include <cstdlib>

#include "spreadsheet/numfmt/Decimal.h"
#include "spreadsheet/numfmt/FractionRender.h"
#include "spreadsheet/numfmt/Placeholders.h"

namespace vellicor::numfmt::detail {
namespace {

constexpr std::size_t kNone = NumberLayout::kNone;

std::u16string Fixed(const Section& s, const Decimal& value) {
  const Tokens& t = s.body;
  const NumberLayout& l = s.number;
  const std::size_t n = t.size();
  // Without a decimal point every token belongs to the integer part.
  const std::size_t intEnd = l.point == kNone ? n : l.point;
  std::u16string out;
  // A section of text only does not show the number.
  if (l.point == kNone && CountPlaceholders(t, 0, n) == 0) {
    for (const auto& tok : t) AppendLiteral(tok, out);
    return out;
  }
  // Rounding goes to the number of placeholders after the point: "0.0#" rounds to two decimals.
  const int decimals = l.point == kNone ? 0 : static_cast<int>(CountPlaceholders(t, l.point + 1, n));
  FixedDigits f = ToFixed(value, decimals);
  PlaceInteger(t, 0, intEnd, f.integer, l.grouping, out);
  if (l.point != kNone) {
    out += u'.';
    PlaceDecimals(t, l.point + 1, n, f.fraction, out);
  }
  return out;
}

std::u16string Scientific(const Section& s, const Decimal& value) {
  const Tokens& t = s.body;
  const NumberLayout& l = s.number;
  const std::size_t mantissaEnd = l.point == kNone ? l.exponent : l.point;
  const int integers = static_cast<int>(CountPlaceholders(t, 0, mantissaEnd));
  const int decimals = l.point == kNone ? 0 : static_cast<int>(CountPlaceholders(t, l.point + 1, l.exponent));

  // With several integer placeholders the exponent is a multiple of their count (##0.0E+0 is
  // engineering notation); with none the mantissa is below one.
  auto exponentFor = [&](int leading) {
    // No integer placeholder puts the mantissa below one (exponent = leading + 1); otherwise the
    // exponent is rounded down to a multiple of the count: with three, leading 4 gives 3 and
    // leading -1 gives -((1+2)/3)*3 = -3.
    if (integers == 0) return leading + 1;
    int step = std::max(integers, 1);
    int q = leading >= 0 ? leading / step : -((-leading + step - 1) / step);
    return q * step;
  };
  int exponent = 0;
  FixedDigits f;
  if (!value.IsZero()) {
    int leading = value.Exponent();
    exponent = exponentFor(leading);
    f = ToFixed(Scaled(value, -exponent), decimals);
    // Rounding up may carry into a new digit (9.99 -> 10.0): take the next exponent.
    if (static_cast<int>(f.integer.size()) > std::max(integers, 0) && static_cast<int>(f.integer.size()) > 1) {
      exponent = exponentFor(leading + 1);
      f = ToFixed(Scaled(value, -exponent), decimals);
    } else if (integers == 0 && !f.integer.empty()) {
      exponent = exponentFor(leading + 1);
      f = ToFixed(Scaled(value, -exponent), decimals);
    }
  } else {
    // Zero uses exponent 0 with an empty integer, so the placeholders supply their own padding.
    f.fraction.assign(static_cast<std::size_t>(decimals), '0');
  }

  std::u16string out;
  PlaceInteger(t, 0, mantissaEnd, f.integer, false, out);
  if (l.point != kNone) {
    out += u'.';
    PlaceDecimals(t, l.point + 1, l.exponent, f.fraction, out);
  }
  out += t[l.exponent].text;
  // A negative exponent always shows a minus; a positive one gets a plus only when the token asks
  // for it with +.
  if (exponent < 0) out += u'-';
  else if (t[l.exponent].ch == u'+') out += u'+';
  std::string e = IntegerDigits(static_cast<unsigned long long>(std::abs(exponent)));
  // Exponent digits are padded by the placeholders after the exponent token: under E+00, exponent
  // 5 shows as 05.
  PlaceInteger(t, l.exponent + 1, t.size(), e, false, out);
  return out;
}

}  // namespace

std::u16string RenderNumber(const Section& s, double magnitude) {
  // Each % multiplies by 100 (power +2) and each scaling comma divides by 1000 (power -3), so
  // "0.0%," scales by 10^-1.
  Decimal value = Scaled(ToDecimal(magnitude), 2 * s.number.percent - 3 * s.number.thousands);
  if (s.number.fraction) return RenderFraction(s, value);
  if (s.number.exponent != kNone) return Scientific(s, value);
  return Fixed(s, value);
}

}  // namespace vellicor::numfmt::detail
