// The AutoCAD Color Index list: ACI 1 to 255 followed by "ByLayer", each with its colour and
// name. A position in this list plus 1 is the number the colour pickers store.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vellicor::options {

struct ColourEntry {
  std::uint32_t colour = 0;  // 0x00BBGGRR
  std::u16string name;
};

inline constexpr std::size_t kColourIndexCount = 256;
inline constexpr std::size_t kByLayerPosition = 255;

// Built once, on first use.
const std::array<ColourEntry, kColourIndexCount>& ColourIndexList();

}  // namespace vellicor::options
