// The text of a shape (<xdr:txBody>, <c:rich>): paragraphs, runs with their fonts, bullets and
// numbering, and the text frame's alignment and orientation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "spreadsheet/model/Drawing.h"
#include "spreadsheet/xlsx/Colors.h"
#include "spreadsheet/xlsx/DrawingColor.h"

namespace vellicor::xlsx {

class XmlReader;

struct TextDefaults {
  std::uint32_t color = 0;   // RGB 0xRRGGBB of runs that state none (the style's fontRef)
  double size = 11;          // points
  std::u16string fontName = u"Calibri";
};

// The reader stands on the text body element; reads it to its end. `count` is called once for
// every paragraph and run read (the loader's budget; it throws to refuse the part).
// Throws FormatError.
model::ShapeText ReadTextBody(XmlReader& r, const ThemeColors& theme, const TextDefaults& defaults,
                              const std::function<void()>& count);

}  // namespace vellicor::xlsx
