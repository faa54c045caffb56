// Files the add-in writes itself (the import log), and the local clock.
#pragma once

#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace vellicor::platform {

class OutputFile {
 public:
  virtual ~OutputFile() = default;  // closes the file
  virtual bool Write(const void* data, std::size_t size) = 0;
  virtual bool Flush() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Creates the file for writing, emptying an existing one, without sharing. On failure returns
  // null and a short reason in `error`.
  virtual std::unique_ptr<OutputFile> CreateExclusive(std::u16string_view path, std::u16string& error) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::tm LocalTime() = 0;
};

}  // namespace vellicor::platform
