// Text measured as the host measures it on screen: pixels at 96 dpi, whole-pixel advances per
// character. Natively the fonts are metric-compatible stand-ins for the Office fonts (same
// advance widths and line metrics), read with FreeType; a build without FreeType (MinGW-w64)
// measures nothing, and callers then keep full texts and stated row heights.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellicor::textmetrics {

struct FontSpec {
  std::u16string_view name;  // Office font name, "Calibri"
  double size = 11;          // points
  bool bold = false;
  bool italic = false;
};

class Measurer {
 public:
  virtual ~Measurer() = default;
  // Width of one line of text in pixels; nothing when the font cannot be measured.
  virtual std::optional<int> TextWidth(const FontSpec& font, std::u16string_view text) const = 0;
  // Height of one line in pixels, ascent plus descent (Calibri 11 -> 18, Arial 10 -> 15);
  // nothing when the font cannot be measured.
  virtual std::optional<int> LineHeight(const FontSpec& font) const = 0;
};

// The measurer of this build. It answers nothing for fonts whose file is missing.
const Measurer& DefaultMeasurer();

// The file standing in for an Office font (Calibri -> Carlito, Arial -> Liberation Sans, ...),
// if it exists. Looked for in $VELLICOR_FONT_DIR when that is set (file names only), else in
// Debian's font folders.
std::optional<std::string> FontFile(std::u16string_view name, bool bold, bool italic);

}  // namespace vellicor::textmetrics
