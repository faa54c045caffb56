// What the import hands to the drawing-object pass that follows the cells of a range.
#pragma once

#include <cstdint>
#include <string>

#include "addin/host/Dispatch.h"

namespace vellicor {

class ImportContext;

struct ShapeImport {
  ImportContext& addin;
  DispatchPtr worksheet;
  std::int32_t& shapeIndex;  // the driver's counter, named by its error report
  std::int32_t funcState;
  std::int32_t objectFlags;  // ImportObj
  std::u16string workbookFolder;
  std::u16string workbookName;
};

}  // namespace vellicor
