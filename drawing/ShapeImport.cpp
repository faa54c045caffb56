#include "drawing/ShapeImport.h"

namespace vellicor {

// Drawing objects are not read yet: the pass sends no object record, so an import with the
// AutoShape bit set carries the cells only.
void ImportShapes(ShapeImport&, double, double, double, double, std::int32_t) {}

}  // namespace vellicor
