// Moving a formula's relative references, for the cells that share a master cell's formula
// (<f t="shared" si="0"/>): the master's text written for a cell `rows` below and `columns` to
// the right, as Excel shows it there.
//
// Example: ShiftFormula("$A3*C$2+SUM(B1:B2)", 1, 2) == "$A4*E$2+SUM(D2:D3)".
// A reference moved off the sheet becomes #REF!. Strings, quoted sheet names, function names,
// structured references and defined names are left as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellicor::xlsx {

std::string ShiftFormula(std::string_view formula, std::int32_t rows, std::int32_t columns);

}  // namespace vellicor::xlsx
