// The parts of a sheet's controls: xl/ctrlProps/ctrlPropN.xml (a form control's state, as
// Excel 2010 and later write it beside the VML) and xl/activeX/activeXN.xml (an ActiveX
// control's class and persisted properties).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "spreadsheet/model/Drawing.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

// <formControlPr>, its attributes as written.
struct ControlProps {
  std::string objectType;  // "CheckBox", "Radio", "Drop", "List", "Scroll", "Spin", "Button", ...
  std::optional<std::string> checked, val, min, max, sel, fmlaRange;
};

// Throws XmlError or FormatError.
ControlProps ParseControlProps(std::string_view xml, const XmlLimits& limits);

// The control's type name from its class id (u"IMdcCheckBox" for the Forms check box, empty for
// classes not known here) and, where the properties are persisted in the part, its boolean
// Value. Throws XmlError or FormatError.
model::ActiveXControl ParseActiveXPart(std::string_view xml, const XmlLimits& limits);

}  // namespace vellicor::xlsx
