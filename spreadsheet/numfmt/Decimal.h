// Decimal digits of a number as Excel keeps them (15 significant digits), and rounding half
// away from zero on those digits: 2.675 shows as 2.68 under "0.00" although the double is
// slightly below it.
#pragma once

#include <string>

namespace vellicor::numfmt::detail {

// value = 0.digits × 10^point; digits has no leading or trailing zeros and is empty for zero.
struct Decimal {
  std::string digits;
  int point = 0;
  bool IsZero() const { return digits.empty(); }
  int Exponent() const { return point - 1; }  // power of ten of the leading digit
};

Decimal ToDecimal(double magnitude);  // |value|, 15 significant digits
Decimal Scaled(Decimal d, int powerOfTen);
Decimal RoundToFraction(const Decimal& d, int fracDigits);
Decimal RoundToSignificant(const Decimal& d, int digits);

struct FixedDigits {
  std::string integer;   // no leading zeros; empty when the integer part is zero
  std::string fraction;  // exactly the requested number of digits
};
FixedDigits ToFixed(const Decimal& d, int fracDigits);  // rounds

std::string IntegerDigits(unsigned long long v);  // empty for zero

}  // namespace vellicor::numfmt::detail
