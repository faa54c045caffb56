// xl/drawings/vmlDrawingN.vml: the legacy drawing of a sheet, where form controls (buttons,
// check boxes, lists, ...), comments' note shapes and ActiveX stand-ins live.
//
// VML as Excel writes it is HTML-like rather than strict XML (unclosed <br>, attributes
// without quotes, stray '&'), so it is read by a tolerant scanner: tags, attributes and text,
// without checking that tags match. Memory stays bounded by the part's size and by `maxShapes`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellicor::xlsx {

struct VmlShape {
  std::int64_t shapeId = 0;      // from o:spid or id "_x0000_s1025"; 0 when it has none
  std::u16string name;           // the id attribute
  std::string objectType;        // x:ClientData ObjectType: "Button", "Checkbox", "Note", "Pict", ...
  bool hidden = false;           // style visibility:hidden
  std::optional<std::array<std::int64_t, 8>> anchor;  // col, colOff px, row, rowOff px, col2, colOff2, row2, rowOff2
  // Where the style puts the shape (left, top, width, height in points from A1): the place of a
  // shape without an anchor, such as a member of a <v:group>, whose members are read flat.
  std::optional<std::array<double, 4>> styleBox;
  std::optional<std::string> checked, val, min, max, sel, fmlaRange;  // x:Checked, x:Val, ... as written
  std::vector<std::u16string> lines;  // the text box's text, a line per paragraph (<div>, <br>)
  std::u16string fontName;       // of the first <font face>
  std::optional<double> fontSize;  // points
  std::optional<std::uint32_t> fontColor;  // RGB 0xRRGGBB
};

// Throws FormatError when the part holds more than `maxShapes` shapes.
std::vector<VmlShape> ParseVmlPart(std::string_view text, std::size_t maxShapes);

}  // namespace vellicor::xlsx
