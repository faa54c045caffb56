#include "platform/win32/Win32SharedMemory.h"

#include <algorithm>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

std::optional<std::vector<std::uint8_t>> Win32SharedMemory::ReadNamed(std::u16string_view name, std::size_t limit) {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, Wide(name).c_str());
  if (!mapping) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> copy;
  if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
    // The view's committed size is what may be read; the text's terminator is the reader's
    // business within that.
    MEMORY_BASIC_INFORMATION info{};
    std::size_t size = VirtualQuery(view, &info, sizeof info) ? info.RegionSize : 0;
    const auto* bytes = static_cast<const std::uint8_t*>(view);
    copy.emplace(bytes, bytes + std::min(size, limit));
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return copy;
}

}  // namespace vellicor::platform::win32
