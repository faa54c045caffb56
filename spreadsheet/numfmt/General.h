// The General format: up to 11 characters (the sign not counted), else scientific with up to
// six significant digits.
#pragma once

#include <string>

#include "spreadsheet/numfmt/Sections.h"

namespace vellicor::numfmt::detail {

std::u16string GeneralText(double magnitude);  // of |value|, without a sign
// A section holding the word General among literal text ("General\" kg\"").
std::u16string RenderGeneralSection(const Section& section, double magnitude);

}  // namespace vellicor::numfmt::detail
