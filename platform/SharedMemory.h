// Named shared memory that another process publishes (a file mapping opened read-only by name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vellicor::platform {

class SharedMemory {
 public:
  virtual ~SharedMemory() = default;
  // A copy of the mapping's first bytes, at most `limit` of them; nothing when no mapping of
  // that name exists or it cannot be mapped.
  virtual std::optional<std::vector<std::uint8_t>> ReadNamed(std::u16string_view name, std::size_t limit) = 0;
};

}  // namespace vellicor::platform
