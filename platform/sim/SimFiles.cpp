/*
 * Implements two FileSystem backends and the system clock. MemoryFiles keeps each path's bytes in
 * `contents`. The writers it hands out append to that map entry through a reference to their
 * owner, so the MemoryFiles must outlive them, and its `failWrites` flag also affects writers that
 * are already open. `refused` and `checkDirectories` decide which in-memory calls fail. DiskFiles
 * does the same work with std::fstream and std::filesystem.
 */
#include "platform/sim/SimFiles.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "base/text/Utf16.h"

namespace vellicor::platform::sim {

namespace {

class MemoryFile final : public OutputFile {
 public:
  MemoryFile(MemoryFiles& owner, std::u16string path) : owner_(owner), path_(std::move(path)) {}
  bool Write(const void* data, std::size_t size) override {
    // The flag is read on every call, so setting it after the file was opened makes later writes
    // fail and append nothing.
    if (owner_.failWrites) return false;
    auto* p = static_cast<const unsigned char*>(data);
    // operator[] makes the entry again if a test erased it after the file was opened.
    auto& bytes = owner_.contents[path_];
    bytes.insert(bytes.end(), p, p + size);
    return true;
  }
  bool Flush() override { return !owner_.failWrites; }

 private:
  MemoryFiles& owner_;
  std::u16string path_;
};

std::u16string WithoutTrailingSeparators(std::u16string_view path) {
  while (path.size() > 1 && (path.back() == u'/' || path.back() == u'\\')) path.remove_suffix(1);
  return std::u16string(path);
}

// The folder that holds `path`: everything before its last separator, empty when it has none.
std::u16string ParentOf(const std::u16string& path) {
  std::size_t at = path.find_last_of(u"/\\");
  // For example, "C:\\x\\f.txt" gives "C:\\x", and "f.txt" gives an empty string.
  return at == std::u16string::npos ? std::u16string() : path.substr(0, at);
}

class DiskFile final : public OutputFile {
 public:
  explicit DiskFile(std::ofstream stream) : stream_(std::move(stream)) {}
  bool Write(const void* data, std::size_t size) override {
    stream_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed stream stays failed, so every later write also reports false.
    return static_cast<bool>(stream_);
  }
  bool Flush() override { return static_cast<bool>(stream_.flush()); }

 private:
  std::ofstream stream_;
};

}  // namespace

std::unique_ptr<OutputFile> MemoryFiles::CreateExclusive(std::u16string_view path, std::u16string& error) {
  std::u16string p(path);
  // A refused path fails here even if `contents` already holds it, and the error is text, not a
  // code.
  if (refused.count(p)) {
    error = u"access denied";
    return nullptr;
  }
  // This creates the entry or empties an existing one, and no directory check is made here.
  contents[p].clear();
  return std::make_unique<MemoryFile>(*this, p);
}

std::unique_ptr<OutputFile> MemoryFiles::CreateTruncate(std::u16string_view path, std::uint32_t& lastError) {
  std::u16string p(path);
  if (refused.count(p)) {
    lastError = kAccessDenied;
    return nullptr;
  }
  // A path with no separator has an empty parent, which counts as existing only if `directories`
  // holds the empty string.
  if (checkDirectories && !DirectoryExists(ParentOf(p))) {
    lastError = kPathNotFound;
    return nullptr;
  }
  contents[p].clear();
  return std::make_unique<MemoryFile>(*this, p);
}

bool MemoryFiles::OpenExistingForWrite(std::u16string_view path) {
  std::u16string p(path);
  // A refused path that has contents counts as locked: it exists, but it cannot be opened.
  return contents.count(p) != 0 && refused.count(p) == 0;
}

bool MemoryFiles::FileExists(std::u16string_view path) { return contents.count(std::u16string(path)) != 0; }

bool MemoryFiles::DirectoryExists(std::u16string_view path) {
  if (!checkDirectories) return true;
  return directories.count(WithoutTrailingSeparators(path)) != 0;
}

DirectoryResult MemoryFiles::CreateDirectory(std::u16string_view path) {
  std::u16string p = WithoutTrailingSeparators(path);
  if (!checkDirectories) return DirectoryResult::Created;
  // An existing directory or file of that name reports AlreadyExists before refusal is checked.
  if (directories.count(p) || contents.count(p)) return DirectoryResult::AlreadyExists;
  if (refused.count(p)) return DirectoryResult::Failed;
  std::u16string parent = ParentOf(p);
  // Only one level is created. For example, "a\\b" succeeds when "a" is registered, while
  // "a\\b\\c" fails if "a\\b" is not; a name with no separator needs no parent.
  if (!parent.empty() && !directories.count(parent)) return DirectoryResult::PathNotFound;
  directories.insert(p);
  return DirectoryResult::Created;
}

std::unique_ptr<OutputFile> DiskFiles::CreateExclusive(std::u16string_view path, std::u16string& error) {
  std::ofstream stream(std::filesystem::path(std::u16string(path)), std::ios::binary | std::ios::trunc);
  if (!stream) {
    error = text::FromUtf8(std::strerror(errno));
    return nullptr;
  }
  return std::make_unique<DiskFile>(std::move(stream));
}

std::unique_ptr<OutputFile> DiskFiles::CreateTruncate(std::u16string_view path, std::uint32_t& lastError) {
  // errno is cleared so a value left by an earlier call is not reported; EIO stands in when the
  // stream fails without setting it.
  errno = 0;
  std::ofstream stream(std::filesystem::path(std::u16string(path)), std::ios::binary | std::ios::trunc);
  if (!stream) {
    lastError = static_cast<std::uint32_t>(errno != 0 ? errno : EIO);
    return nullptr;
  }
  return std::make_unique<DiskFile>(std::move(stream));
}

bool DiskFiles::OpenExistingForWrite(std::u16string_view path) {
  // in|out opens for writing without creating or emptying the file.
  std::fstream stream(std::filesystem::path(std::u16string(path)), std::ios::binary | std::ios::in | std::ios::out);
  return static_cast<bool>(stream);
}

bool DiskFiles::FileExists(std::u16string_view path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(std::u16string(path)), ec);
}

bool DiskFiles::DirectoryExists(std::u16string_view path) {
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(WithoutTrailingSeparators(path)), ec);
}

DirectoryResult DiskFiles::CreateDirectory(std::u16string_view path) {
  std::filesystem::path p(WithoutTrailingSeparators(path));
  std::error_code ec;
  // create_directory answers false with no error when the directory already exists, so existence
  // is checked next, then the parent, and anything else is Failed.
  if (std::filesystem::create_directory(p, ec)) return DirectoryResult::Created;
  if (std::filesystem::exists(p, ec)) return DirectoryResult::AlreadyExists;
  std::error_code parent;
  if (p.has_parent_path() && !std::filesystem::exists(p.parent_path(), parent)) return DirectoryResult::PathNotFound;
  return DirectoryResult::Failed;
}

void SystemClock::Sleep(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::tm SystemClock::LocalTime() {
  std::time_t now = std::time(nullptr);
  // localtime returns shared static storage, so the result is copied at once; a null result gives
  // an all-zero tm.
  std::tm* t = std::localtime(&now);
  return t ? *t : std::tm{};
}

}  // namespace vellicor::platform::sim
