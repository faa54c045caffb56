// The <fill> and <border> elements as the file writes them, shared by the cell formats of
// styles.xml and the differential formats of conditional formatting; each resolves them its way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "spreadsheet/xlsx/Colors.h"

namespace vellicor::xlsx {

class XmlReader;

// Pattern codes the host gives gradient fills.
constexpr std::int32_t kPatternLinearGradient = 4000;
constexpr std::int32_t kPatternRectangularGradient = 4001;

struct FileFill {
  std::optional<std::int32_t> pattern;  // a patternType given, or a gradient
  FileColor fg, bg;                     // a gradient's first colour is in fg
};

struct FileSide {
  std::optional<std::string> style;     // the side is defined when it has a style ("none" too)
  FileColor color;
};

struct FileBorder {
  FileSide left, right, top, bottom, diagonal;
  bool diagonalUp = false, diagonalDown = false;
};

// Read the element whose Start the reader stands on.
FileFill ReadFill(XmlReader& r);
FileBorder ReadBorder(XmlReader& r);

}  // namespace vellicor::xlsx
