// Files and clock of the in-process backend: files on disk or in memory, a real or fixed clock.
#pragma once

#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace vellicor::platform::sim {

// Files kept in memory, for tests: the bytes written to each path, and paths that refuse.
class MemoryFiles final : public FileSystem {
 public:
  std::unique_ptr<OutputFile> CreateExclusive(std::u16string_view path, std::u16string& error) override;
  std::map<std::u16string, std::vector<unsigned char>> contents;
  std::set<std::u16string> refused;  // CreateExclusive fails for these
  bool failWrites = false;           // every write fails
};

// Real files on disk.
class DiskFiles final : public FileSystem {
 public:
  std::unique_ptr<OutputFile> CreateExclusive(std::u16string_view path, std::u16string& error) override;
};

class FixedClock final : public Clock {
 public:
  std::tm LocalTime() override { return time; }
  std::tm time{};
};

class SystemClock final : public Clock {
 public:
  std::tm LocalTime() override;
};

}  // namespace vellicor::platform::sim
