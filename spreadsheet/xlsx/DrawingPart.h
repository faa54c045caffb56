// xl/drawings/drawingN.xml: the drawing objects of a worksheet (shapes, text boxes, lines and
// connectors, groups, pictures, charts), placed in points over the sheet's own geometry.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/model/Sheet.h"
#include "spreadsheet/xlsx/Colors.h"
#include "spreadsheet/xlsx/DrawingAnchor.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

// The whole part is left out (a budget of the loader is exhausted).
class DrawingPartRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DrawingContext {
  const model::Sheet& sheet;  // geometry: anchors are converted over its columns and rows
  ThemeColors theme;
  XmlLimits xml;
  std::uint32_t maxGroupDepth = 32;
  // Called once per object, paragraph, run and chart value; throws DrawingPartRefused.
  std::function<void()> count;
  // The part a relationship of the drawing part leads to; empty when there is none (or it is external).
  std::function<std::string(std::string_view id)> target;
  // A part's bytes, nothing when the package lacks it. `xml` parts come as UTF-8 text.
  std::function<std::optional<std::string>(const std::string& part, bool xml)> read;
  // An object left out, and why.
  std::function<void(const std::string& why)> warn;
};

// Throws XmlError when the part is malformed, FormatError when it is no drawing part,
// DrawingPartRefused beyond the budget. A malformed or absurd object is left out (warn) and the
// others are kept.
std::vector<model::DrawingObject> ParseDrawingPart(std::string_view xml, const DrawingContext& context);

// What Shape.Copy offers for an image's bytes, by their signature: u"PNG", u"JFIF", u"GIF", or empty.
std::u16string ClipboardNameOf(std::string_view bytes);

}  // namespace vellicor::xlsx
