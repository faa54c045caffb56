/*
 * Turns drawing anchors into sheet coordinates. ReadCellMarker collects the integer children of a
 * from or to marker. MarkerPoint checks a 0-based cell and its offsets in points, then adds the
 * offset, capped at the cell's size, to the cell's corner taken from the sheet's column and row
 * layout.
 */
#include "spreadsheet/xlsx/DrawingAnchor.h"

#include <algorithm>
#include <string>

#include "spreadsheet/model/A1.h"
#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace {

std::int64_t MarkerValue(XmlReader& r) {
  auto v = ParseInt(r.ReadText());
  if (!v) throw FormatError("line " + std::to_string(r.Line()) + ": an anchor's column, row or offset is no integer");
  return *v;
}

}  // namespace

CellMarker ReadCellMarker(XmlReader& r) {
  CellMarker m;
  ForEachChild(r, [&] {
    std::string_view n = r.Name();
    // Children are matched by local name only. Absent ones stay 0, and unknown ones are passed
    // over.
    if (n == "col") m.col = MarkerValue(r);
    else if (n == "colOff") m.colOff = MarkerValue(r);
    else if (n == "row") m.row = MarkerValue(r);
    else if (n == "rowOff") m.rowOff = MarkerValue(r);
  });
  return m;
}

SheetPoint MarkerPoint(const model::Sheet& sheet, std::int64_t col, double colOff, std::int64_t row, double rowOff) {
  if (col < 0 || col >= model::kMaxColumns || row < 0 || row >= model::kMaxRows)
    throw FormatError("an anchor's cell (column " + std::to_string(col) + ", row " + std::to_string(row) +
                      ", counted from 0) is outside the sheet");
  constexpr double kMaxOffset = static_cast<double>(kMaxEmu) / kEmuPerPoint;
  // The range test is negated so that NaN offsets are rejected too. The upper bound is the largest
  // DrawingML coordinate, expressed in points.
  if (!(colOff >= 0 && colOff <= kMaxOffset && rowOff >= 0 && rowOff <= kMaxOffset))
    throw FormatError("an anchor's offset into its cell is negative or too large");
  // The model's columns and rows are 1-based.
  auto c = static_cast<std::int32_t>(col + 1);
  auto r = static_cast<std::int32_t>(row + 1);
  // Example: column 2 with a 100 pt offset on a 48 pt wide column gives ColumnLeft(3) + 48.
  return {sheet.ColumnLeft(c) + std::min(colOff, sheet.ColumnWidth(c)), sheet.RowTop(r) + std::min(rowOff, sheet.RowHeight(r))};
}

}  // namespace vellicor::xlsx
