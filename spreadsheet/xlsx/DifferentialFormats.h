// The differential formats of xl/styles.xml (<dxfs><dxf>): what a conditional format changes.
// Unlike a cell format, a dxf states only some attributes, and its solid fill's colour is the
// bgColor (a cell's solid fill shows its fgColor).
#pragma once

#include <optional>
#include <string>

#include "spreadsheet/model/ConditionalFormat.h"
#include "spreadsheet/xlsx/FillBorder.h"

namespace vellicor::xlsx {

class XmlReader;

// A <dxf> as written, colours not yet resolved (the palette comes later in the part).
struct FileDxf {
  std::optional<bool> bold, italic, strikethrough;
  std::optional<std::int32_t> underline;
  FileColor fontColor;
  FileFill fill;
  FileBorder border;  // a differential format has no diagonal
};

// Reads the <dxf> whose Start the reader stands on.
FileDxf ReadDxf(XmlReader& r);
model::DifferentialFormat ResolveDxf(const FileDxf& dxf, const ColorContext& colors);

}  // namespace vellicor::xlsx
