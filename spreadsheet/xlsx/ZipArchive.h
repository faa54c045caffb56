// The zip container of a workbook package: central directory, stored and deflated entries.
//
// Only the central directory is trusted for where entries are. An entry's declared size is held
// to the limits before anything is allocated, inflating stops at the first byte beyond it, and
// every entry is checked against its CRC and declared size once inflated. Encrypted entries, split archives and
// compression methods other than stored and deflate are refused. ZIP64 records are read.
#pragma once

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vellicor::xlsx {

// A damaged, hostile or unsupported archive. The message names the entry where it applies.
class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ZipLimits {
  std::uint64_t maxEntries = 100000;
  std::uint64_t maxEntryBytes = 256ull << 20;   // uncompressed bytes of one entry
  std::uint64_t maxTotalBytes = 1ull << 30;     // uncompressed bytes of all entries read
  std::uint64_t maxRatio = 500;                 // uncompressed / compressed bytes of an entry ...
  std::uint64_t ratioGraceBytes = 4ull << 20;   // ... of an entry larger than this
};

struct ZipEntry {
  std::string name;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;  // as declared; checked after reading
  std::uint64_t localHeaderOffset = 0;
  std::uint32_t crc32 = 0;
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
};

class ZipArchive {
 public:
  // Opens the file and reads its central directory.
  ZipArchive(const std::string& path, const ZipLimits& limits);

  const std::vector<ZipEntry>& Entries() const { return entries_; }
  // The entry of that name (ASCII letters compared without case, as part names are), or null.
  const ZipEntry* Find(std::string_view name) const;
  // The entry's uncompressed bytes.
  std::string Read(const ZipEntry& entry);

  // What a file that is no zip archive starts with, for a clearer message; empty if unknown.
  static std::string_view DescribeForeignSignature(std::string_view head);

 private:
  void ReadAt(std::uint64_t offset, void* out, std::size_t size);
  void ReadCentralDirectory();

  std::ifstream file_;
  std::uint64_t fileSize_ = 0;
  std::uint64_t directoryOffset_ = 0;  // where entry data must end
  ZipLimits limits_;
  std::uint64_t totalRead_ = 0;
  std::vector<ZipEntry> entries_;
  std::unordered_map<std::string, std::size_t> byName_;  // folded name -> entry
};

}  // namespace vellicor::xlsx
