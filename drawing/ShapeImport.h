// The drawing-object pass that follows the cells of a range.
#pragma once

#include <cstdint>
#include <string>

#include "addin/host/Dispatch.h"

namespace vellicor {

class CVellicorAddin;

struct ShapeImport {
  CVellicorAddin& addin;
  DispatchPtr worksheet;
  std::int32_t& shapeIndex;  // the driver's counter, named by its error report
  std::int32_t funcState;
  std::int32_t objectFlags;  // ImportObj
  std::u16string workbookFolder;
  std::u16string workbookName;
};

// Sends the drawing objects over the range (left, top, width, height in points).
void ImportShapes(ShapeImport& pass, double left, double top, double width, double height, std::int32_t bSelectedRange);

}  // namespace vellicor
