// Files the add-in writes itself (the import log, picture files), and the local clock.
#pragma once

#include <cstddef>
#include <cstdint>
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

// What creating one directory level came to.
enum class DirectoryResult {
  Created,
  AlreadyExists,  // a directory (or a file) is already there
  PathNotFound,   // a folder above it is missing
  Failed,         // anything else (access denied, bad name, ...)
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Creates the file for writing, emptying an existing one, without sharing. On failure returns
  // null and a short reason in `error`.
  virtual std::unique_ptr<OutputFile> CreateExclusive(std::u16string_view path, std::u16string& error) = 0;

  // Creates the file for writing, emptying an existing one. On failure returns null and the
  // system's last error code in `lastError`.
  virtual std::unique_ptr<OutputFile> CreateTruncate(std::u16string_view path, std::uint32_t& lastError) = 0;
  // Opens an existing file for writing, shared for writing and never creating it, and closes it
  // again: false when it is missing, read-only or locked by another program.
  virtual bool OpenExistingForWrite(std::u16string_view path) = 0;

  virtual bool FileExists(std::u16string_view path) = 0;       // a file, not a directory
  virtual bool DirectoryExists(std::u16string_view path) = 0;  // a trailing separator is allowed
  // Creates one directory level; the folder above it must exist.
  virtual DirectoryResult CreateDirectory(std::u16string_view path) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::tm LocalTime() = 0;
  // Blocks the calling thread for the given number of milliseconds.
  virtual void Sleep(std::uint32_t milliseconds) = 0;
};

}  // namespace vellicor::platform
