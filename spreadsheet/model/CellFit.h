// What the host fits to a cell's size: numbers in columns too narrow for them, and the height of
// rows that nothing fixes. Sizes are measured in pixels at 96 dpi (1 pixel = 0.75 point); a cell
// gives its text the column's width less 5 pixels of padding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/model/Workbook.h"
#include "spreadsheet/textmetrics/TextMetrics.h"

namespace vellicor::model {

// The text the cell shows in its column (Range.Text). A number wider than the room is shortened
// when its format is General (fewer decimals, then scientific), else shown as '#' repeated as
// often as it fits. Text, booleans and errors show whole. The full text stays when the font
// cannot be measured or the column is hidden.
std::u16string ColumnText(const Workbook& wb, const Sheet& sheet, std::int32_t row, std::int32_t col,
                          const textmetrics::Measurer& measurer);

// The height in points the host gives a row of its own accord: that of its tallest cell, either
// the wrapped lines of its text or one line, each line its font's height plus 2 pixels; never
// below the sheet's default height. Nothing when no font of the row can be measured.
std::optional<double> FittedRowHeight(const Workbook& wb, const Sheet& sheet, std::int32_t row,
                                      const textmetrics::Measurer& measurer);

// Gives every visible row whose cells need more than the default height its fitted height, except
// the rows listed in `stated` (sorted: rows whose height is given).
void FitRowHeights(const Workbook& wb, Sheet& sheet, const std::vector<std::int32_t>& stated,
                   const textmetrics::Measurer& measurer);

}  // namespace vellicor::model
