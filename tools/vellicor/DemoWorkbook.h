// The demonstration workbook that `vellicor import demo` builds in memory.
#pragma once

#include <memory>

#include "spreadsheet/model/Workbook.h"

namespace vellicor::tool {

std::unique_ptr<model::Workbook> MakeDemoWorkbook();

}  // namespace vellicor::tool
