// The log file's file system and the local clock on Windows.
#pragma once

#include "platform/Files.h"

namespace vellicor::platform::win32 {

class Win32Files final : public FileSystem {
 public:
  // CreateFileW with no sharing and CREATE_ALWAYS; `error` is the system's text for the failure.
  std::unique_ptr<OutputFile> CreateExclusive(std::u16string_view path, std::u16string& error) override;
};

class Win32Clock final : public Clock {
 public:
  std::tm LocalTime() override;  // GetLocalTime
};

}  // namespace vellicor::platform::win32
