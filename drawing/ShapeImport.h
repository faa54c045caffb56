// The drawing-object pass that follows the cells of a range: every object of the sheet that the
// options accept goes to the companion as one ShapeRecord, placed relative to the range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "addin/host/Dispatch.h"
#include "drawing/ShapeRecord.h"
#include "import/ShapePass.h"

namespace vellicor {

// The position and size of an object already sent in this pass (points). Two objects with the
// same four numbers (within 1e-6) are the same object to the companion.
struct CShapeGeoExt {
  double left = 0, top = 0, width = 0, height = 0;
  std::int32_t reserved1 = 0, reserved2 = 0;  // always 0

  bool Matches(const CShapeGeoExt& other) const;
};
using CShapeGeoExtArray = std::vector<CShapeGeoExt>;

// The imported range and what every object of one pass shares.
struct ShapeArea {
  ShapeImport& pass;
  double left = 0, top = 0, width = 0, height = 0;  // the range, points
  std::int32_t bSelectedRange = 0;
  std::u16string sheetName;
};

// Sends the drawing objects over the range (left, top, width, height in points). A host error of
// one object is reported (unless FuncState is 2) and the pass goes on; 0x800AC472 (host busy)
// ends it and is thrown on to the import.
void ImportShapes(ShapeImport& pass, double left, double top, double width, double height, std::int32_t bSelectedRange);

// One object, whose autoShapeType, shapeType and isConnector the record already holds: fills
// the rest and sends it, or sends nothing. `number` and `count` name its picture file. Host
// errors are thrown.
void ImportShape(ShapeRecord& record, Dispatch& shape, const ShapeArea& area, std::int32_t number, std::int32_t count,
                 CShapeGeoExtArray& keys);

}  // namespace vellicor
