// The file system of the log and the picture files, and the local clock, on Windows.
#pragma once

#include "platform/Files.h"

namespace vellicor::platform::win32 {

class Win32Files final : public FileSystem {
 public:
  // CreateFileW with no sharing and CREATE_ALWAYS; `error` is the system's text for the failure.
  std::unique_ptr<OutputFile> CreateExclusive(std::u16string_view path, std::u16string& error) override;
  // CreateFileW with CREATE_ALWAYS; `lastError` is GetLastError of a failure.
  std::unique_ptr<OutputFile> CreateTruncate(std::u16string_view path, std::uint32_t& lastError) override;
  // CreateFileW with GENERIC_WRITE, FILE_SHARE_WRITE and OPEN_EXISTING, closed at once.
  bool OpenExistingForWrite(std::u16string_view path) override;
  bool FileExists(std::u16string_view path) override;
  bool DirectoryExists(std::u16string_view path) override;
  DirectoryResult CreateDirectory(std::u16string_view path) override;  // CreateDirectoryW
};

class Win32Clock final : public Clock {
 public:
  std::tm LocalTime() override;  // GetLocalTime
  void Sleep(std::uint32_t milliseconds) override;
};

}  // namespace vellicor::platform::win32
