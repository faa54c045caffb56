// The drawing-data text that the companion publishes for the options sheet: the drawing's
// layer names and, optionally, its colour list, one tagged line each.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellicor::options {

// The name of the shared memory (file mapping) that holds the text, NUL-terminated UTF-16LE.
inline constexpr std::u16string_view kDrawingDataMapping = u"44B6A251-3F73-4f4b-8A23-F17A5E2A3C5D";

struct DrawingColour {
  std::u16string name;      // "0" .. "256"; empty for an entry the line did not give
  std::uint32_t rgb = 0;    // 0x00BBGGRR
};
inline constexpr std::size_t kDrawingColourCount = 257;

struct DrawingData {
  // Every layer line's names in order, each without one leading "*"; duplicates kept.
  std::vector<std::u16string> layers;
  // The last colour line's list, when there was one.
  std::optional<std::array<DrawingColour, kDrawingColourCount>> colours;
};

// Reads the text (lines separated by line feeds). Untagged and malformed lines are ignored;
// the work is linear in the text's length.
DrawingData ParseDrawingData(std::u16string_view text);

}  // namespace vellicor::options
