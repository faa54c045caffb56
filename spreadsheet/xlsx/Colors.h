// Colours of SpreadsheetML: rgb, theme colours with tint, the indexed palette, automatic.
// The model stores colours as 0x00BBGGRR; the file and this header's RGB values are 0xRRGGBB.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vellicor::xlsx {

class XmlReader;

// A colour as a <color>, <fgColor> or <bgColor> element states it, not yet resolved.
struct FileColor {
  enum class Kind : std::uint8_t { Absent, Auto, Rgb, Theme, Indexed };
  Kind kind = Kind::Absent;
  std::uint32_t rgb = 0;     // Rgb: 0xRRGGBB (alpha dropped)
  std::int32_t index = 0;    // Theme or Indexed
  double tint = 0;           // -1 .. 1, lighter when positive
};

// Reads the attributes of the colour element the reader stands on.
FileColor ReadColor(const XmlReader& r);

// The OOXML tint rule: the colour's HSL luminance moves towards black (tint < 0) or white.
std::uint32_t ApplyTint(std::uint32_t rgb, double tint);

// The theme's colour scheme in Excel's theme-index order: lt1, dk1, lt2, dk2, accent1..6,
// hlink, folHlink (index 0 is the light background, 1 the dark text), 0xRRGGBB.
using ThemeColors = std::array<std::uint32_t, 12>;
ThemeColors DefaultThemeColors();  // the Office theme
// Reads xl/theme/theme1.xml; colours missing from the scheme keep the Office theme's.
ThemeColors ParseTheme(std::string_view xml);

struct ResolvedColor {
  std::uint32_t bgr = 0;                  // 0x00BBGGRR
  std::int32_t colorIndex = 0;            // the host's ColorIndex: 1..56, or -4105 automatic
};

// The indexed palette (64 entries, with the file's <indexedColors> applied) and the theme.
class ColorContext {
 public:
  ColorContext();
  ThemeColors theme;
  std::array<std::uint32_t, 64> indexed;  // 0xRRGGBB; 8..63 are Workbook.Colors(1..56)

  // `automatic` is what an automatic colour shows (black text and lines, white background).
  ResolvedColor Resolve(const FileColor& c, std::uint32_t automaticRgb) const;
  // The palette index (1..56) whose colour is nearest to `rgb`, as ColorIndex reports it.
  std::int32_t NearestIndex(std::uint32_t rgb) const;
  // Workbook.Colors(1..56) as 0x00BBGGRR.
  std::array<std::uint32_t, 56> WorkbookPalette() const;
};

std::uint32_t RgbToBgr(std::uint32_t rgb);

}  // namespace vellicor::xlsx
