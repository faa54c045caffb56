// The General format: up to 11 characters (the sign not counted), else scientific with up to
// six significant digits.
#pragma once

#include <string>
#include <vector>

#include "spreadsheet/numfmt/Sections.h"

namespace vellicor::numfmt {

// Shorter texts of a number under General, for a column too narrow for its full text, in the
// order the host tries them: fewer decimals (rounded, while any digit is left), then scientific
// with six down to one significant digits. 3.14159265358979 -> "3.14159265", ..., "3", "3.14159E+00",
// ..., "3E+00". The sign is kept; the full text itself is not among them.
std::vector<std::u16string> GeneralNarrowTexts(double value);

}  // namespace vellicor::numfmt

namespace vellicor::numfmt::detail {

std::u16string GeneralText(double magnitude);  // of |value|, without a sign
// A section holding the word General among literal text ("General\" kg\"").
std::u16string RenderGeneralSection(const Section& section, double magnitude);

}  // namespace vellicor::numfmt::detail
