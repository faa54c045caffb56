// What the fuzz targets share: a check that stops the run on a broken invariant (libFuzzer then
// keeps the input), the input as UTF-16 text, and a scratch file for readers that take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace vellicor::fuzz {

// Not assert(): it must hold in optimised builds too.
#define VELLICOR_FUZZ_CHECK(condition)                                                             \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);     \
      std::abort();                                                                                \
    }                                                                                              \
  } while (0)

// The bytes as UTF-16LE code units (an odd last byte is dropped).
inline std::u16string Utf16Of(const std::uint8_t* data, std::size_t size) {
  std::u16string out(size / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return out;
}

// One file per process, rewritten for every input: the workbook readers open files by path.
// /dev/shm keeps the writes off the disk where there is one.
class ScratchFile {
 public:
  explicit ScratchFile(std::string_view extension) {
    std::filesystem::path folder = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path();
    path_ = (folder / ("vellicor-fuzz-" + std::to_string(::getpid()) + std::string(extension))).string();
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& Write(const void* data, std::size_t size) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
      std::fprintf(stderr, "cannot write the scratch file %s\n", path_.c_str());
      std::abort();
    }
    return path_;
  }

 private:
  std::string path_;
};

}  // namespace vellicor::fuzz
