// The state of form controls and ActiveX check boxes in a drawing object's record.
#pragma once

#include "addin/host/Dispatch.h"
#include "base/HostCodes.h"
#include "drawing/ShapeRecord.h"

namespace vellicor {

// Form control kinds (Shape.FormControlType), and the kind a list box is sent as.
namespace control_kind {
using namespace office::control_kind;
constexpr std::int32_t kSentListBox = 13;
}  // namespace control_kind

// Fills controlType, controlValue, controlMax, controlMin and, for a drop-down, text with the
// selected entry (read through `application`). Host errors other than the drop-down's are thrown.
void ReadFormControl(ShapeRecord& record, Dispatch& shape, Dispatch* application);

// An ActiveX forms check box: controlType 1 and controlValue 1 when ticked, else 0. False, and
// the object is left out, for any other ActiveX object or when it cannot be read.
bool ReadActiveXCheckBox(ShapeRecord& record, Dispatch& shape);

}  // namespace vellicor
