/*
 * Serves named blocks from an in-memory map as copies, and encodes text the way the companion
 * publishes it.
 */
#include "platform/sim/SimSharedMemory.h"

#include <algorithm>

namespace vellicor::platform::sim {

// An unknown name gives nullopt; otherwise the copy holds at most limit bytes from the start.
std::optional<std::vector<std::uint8_t>> SimSharedMemory::ReadNamed(std::u16string_view name, std::size_t limit) {
  auto it = blocks.find(std::u16string(name));
  if (it == blocks.end()) return std::nullopt;
  std::size_t n = std::min(limit, it->second.size());
  return std::vector<std::uint8_t>(it->second.begin(), it->second.begin() + static_cast<std::ptrdiff_t>(n));
}

// Each code unit is written low byte first: u"Hi" gives 48 00 69 00 00 00.
std::vector<std::uint8_t> TextBlock(std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve((text.size() + 1) * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

}  // namespace vellicor::platform::sim
