// Number stage, layout: which comma groups thousands and which scales, where the decimal
// point, the exponent and a fraction's parts sit.
#pragma once

#include "spreadsheet/numfmt/Sections.h"

namespace vellicor::numfmt::detail {

void LayOutNumber(Section& section);

}  // namespace vellicor::numfmt::detail
