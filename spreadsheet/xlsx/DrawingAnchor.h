// Where drawing objects sit: cell markers (a cell and an offset into it) turned into points
// from the top-left of cell A1, over the sheet's own column widths and row heights.
#pragma once

#include <cstdint>

#include "spreadsheet/model/Sheet.h"

namespace vellicor::xlsx {

class XmlReader;

constexpr double kEmuPerPoint = 12700;
constexpr double kPointsPerPixel = 0.75;  // 96 dpi
// The largest coordinate DrawingML allows (ST_Coordinate), EMU.
constexpr std::int64_t kMaxEmu = 27273042316900;

// A cell marker as the file states it: 0-based column and row, and the offsets (EMU in
// DrawingML, pixels in VML).
struct CellMarker {
  std::int64_t col = 0, colOff = 0, row = 0, rowOff = 0;
};

// Reads the <xdr:col>, <xdr:colOff>, <xdr:row>, <xdr:rowOff> children of the marker element the
// reader stands on (<xdr:from>, <xdr:to>). Throws FormatError for values that are no integers.
CellMarker ReadCellMarker(XmlReader& r);

struct SheetPoint {
  double x = 0, y = 0;  // points
};

// The point of a marker whose offsets are in points: the cell's corner plus the offset, which
// reaches no further than the cell's far edge (as the host places it). Throws FormatError when
// the cell is outside the sheet or an offset is negative or absurd.
SheetPoint MarkerPoint(const model::Sheet& sheet, std::int64_t col, double colOff, std::int64_t row, double rowOff);

}  // namespace vellicor::xlsx
