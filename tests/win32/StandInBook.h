// The workbook the Windows tests read through IDispatch: the demonstration workbook plus a
// cell of every value type the host reports (date, currency, boolean, error) and rich text.
#pragma once

#include <memory>

#include "spreadsheet/host/HostApplication.h"

namespace vellicor::testing {

std::shared_ptr<standin::HostApplication> MakeStandInHost();

}  // namespace vellicor::testing
