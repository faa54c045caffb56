// Number stage, fractions: "# ?/?", "# ??/??", "?/16", improper "?/?", and the way Excel shows
// a fraction that comes out as zero (hidden, blanked to keep alignment, or 0/1).
#pragma once

#include <string>

#include "spreadsheet/numfmt/Decimal.h"
#include "spreadsheet/numfmt/Sections.h"

namespace vellicor::numfmt::detail {

std::u16string RenderFraction(const Section& section, const Decimal& magnitude);

struct Ratio {
  long long numerator = 0;
  long long denominator = 1;
};
// The fraction nearest to x (0 <= x < 1) whose denominator is at most maxDenominator.
Ratio NearestFraction(double x, long long maxDenominator);

}  // namespace vellicor::numfmt::detail
