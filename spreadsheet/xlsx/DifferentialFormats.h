// The differential formats of xl/styles.xml (<dxfs><dxf>): what a conditional format changes.
// Unlike a cell format, a dxf states only some attributes, and its solid fill's colour is the
// bgColor (a cell's solid fill shows its fgColor).
#pragma once

#include <optional>
#include <string>

#include "spreadsheet/model/ConditionalFormat.h"
#include "spreadsheet/xlsx/Colors.h"

namespace vellicor::xlsx {

class XmlReader;

// A <dxf> as written, colours not yet resolved (the palette comes later in the part).
struct FileDxf {
  std::optional<bool> bold, italic, strikethrough;
  std::optional<std::int32_t> underline;
  FileColor fontColor;
  std::optional<std::int32_t> pattern;  // a patternType given, or a gradient
  FileColor fg, bg;                     // a gradient's first stop is in fg
  struct Side {
    std::optional<std::string> style;   // the side is defined when it has a style ("none" too)
    FileColor color;
  };
  Side top, bottom, left, right;
};

// Reads the <dxf> whose Start the reader stands on.
FileDxf ReadDxf(XmlReader& r);
model::DifferentialFormat ResolveDxf(const FileDxf& dxf, const ColorContext& colors);

}  // namespace vellicor::xlsx
