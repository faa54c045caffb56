/*
 * Reads a whole file into memory with one ReadFile, refusing any file larger than `limit` before
 * allocating. On failure it returns nothing and sets `lastError`; on success `lastError` is left
 * as it was.
 */
#include "platform/win32/Win32FileReader.h"

#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

std::optional<std::vector<std::uint8_t>> Win32FileReader::ReadAll(std::u16string_view path, std::size_t limit,
                                                                  std::uint32_t& lastError) {
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    lastError = GetLastError();
    return std::nullopt;
  }
  std::optional<std::vector<std::uint8_t>> result;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) {
    lastError = GetLastError();
  } else if (static_cast<unsigned long long>(size.QuadPart) > limit) {
    lastError = ERROR_NOT_ENOUGH_MEMORY;
  } else {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file skips ReadFile and comes back as an empty vector; otherwise the vector is cut
    // to the bytes actually read.
    if (bytes.empty() || ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
      bytes.resize(read);
      result = std::move(bytes);
    } else {
      lastError = GetLastError();
    }
  }
  CloseHandle(file);
  return result;
}

}  // namespace vellicor::platform::win32
