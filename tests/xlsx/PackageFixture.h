// Workbook files made by the tests themselves: a zip writer (zlib deflate) that can also break
// the archive on purpose, and a minimal workbook package whose parts a test replaces.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vellicor::xlsx::testing {

struct ZipItem {
  ZipItem(std::string n, std::string d) : name(std::move(n)), data(std::move(d)) {}
  std::string name;
  std::string data;
  bool deflate = true;
  std::uint16_t flags = 0;                      // 1: the encrypted flag
  std::optional<std::uint32_t> declaredSize;    // a lie about the uncompressed size
  std::optional<std::uint32_t> declaredCrc;     // a lie about the CRC
  std::optional<std::uint16_t> method;          // another compression method
  std::optional<std::string> compressed;        // ready deflated bytes (data is then unused)
};

// Raw deflate of `size` zero bytes, made in pieces: a zip bomb's payload.
std::string DeflateZeros(std::uint64_t size);
// The CRC-32 of `size` zero bytes, as a zip entry of them declares it.
std::uint32_t Crc32OfZeros(std::uint64_t size);
// Raw deflate of the text.
std::string Deflate(const std::string& data);

// The bytes of a zip archive holding the items in order; with `zip64`, sizes and offsets are
// written in ZIP64 records (as streaming writers do even for small files).
std::string MakeZip(const std::vector<ZipItem>& items, bool zip64 = false);

// A minimal workbook: one sheet "Sheet1" (or the sheets named in `workbook`), styles, no
// shared strings. Parts can be replaced or removed (empty text) before Zip().
struct Package {
  Package();
  std::map<std::string, std::string> parts;
  std::string Zip(bool zip64 = false) const;

  // The parts' usual content, for building variants.
  static std::string Worksheet(const std::string& sheetData, const std::string& before = "", const std::string& after = "");
  static std::string Styles(const std::string& inner);
};

// A file in a fresh folder under the system's temporary folder, removed with the object.
class TempFile {
 public:
  TempFile(const std::string& name, const std::string& bytes);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& Path() const { return path_; }
  std::string Folder() const;

 private:
  std::string folder_, path_;
};

}  // namespace vellicor::xlsx::testing
