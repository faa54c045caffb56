// Named shared memory over OpenFileMappingW and MapViewOfFile, read-only, copied out.
#pragma once

#include "platform/SharedMemory.h"

namespace vellicor::platform::win32 {

class Win32SharedMemory final : public SharedMemory {
 public:
  std::optional<std::vector<std::uint8_t>> ReadNamed(std::u16string_view name, std::size_t limit) override;
};

}  // namespace vellicor::platform::win32
