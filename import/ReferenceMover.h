// Moves the relative references of a conditional format's formula from the top-left cell of the
// format's area (the anchor) to the cell being read, writing them as absolute references, so
// that the host's evaluator gives the result for that cell.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vellicor {

struct CellPosition {
  std::int32_t row = 0, column = 0;
};

// "$C$7" -> (7, 3): '$', one to three letters (A to XFD), '$', decimal row. Anything else does
// not parse.
bool ParseAbsoluteAddress(std::u16string_view text, CellPosition& out);

// The anchor of an applies-to text ("$B$2:$D$9,$F$2"): (65535, 65535) when no piece parses.
CellPosition FindAnchor(std::u16string_view appliesTo);

// The absolute address of a cell: "$C$7", "$AA$1", "$XFD$9". Empty for a row or column below 1.
std::u16string AbsoluteAddressOf(std::int32_t row, std::int32_t column);

// Moves the references of `formula` to `cell` (an absolute address such as "$C$5") from the
// anchor of `appliesTo`. The text comes back unchanged on hosts before version 12, for a cell
// text that does not parse, and for formulas of 1024 characters or more. `report` shows the
// messages for references that would leave the sheet.
std::u16string MoveReferences(std::u16string_view formula, std::u16string_view cell, std::u16string_view appliesTo,
                              std::int32_t hostVersion, const std::function<void(std::u16string_view)>& report);

}  // namespace vellicor
