/*
 * Reads a whole file into a byte vector, either from the in-memory files or, with `disk` set, from
 * the real file system. Both paths report failure through `lastError` and an empty optional.
 */
#include "platform/sim/SimFileReader.h"

#include <fstream>

#include "base/text/Utf16.h"

namespace vellicor::platform::sim {

namespace {
constexpr std::uint32_t kFileNotFound = 2;
constexpr std::uint32_t kNotEnoughMemory = 8;
}  // namespace

std::optional<std::vector<std::uint8_t>> SimFileReader::ReadAll(std::u16string_view path, std::size_t limit,
                                                                std::uint32_t& lastError) {
  if (!disk) {
    auto it = files_->contents.find(std::u16string(path));
    if (it == files_->contents.end()) {
      lastError = kFileNotFound;
      return std::nullopt;
    }
    // A file of exactly `limit` bytes is still returned; only a larger one fails.
    if (it->second.size() > limit) {
      lastError = kNotEnoughMemory;
      return std::nullopt;
    }
    return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
  }
  std::ifstream in(text::ToUtf8(path), std::ios::binary);
  if (!in) {
    lastError = kFileNotFound;
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  char buffer[4096];
  // At end of file `read` fails, but `gcount` still holds the bytes of the last partial chunk, so
  // they are kept. With a limit of 5000 and a 6000-byte file, the first 4096 bytes are taken and
  // the next 1904 would make 6000, so the read fails.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    if (bytes.size() + static_cast<std::size_t>(in.gcount()) > limit) {
      lastError = kNotEnoughMemory;
      return std::nullopt;
    }
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
  }
  return bytes;
}

}  // namespace vellicor::platform::sim
