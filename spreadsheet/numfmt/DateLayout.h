// Date stage, layout: an "m" becomes minutes after an hour or before a second, a point and
// zeros after the seconds become fractional seconds, and an elapsed tag makes the largest
// time unit a running total.
#pragma once

#include "spreadsheet/numfmt/Sections.h"

namespace vellicor::numfmt::detail {

void LayOutDate(Section& section);

}  // namespace vellicor::numfmt::detail
