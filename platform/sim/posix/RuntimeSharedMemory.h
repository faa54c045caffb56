// Named shared memory between the processes of one user on Linux, as the companion publishes the
// drawing data on Windows with a named file mapping. A block published under a name is a file in
// the user's runtime folder: written aside and renamed into place, so a reader sees a whole block
// (the old one or the new one, never a torn one), and removed when its publisher goes, as a
// mapping goes with the last handle to it.
//
//   PublishedBlock block(u"44B6A251-...", TextBlock(u"..."));   // the CAD side, one process
//   RuntimeSharedMemory().ReadNamed(u"44B6A251-...", limit);    // the options sheet, another
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SharedMemory.h"

namespace vellicor::platform::sim {

// $XDG_RUNTIME_DIR/vellicor when XDG_RUNTIME_DIR is an absolute path, else /tmp/vellicor-<uid>.
std::string SharedMemoryFolder();

class RuntimeSharedMemory final : public SharedMemory {
 public:
  explicit RuntimeSharedMemory(std::string folder = SharedMemoryFolder()) : folder_(std::move(folder)) {}
  // Nothing for a name that cannot be a file name of the folder (empty, ".", "..", with "/" or
  // NUL, longer than 200 characters), for a folder that is not the user's own and closed to
  // others, and for anything but a regular file. At most `limit` bytes, and never more than the
  // block holds.
  std::optional<std::vector<std::uint8_t>> ReadNamed(std::u16string_view name, std::size_t limit) override;

 private:
  std::string folder_;
};

// A block published for as long as the object lives.
class PublishedBlock {
 public:
  // Creates the folder (mode 0700) when missing; Error() says why when the block could not be
  // published.
  PublishedBlock(std::u16string_view name, std::span<const std::uint8_t> bytes,
                 std::string folder = SharedMemoryFolder());
  ~PublishedBlock();  // takes the block away
  PublishedBlock(const PublishedBlock&) = delete;
  PublishedBlock& operator=(const PublishedBlock&) = delete;

  bool Published() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string error_;
};

}  // namespace vellicor::platform::sim
