// Whole files read into memory (option files), with a bound on their size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vellicor::platform {

class FileReader {
 public:
  virtual ~FileReader() = default;
  // The file's bytes, or nothing with the system's error code in `lastError` (2 not found,
  // 5 access denied, ...). A file longer than `limit` bytes is refused with 8 (not enough memory).
  virtual std::optional<std::vector<std::uint8_t>> ReadAll(std::u16string_view path, std::size_t limit,
                                                           std::uint32_t& lastError) = 0;
};

}  // namespace vellicor::platform
