// Cell formatting as the host reports it: fonts, fills, borders, alignment, number format.
// Colours are 0x00BBGGRR; enumerations are the host's codes (Codes.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/HostCodes.h"

namespace vellicor::model {

struct Font {
  std::u16string name = u"Calibri";
  double size = 11;  // points
  bool bold = false;
  bool italic = false;
  std::int32_t underline = xl::None;
  bool strikethrough = false;
  bool superscript = false;
  bool subscript = false;
  std::uint32_t color = 0;  // 0x00BBGGRR
  std::int32_t colorIndex = xl::Automatic;
  friend bool operator==(const Font&, const Font&) = default;
};

struct Fill {
  std::int32_t pattern = xl::None;  // Interior.Pattern
  std::uint32_t color = 0xFFFFFF;   // Interior.Color: white when there is no fill
  std::int32_t colorIndex = xl::None;
  std::uint32_t patternColor = 0;
  std::int32_t patternColorIndex = xl::Automatic;
  friend bool operator==(const Fill&, const Fill&) = default;
};

struct BorderLine {
  std::int32_t lineStyle = xl::None;
  std::int32_t weight = xl::WeightThin;
  std::uint32_t color = 0;
  std::int32_t colorIndex = xl::Automatic;
  friend bool operator==(const BorderLine&, const BorderLine&) = default;
};

// Sides by border index: 5 diagonal down, 6 diagonal up, 7 left, 8 top, 9 bottom, 10 right.
struct Borders {
  std::array<BorderLine, 6> lines{};
  BorderLine& At(std::int32_t index) { return lines[static_cast<std::size_t>(index - xl::DiagonalDown)]; }
  const BorderLine& At(std::int32_t index) const { return lines[static_cast<std::size_t>(index - xl::DiagonalDown)]; }
  friend bool operator==(const Borders&, const Borders&) = default;
};

struct CellStyle {
  std::u16string numberFormat = u"General";
  std::int32_t horizontalAlignment = xl::HAlignGeneral;
  std::int32_t verticalAlignment = xl::VAlignBottom;
  bool wrapText = false;
  std::int32_t indentLevel = 0;
  std::int32_t orientation = xl::OrientHorizontal;
  Font font;
  Fill fill;
  Borders borders;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// One run of rich text: characters [start, start + length) of the cell's text (0-based,
// UTF-16 units) in the given font.
struct TextRun {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  Font font;
};

}  // namespace vellicor::model
