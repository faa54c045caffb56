// Reading whole files in the in-process backend: from the files kept in memory, or from disk.
#pragma once

#include "platform/FileReader.h"
#include "platform/sim/SimFiles.h"

namespace vellicor::platform::sim {

class SimFileReader final : public FileReader {
 public:
  explicit SimFileReader(MemoryFiles& files) : files_(&files) {}
  std::optional<std::vector<std::uint8_t>> ReadAll(std::u16string_view path, std::size_t limit,
                                                   std::uint32_t& lastError) override;
  // Reads real files on disk instead of the memory files.
  bool disk = false;

 private:
  MemoryFiles* files_;
};

}  // namespace vellicor::platform::sim
