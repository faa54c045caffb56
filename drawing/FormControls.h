// The state of form controls and ActiveX check boxes in a drawing object's record.
#pragma once

#include "addin/host/Dispatch.h"
#include "drawing/ShapeRecord.h"

namespace vellicor {

// Form control kinds (Shape.FormControlType), and the kind a list box is sent as.
namespace control_kind {
constexpr std::int32_t kButton = 0;
constexpr std::int32_t kCheckBox = 1;
constexpr std::int32_t kDropDown = 2;
constexpr std::int32_t kGroupBox = 4;
constexpr std::int32_t kLabel = 5;
constexpr std::int32_t kListBox = 6;
constexpr std::int32_t kOptionButton = 7;
constexpr std::int32_t kScrollBar = 8;
constexpr std::int32_t kSentListBox = 13;
}  // namespace control_kind

// Fills controlType, controlValue, controlMax, controlMin and, for a drop-down, text with the
// selected entry (read through `application`). Host errors other than the drop-down's are thrown.
void ReadFormControl(ShapeRecord& record, Dispatch& shape, Dispatch* application);

// An ActiveX forms check box: controlType 1 and controlValue 1 when ticked, else 0. False, and
// the object is left out, for any other ActiveX object or when it cannot be read.
bool ReadActiveXCheckBox(ShapeRecord& record, Dispatch& shape);

}  // namespace vellicor
