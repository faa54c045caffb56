// Whole files read with CreateFileW and ReadFile, refusing files above a size.
#pragma once

#include "platform/FileReader.h"

namespace vellicor::platform::win32 {

class Win32FileReader final : public FileReader {
 public:
  std::optional<std::vector<std::uint8_t>> ReadAll(std::u16string_view path, std::size_t limit,
                                                   std::uint32_t& lastError) override;
};

}  // namespace vellicor::platform::win32
