// The zip container: central directory, local headers, stored and deflated entries, ZIP64.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "spreadsheet/xlsx/ZipArchive.h"

using namespace vellicor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFile scratch(".zip");
  const std::string& path = scratch.Write(data, size);
  xlsx::ZipLimits limits;
  limits.maxEntries = 1000;
  limits.maxEntryBytes = 4u << 20;
  limits.maxTotalBytes = 16u << 20;
  limits.ratioGraceBytes = 64u << 10;
  try {
    xlsx::ZipArchive zip(path, limits);
    VELLICOR_FUZZ_CHECK(zip.Entries().size() <= limits.maxEntries);
    std::uint64_t total = 0;
    for (const xlsx::ZipEntry& entry : zip.Entries()) {
      VELLICOR_FUZZ_CHECK(zip.Find(entry.name) != nullptr);
      try {
        std::string bytes = zip.Read(entry);
        // An entry is handed out only whole: as declared and within the limits.
        VELLICOR_FUZZ_CHECK(bytes.size() == entry.uncompressedSize);
        VELLICOR_FUZZ_CHECK(bytes.size() <= limits.maxEntryBytes);
        total += bytes.size();
        VELLICOR_FUZZ_CHECK(total <= limits.maxTotalBytes);
      } catch (const xlsx::ZipError&) {
      }
    }
  } catch (const xlsx::ZipError&) {
  }
  return 0;
}
