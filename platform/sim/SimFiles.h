// Files and clock of the in-process backend: files on disk or in memory, a real or fixed clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace vellicor::platform::sim {

// Files kept in memory, for tests: the bytes written to each path, and paths that refuse.
// Paths are compared as given, with trailing separators ('/' or '\') removed for directories.
class MemoryFiles final : public FileSystem {
 public:
  std::unique_ptr<OutputFile> CreateExclusive(std::u16string_view path, std::u16string& error) override;
  std::unique_ptr<OutputFile> CreateTruncate(std::u16string_view path, std::uint32_t& lastError) override;
  bool OpenExistingForWrite(std::u16string_view path) override;
  bool FileExists(std::u16string_view path) override;
  bool DirectoryExists(std::u16string_view path) override;
  DirectoryResult CreateDirectory(std::u16string_view path) override;

  // Error codes as Windows gives them.
  static constexpr std::uint32_t kAccessDenied = 5;
  static constexpr std::uint32_t kPathNotFound = 3;

  std::map<std::u16string, std::vector<unsigned char>> contents;
  std::set<std::u16string> refused;  // creating fails for these; an existing one is locked
  bool failWrites = false;           // every write fails
  // Directories that exist. With `checkDirectories` off (the default) every folder counts as
  // existing, and creating one always succeeds.
  std::set<std::u16string> directories;
  bool checkDirectories = false;
};

// Real files on disk.
class DiskFiles final : public FileSystem {
 public:
  std::unique_ptr<OutputFile> CreateExclusive(std::u16string_view path, std::u16string& error) override;
  std::unique_ptr<OutputFile> CreateTruncate(std::u16string_view path, std::uint32_t& lastError) override;
  bool OpenExistingForWrite(std::u16string_view path) override;
  bool FileExists(std::u16string_view path) override;
  bool DirectoryExists(std::u16string_view path) override;
  DirectoryResult CreateDirectory(std::u16string_view path) override;
};

// A clock standing at `time`; Sleep only records the wait, so tests never block.
class FixedClock final : public Clock {
 public:
  std::tm LocalTime() override { return time; }
  void Sleep(std::uint32_t milliseconds) override { sleeps.push_back(milliseconds); }
  std::tm time{};
  std::vector<std::uint32_t> sleeps;  // every wait asked for, in order
};

class SystemClock final : public Clock {
 public:
  std::tm LocalTime() override;
  void Sleep(std::uint32_t milliseconds) override;
};

}  // namespace vellicor::platform::sim
