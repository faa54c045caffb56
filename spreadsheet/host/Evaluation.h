// Application.Evaluate and Worksheet.Evaluate of the stand-in host: the formula evaluator over
// the workbook model, as if the formula stood in the active cell of the sheet.
#pragma once

#include <string_view>

#include "spreadsheet/host/Objects.h"

namespace vellicor::standin {

// A single value as its variant (an error value as VT_ERROR 0x800A07xx), or a Range object for
// a formula that is a reference. Without a workbook only constants evaluate.
Variant EvaluateFormula(const AppPtr& app, model::Workbook* wb, model::Sheet* sheet, std::u16string_view formula);

}  // namespace vellicor::standin
