// Colours of DrawingML (shapes, text, charts): srgbClr, schemeClr, sysClr, prstClr, scrgbClr
// and their modifiers, resolved over the workbook's theme.
#pragma once

#include <cstdint>
#include <optional>

#include "spreadsheet/xlsx/Colors.h"

namespace vellicor::xlsx {

class XmlReader;

struct DrawingColor {
  std::uint32_t rgb = 0;  // 0xRRGGBB
  double alpha = 1;       // 0 invisible .. 1 opaque
};

// The reader stands on an element holding one colour choice (solidFill, lnRef, fillRef,
// fontRef, buClr, ...): reads it to its end and returns the colour, or nothing when it holds
// none. `placeholder` is what schemeClr val="phClr" stands for (the colour of the shape's
// style reference).
std::optional<DrawingColor> ReadColorChoice(XmlReader& r, const ThemeColors& theme,
                                            std::optional<DrawingColor> placeholder = std::nullopt);

}  // namespace vellicor::xlsx
