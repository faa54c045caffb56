// Number stage, rendering: fixed-point and scientific sections (fractions have their own file).
#pragma once

#include <string>

#include "spreadsheet/numfmt/Sections.h"

namespace vellicor::numfmt::detail {

// The section applied to a magnitude (the sign is the caller's concern).
std::u16string RenderNumber(const Section& section, double magnitude);

}  // namespace vellicor::numfmt::detail
