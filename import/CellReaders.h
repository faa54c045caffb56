// The readers that copy a cell's font, fill, borders and satisfied conditional formats from the
// host into its record. Each absorbs host errors as its rules say; the cell is always sent.
#pragma once

#include "addin/host/Dispatch.h"
#include "import/CellRecord.h"

namespace vellicor {

class ImportContext;

// Font and rich-text runs. With `fullFont` off (a conditional format) only bold, italic,
// underline, strikethrough and colour are overlaid.
void ReadFont(CellRecord& record, Dispatch& font, Dispatch& cell, bool fullFont, ImportContext& addin);

// Interior: fill colour, palette index, pattern and pattern colour.
void ReadFill(CellRecord& record, Dispatch& interior, Dispatch& workbook, ImportContext& addin);

// The four sides and, for the cell's own borders, the diagonals. With `gridlines` on, a side
// without a line gets the printed gridline (continuous, thin, black).
enum class BorderIndexSet { Cell, Condition };
void ReadBorders(CellRecord& record, Dispatch& borders, BorderIndexSet set, bool gridlines, ImportContext& addin);

// Writes the formatting of every satisfied conditional format over the record.
void ReadConditions(CellRecord& record, Dispatch& cell, Dispatch& workbook, Dispatch& worksheet, ImportContext& addin);

}  // namespace vellicor
