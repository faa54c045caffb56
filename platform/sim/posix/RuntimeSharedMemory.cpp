/*
 * Publishes and reads named byte blocks as files in a per-user folder. A block name becomes a file
 * name only after FileName rejects names that could leave the folder. Before any block is used,
 * CheckFolder must find that the folder belongs to the effective user and is closed to everyone
 * else. Writers build the block in a temporary file and rename it into place, and the destructor
 * unlinks it. Readers open the file without following links, take a snapshot of its bytes and
 * close it again.
 */
#include "platform/sim/posix/RuntimeSharedMemory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/text/Utf16.h"

namespace vellicor::platform::sim {

namespace {

// The limit counts UTF-16 code units, not UTF-8 bytes. For example, 200 units of CJK text become
// 600 bytes in the file name.
constexpr std::size_t kLongestName = 200;  // characters

// The block's file name, or empty when the name cannot be one.
std::string FileName(std::u16string_view name) {
  if (name.empty() || name.size() > kLongestName || name == u"." || name == u"..") return {};
  // The view is given an explicit length of two, so the NUL is part of the search set and not
  // taken as the end of the literal.
  if (name.find_first_of(std::u16string_view(u"/\0", 2)) != std::u16string_view::npos) return {};
  return text::ToUtf8(name);
}

// Blocks are trusted no more than their folder: it must be a real folder of this user that
// nobody else can write into or list.
std::string CheckFolder(const std::string& folder) {
  struct stat st{};
  // lstat describes a link itself, so a symlink in the folder's place fails the directory test
  // below.
  if (::lstat(folder.c_str(), &st) != 0) return folder + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
  // Any group or other permission bit refuses the folder: 0700 passes, 0750 does not.
  if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return folder + " is not closed to other users";
  return {};
}

}  // namespace

std::string SharedMemoryFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
    return std::string(runtime) + "/vellicor";
  // The effective uid is used here, as in CheckFolder's ownership test, so the fallback folder is
  // one the check accepts.
  return "/tmp/vellicor-" + std::to_string(::geteuid());
}

std::optional<std::vector<std::uint8_t>> RuntimeSharedMemory::ReadNamed(std::u16string_view name, std::size_t limit) {
  std::string file = FileName(name);
  if (file.empty() || !CheckFolder(folder_).empty()) return std::nullopt;
  // O_NOFOLLOW makes a link at the block's name fail the open. O_NONBLOCK keeps a FIFO there from
  // blocking it.
  int fd = ::open((folder_ + "/" + file).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> copy;
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // A block is replaced by renaming, never rewritten in place: the open file keeps its size.
    std::vector<std::uint8_t> bytes(std::min(limit, static_cast<std::size_t>(st.st_size)));
    // The size is the smaller of the limit and the file size: a limit of 4096 on a 100-byte block
    // reads 100 bytes. An empty file gives an empty vector, not nullopt.
    std::size_t got = 0;
    while (got < bytes.size()) {
      ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    copy = std::move(bytes);
  }
  ::close(fd);
  return copy;
}

PublishedBlock::PublishedBlock(std::u16string_view name, std::span<const std::uint8_t> bytes, std::string folder) {
  std::string file = FileName(name);
  if (file.empty()) {
    error_ = "\"" + text::ToUtf8(name) + "\" cannot name a shared block";
    return;
  }
  // An existing folder is accepted here, because CheckFolder judges it next.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error_ = folder + ": " + std::strerror(errno);
    return;
  }
  if (error_ = CheckFolder(folder); !error_.empty()) return;

  // The temporary file is hidden and in the target folder, so the rename stays within one file
  // system.
  std::string temporary = folder + "/." + file + ".XXXXXX";
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error_ = folder + ": " + std::strerror(errno);
    return;
  }
  std::size_t put = 0;
  while (put < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    put += static_cast<std::size_t>(n);
  }
  int closed = ::close(fd);
  std::string target = folder + "/" + file;
  // On any failure the temporary file goes and path_ stays empty, so the destructor removes
  // nothing. When errno is zero, the message reports EIO.
  if (put != bytes.size() || closed != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
    error_ = target + ": " + std::strerror(errno ? errno : EIO);
    ::unlink(temporary.c_str());
    return;
  }
  path_ = std::move(target);
}

PublishedBlock::~PublishedBlock() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace vellicor::platform::sim
