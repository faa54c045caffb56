// Named shared memory of the in-process backend: blocks that a test or a companion publishes
// under a name, read back as a copy.
#pragma once

#include <map>
#include <string>

#include "platform/SharedMemory.h"

namespace vellicor::platform::sim {

// A text as the companion publishes it: UTF-16LE with a terminating NUL.
std::vector<std::uint8_t> TextBlock(std::u16string_view text);

class SimSharedMemory final : public SharedMemory {
 public:
  std::optional<std::vector<std::uint8_t>> ReadNamed(std::u16string_view name, std::size_t limit) override;

  void PublishText(std::u16string_view name, std::u16string_view text) { Publish(name, TextBlock(text)); }
  void Publish(std::u16string_view name, std::vector<std::uint8_t> bytes) { blocks[std::u16string(name)] = std::move(bytes); }
  void Remove(std::u16string_view name) { blocks.erase(std::u16string(name)); }

  std::map<std::u16string, std::vector<std::uint8_t>> blocks;
};

}  // namespace vellicor::platform::sim
