// Date stage, rendering: a serial as date and time text, rounded to the shown precision
// (seconds, or the fractional seconds of the format).
#pragma once

#include <optional>
#include <string>

#include "spreadsheet/numfmt/Sections.h"

namespace vellicor::numfmt::detail {

// Nothing when the (non-negative) serial lies past the last day the system can show.
std::optional<std::u16string> RenderDate(const Section& section, double serial, bool date1904);

}  // namespace vellicor::numfmt::detail
