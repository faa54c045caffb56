// Files that claim huge sizes (lengths, counts, dimensions, indexes) in a few bytes. Each parser
// must refuse the claim, or keep to what the bytes really hold, before it allocates what the file
// asks for: every case runs in a child whose address space may grow by only a few mebibytes, and
// a control case shows that an honest file of the same kind loads within the same cap.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text/Utf16.h"
#include "memory/AddressSpace.h"
#include "options/OptionArchive.h"
#include "options/OptionsSheet.h"
#include "platform/sim/SimFileReader.h"
#include "platform/sim/SimFiles.h"
#include "platform/sim/posix/RegFileStore.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "xlsx/DrawingFixture.h"
#include "xlsx/PackageFixture.h"

namespace vellicor {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using vellicor::testing::kMiB;
using vellicor::testing::WithinAddressSpace;
using xlsx::testing::Package;
using xlsx::testing::TempFile;
using xlsx::testing::ZipItem;

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
const std::string kSheet = "xl/worksheets/sheet1.xml";

#define SKIP_WITHOUT_CAP()                                                                      \
  if (!vellicor::testing::AddressSpaceCapWorks()) GTEST_SKIP() << "the sanitizers' address space cannot be capped"

// What loading the workbook gives under the cap: the error, or "loaded" and the first cell.
std::string LoadCapped(const std::string& bytes, std::size_t headroom) {
  TempFile file("book.xlsx", bytes);  // written before the cap
  return WithinAddressSpace(headroom, [&] {
    try {
      auto wb = xlsx::LoadWorkbook(file.Path());
      const auto* a1 = wb->SheetAt(0).Find(1, 1);
      std::string out = "loaded, A1 " + (a1 ? std::to_string(a1->value.number) : std::string("empty"));
      for (const auto& w : wb->warnings) out += "; " + text::ToUtf8(w);
      return out;
    } catch (const xlsx::LoadError& e) {
      return std::string("refused: ") + e.what();
    }
  });
}

std::vector<ZipItem> ItemsWith(ZipItem replacement) {
  std::vector<ZipItem> items;
  for (const auto& [name, data] : Package().parts)
    if (name != replacement.name) items.emplace_back(name, data);
  items.push_back(std::move(replacement));
  return items;
}

// Overwrites `width` little-endian bytes at `at`.
void Patch(std::string& bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST(ClaimedSizes, ZipEntriesAndDirectoriesThatClaimGigabytes) {
  SKIP_WITHOUT_CAP();
  // A real 2 GiB zip bomb: 2 MiB of deflate that inflates to 2 GiB of zeros, with the true size
  // and CRC in its headers; then the same bytes claiming a small size.
  const std::string zeros = xlsx::testing::DeflateZeros(2 * kGiB);
  ZipItem bomb{kSheet, ""};
  bomb.compressed = zeros;
  bomb.declaredSize = static_cast<std::uint32_t>(2 * kGiB);
  bomb.declaredCrc = xlsx::testing::Crc32OfZeros(2 * kGiB);
  ZipItem liar = bomb;
  liar.declaredSize = 4096;
  // 64 KiB that claim 30 MiB (within the ratio limit) but are no deflate data at all: a reserved
  // block type in the first byte.
  ZipItem garbage{kSheet, ""};
  garbage.compressed = "\x07" + std::string(64 * 1024, '\0');
  garbage.declaredSize = 30u << 20;

  // The end records claim 2^40 entries, or a directory of 4 GiB.
  std::string manyEntries = Package().Zip(true);
  std::size_t record = manyEntries.rfind(std::string("PK\x06\x06", 4));
  ASSERT_NE(record, std::string::npos);
  Patch(manyEntries, record + 24, std::uint64_t{1} << 40, 8);
  Patch(manyEntries, record + 32, std::uint64_t{1} << 40, 8);
  std::string hugeDirectory64 = Package().Zip(true);
  Patch(hugeDirectory64, hugeDirectory64.rfind(std::string("PK\x06\x06", 4)) + 40, std::uint64_t{1} << 60, 8);
  std::string hugeDirectory = Package().Zip();
  Patch(hugeDirectory, hugeDirectory.size() - 22 + 12, 0xFFFFFF00u, 4);

  struct Case {
    const char* what;
    std::string bytes;
    const char* result;
  };
  const Case cases[] = {
      {"control: an honest workbook", Package().Zip(), "loaded, A1 "},
      {"2 GiB bomb", xlsx::testing::MakeZip(ItemsWith(bomb)),
       "refused: book.xlsx: xl/worksheets/sheet1.xml: uncompressed size exceeds the per-part limit of 256 MiB"},
      {"2 GiB bomb claiming 4 KiB", xlsx::testing::MakeZip(ItemsWith(liar)),
       "refused: book.xlsx: xl/worksheets/sheet1.xml: the entry inflates to more than its declared size of 4096 bytes"},
      {"64 KiB claiming 30 MiB", xlsx::testing::MakeZip(ItemsWith(garbage)),
       "refused: book.xlsx: xl/worksheets/sheet1.xml: damaged compressed data (invalid block type)"},
      {"2^40 entries", manyEntries, "entries, more than the limit of 100000"},
      {"2^60-byte ZIP64 directory", hugeDirectory64, "the central directory lies outside the file"},
      {"4 GiB directory", hugeDirectory, "the central directory lies outside the file"},
  };
  for (const Case& c : cases) EXPECT_THAT(LoadCapped(c.bytes, 16 * kMiB), HasSubstr(c.result)) << c.what;
}

TEST(ClaimedSizes, WorkbookPartsThatClaimHugeDimensionsCountsAndIndexes) {
  SKIP_WITHOUT_CAP();
  const std::string cell = R"(<row r="1"><c r="A1"><v>42</v></c></row>)";
  Package wholeSheet;  // 17 billion cells claimed by the dimension
  wholeSheet.parts[kSheet] = Package::Worksheet(cell, R"(<dimension ref="A1:XFD1048576"/>)");
  Package strings;  // four billion shared strings claimed, one given
  strings.parts["xl/sharedStrings.xml"] =
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4294967295" uniqueCount="4294967295"><si><t>x</t></si></sst>)";
  strings.parts[kSheet] = Package::Worksheet(R"(<row r="1"><c r="A1"><v>42</v></c><c r="B1" t="s"><v>0</v></c></row>)");

  // A chart whose one cached point has the last index a chart may have: the million empty
  // points before it would cost tens of mebibytes.
  using xlsx::testing::Absolute;
  using xlsx::testing::Rel;
  xlsx::testing::DrawingBook chart(
      std::string(xlsx::testing::kXdrOpen) +
      Absolute(0, 0, 100, 100,
               R"(<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id="4" name="Far"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm/>)"
               R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart r:id="rId3"/></a:graphicData></a:graphic></xdr:graphicFrame>)") +
      xlsx::testing::kXdrClose);
  chart.DrawingRels(Rel("rId3", "chart", "../charts/chart1.xml"));
  chart.package.parts["xl/charts/chart1.xml"] =
      R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart><c:plotArea><c:lineChart><c:ser>)"
      R"(<c:val><c:numLit><c:ptCount val="1048576"/><c:pt idx="1048575"><c:v>1</c:v></c:pt></c:numLit></c:val>)"
      R"(</c:ser></c:lineChart></c:plotArea></c:chart></c:chartSpace>)";
  // DrawingBook writes the sheet when it loads; here the parts are zipped as Load would.
  chart.package.parts[kSheet] = Package::Worksheet(cell, "", chart.references);
  chart.package.parts["xl/worksheets/_rels/sheet1.xml.rels"] = xlsx::testing::Rels(chart.sheetRels);
  const std::string farChart = chart.package.Zip();

  struct Case {
    const char* what;
    std::string bytes;
    std::vector<const char*> results;
  };
  const Case cases[] = {
      {"dimension A1:XFD1048576", wholeSheet.Zip(), {"loaded, A1 42"}},
      {"4294967295 shared strings", strings.Zip(), {"loaded, A1 42"}},
      {"chart point 1048575", farChart,
       {"loaded, A1 42", "xl/drawings/drawing1.xml: the workbook's drawing objects, their texts and chart values exceed the limit of 1000000"}},
  };
  for (const Case& c : cases) {
    std::string result = LoadCapped(c.bytes, 16 * kMiB);
    for (const char* expected : c.results) EXPECT_THAT(result, HasSubstr(expected)) << c.what;
  }
}

// A sparse file: `size` bytes on the folder's listing, none on the disk.
void MakeSparse(const fs::path& path, std::uint64_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  ::close(fd);
}

class ClaimedSizesOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vellicor-claims-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ClaimedSizesOnDisk, OptionFilesOfAGigabyteOrClaimingOne) {
  SKIP_WITHOUT_CAP();
  // A string whose length says 512 Mi characters (1 GiB) in a file of eleven bytes.
  const std::vector<std::uint8_t> claim = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x20, 'x'};
  EXPECT_EQ(WithinAddressSpace(4 * kMiB, [&] {
              try {
                options::OptionReader(claim).String();
                return std::string("read");
              } catch (const options::OptionFileError& e) {
                return std::string(e.what());
              }
            }),
            "The options file ends inside a string.");

  // A file of 1 GiB is refused once its bytes pass the option files' limit.
  fs::path big = dir_ / "big.opt";
  MakeSparse(big, kGiB);
  platform::sim::MemoryFiles none;
  platform::sim::SimFileReader reader(none);
  reader.disk = true;
  EXPECT_EQ(WithinAddressSpace(16 * kMiB, [&] {
              std::uint32_t lastError = 0;
              auto bytes = reader.ReadAll(text::FromUtf8(big.string()), options::kOptionFileLimit, lastError);
              return bytes ? "read " + std::to_string(bytes->size()) + " bytes" : "refused with " + std::to_string(lastError);
            }),
            "refused with 8");
}

TEST_F(ClaimedSizesOnDisk, ASettingsFileOfAGigabyteIsRefusedAndKept) {
  SKIP_WITHOUT_CAP();
  fs::path path = dir_ / "registry.reg";
  MakeSparse(path, kGiB);
  // The store reads one chunk past the parser's 16 MiB limit and no further.
  EXPECT_THAT(WithinAddressSpace(64 * kMiB, [&] {
                platform::sim::RegFileStore store(path.string());
                auto state = store.Refresh();
                return std::string(state == platform::sim::RegFileStore::FileState::Malformed ? "malformed: " : "other: ") +
                       store.Warning();
              }),
              HasSubstr("malformed: " + path.string() + ": file of "));
  EXPECT_EQ(fs::file_size(path), kGiB);
}

}  // namespace
}  // namespace vellicor
