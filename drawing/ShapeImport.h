// The drawing-object pass that follows the cells of a range.
#pragma once

#include <cstdint>

#include "import/ShapePass.h"

namespace vellicor {

// Sends the drawing objects over the range (left, top, width, height in points).
void ImportShapes(ShapeImport& pass, double left, double top, double width, double height, std::int32_t bSelectedRange);

}  // namespace vellicor
