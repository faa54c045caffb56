#include "platform/sim/SimFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/text/Utf16.h"

namespace vellicor::platform::sim {

namespace {

class MemoryFile final : public OutputFile {
 public:
  MemoryFile(MemoryFiles& owner, std::u16string path) : owner_(owner), path_(std::move(path)) {}
  bool Write(const void* data, std::size_t size) override {
    if (owner_.failWrites) return false;
    auto* p = static_cast<const unsigned char*>(data);
    auto& bytes = owner_.contents[path_];
    bytes.insert(bytes.end(), p, p + size);
    return true;
  }
  bool Flush() override { return !owner_.failWrites; }

 private:
  MemoryFiles& owner_;
  std::u16string path_;
};

class DiskFile final : public OutputFile {
 public:
  explicit DiskFile(std::ofstream stream) : stream_(std::move(stream)) {}
  bool Write(const void* data, std::size_t size) override {
    stream_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(stream_);
  }
  bool Flush() override { return static_cast<bool>(stream_.flush()); }

 private:
  std::ofstream stream_;
};

}  // namespace

std::unique_ptr<OutputFile> MemoryFiles::CreateExclusive(std::u16string_view path, std::u16string& error) {
  std::u16string p(path);
  if (refused.count(p)) {
    error = u"access denied";
    return nullptr;
  }
  contents[p].clear();
  return std::make_unique<MemoryFile>(*this, p);
}

std::unique_ptr<OutputFile> DiskFiles::CreateExclusive(std::u16string_view path, std::u16string& error) {
  std::ofstream stream(std::filesystem::path(std::u16string(path)), std::ios::binary | std::ios::trunc);
  if (!stream) {
    error = text::FromUtf8(std::strerror(errno));
    return nullptr;
  }
  return std::make_unique<DiskFile>(std::move(stream));
}

std::tm SystemClock::LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm* t = std::localtime(&now);
  return t ? *t : std::tm{};
}

}  // namespace vellicor::platform::sim
