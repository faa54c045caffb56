// Files that are damaged, hostile or no workbook at all: each is refused with a clear error
// naming the file, in bounded memory, and the file stays as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "spreadsheet/xlsx/XlsxReader.h"
#include "xlsx/PackageFixture.h"

namespace vellicor::xlsx {
namespace {

using testing::Package;
using testing::TempFile;
using testing::ZipItem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Writes the bytes to a temporary file with the given name, loads it under the given limits and
// returns the LoadError message, or "no error" when loading succeeds, so each case can be checked
// as text; exceptions of any other type are not caught and fail the test.
std::string ErrorOf(const std::string& bytes, const Limits& limits = {}, const std::string& name = "book.xlsx") {
  TempFile file(name, bytes);
  try {
    LoadWorkbook(file.Path(), limits);
  } catch (const LoadError& e) {
    return e.what();
  }
  return "no error";
}

// The package's parts as zip items, with one part replaced.
std::vector<ZipItem> ItemsWith(ZipItem replacement) {
  Package p;
  std::vector<ZipItem> items;
  for (const auto& [name, data] : p.parts)
    if (name != replacement.name) items.push_back({name, data});
  items.push_back(std::move(replacement));
  return items;
}

const std::string kSheet = "xl/worksheets/sheet1.xml";

// At about 64 MiB from about 64 KiB the ratio is near 1024:1, above the 500:1 that the default
// Limits must enforce for the first message to appear.
TEST(HostileInput, ZipBombIsStoppedByTheCompressionRatio) {
  // 64 MiB of zeros deflate to about 64 KiB. Told as it is, the size is refused before anything
  // is inflated; a bomb that claims to be small is stopped at the first byte beyond its claim.
  struct Case {
    std::uint32_t declared;
    const char* message;
  };
  const Case cases[] = {
      {64u << 20, "compression ratio exceeds 500:1 (zip bomb?)"},
      {100, "the entry inflates to more than its declared size of 100 bytes (zip bomb?)"},
  };
  // Deflated once outside the loop; both cases share the same compressed stream and differ only in
  // the size they declare.
  const std::string zeros = testing::DeflateZeros(64ull << 20);
  for (const Case& c : cases) {
    // The data stays empty because the compressed bytes and the declared size are set directly, so
    // the entry need not agree with its data.
    ZipItem bomb{kSheet, ""};
    bomb.compressed = zeros;
    bomb.declaredSize = c.declared;
    std::string error = ErrorOf(testing::MakeZip(ItemsWith(bomb)));
    // The prefix proves that the message names the file first and then the part.
    EXPECT_THAT(error, StartsWith("book.xlsx: xl/worksheets/sheet1.xml: "));
    EXPECT_THAT(error, HasSubstr(c.message));
  }
}

TEST(HostileInput, ZipBombIsStoppedByThePartAndTotalSizes) {
  ZipItem bomb{kSheet, ""};
  bomb.compressed = testing::DeflateZeros(12ull << 20);
  bomb.declaredSize = 12u << 20;
  Limits limits;
  // A ratio limit of 2^30:1 cannot be reached here, so only the size limits can refuse the 12 MiB
  // part.
  limits.maxCompressionRatio = 1u << 30;
  limits.maxPartBytes = 8ull << 20;
  EXPECT_THAT(ErrorOf(testing::MakeZip(ItemsWith(bomb)), limits),
              HasSubstr("xl/worksheets/sheet1.xml: uncompressed size exceeds the per-part limit of 8 MiB"));

  // With the part limit at 16 MiB the sheet passes on its own, but its 12 MiB alone already
  // exceeds the 10 MiB total.
  limits.maxPartBytes = 16ull << 20;
  limits.maxTotalBytes = 10ull << 20;
  EXPECT_THAT(ErrorOf(testing::MakeZip(ItemsWith(bomb)), limits),
              HasSubstr("uncompressed size of the workbook exceeds the limit of 10 MiB"));
}

TEST(HostileInput, EntityBombIsRefusedBeforeAnyExpansion) {
  std::string lol =
      R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">)"
      R"(<!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">]>)"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&lol3;</t></is></c></row></sheetData></worksheet>)";
  EXPECT_EQ(ErrorOf(testing::MakeZip(ItemsWith({kSheet, lol}))),
            "book.xlsx: xl/worksheets/sheet1.xml: malformed XML at line 1: document type declarations (DTD) are not allowed");
}

TEST(HostileInput, DamagedArchives) {
  const std::string good = Package().Zip();
  struct Case {
    std::string name;
    std::string bytes;
    const char* message;
  };
  // 2000 spaces make the deflated stream long enough that cutting it in half drops real data.
  std::string compressed = testing::Deflate(Package::Worksheet(std::string(2000, ' ')));
  ZipItem cut{kSheet, Package::Worksheet(std::string(2000, ' '))};
  // The entry keeps its full data but carries only the first half of the compressed stream.
  cut.compressed = compressed.substr(0, compressed.size() / 2);
  ZipItem encrypted{kSheet, Package::Worksheet("")};
  // Flag value 1 is what the reader reports as an encrypted entry, as the expected message shows.
  encrypted.flags = 1;
  ZipItem badCrc{kSheet, Package::Worksheet("")};
  badCrc.declaredCrc = 12345;
  ZipItem badSize{kSheet, Package::Worksheet("")};
  // Declaring one byte more than the data gives the "differs" message; declaring one byte less,
  // below, is caught while inflating as running past the declared size.
  badSize.declaredSize = static_cast<std::uint32_t>(badSize.data.size() + 1);
  ZipItem longer{kSheet, Package::Worksheet("")};
  longer.declaredSize = static_cast<std::uint32_t>(longer.data.size() - 1);
  ZipItem bzip2{kSheet, Package::Worksheet("")};
  bzip2.method = 12;
  std::vector<ZipItem> duplicate = ItemsWith({kSheet, Package::Worksheet("")});
  // The second entry differs from the first only in letter case, yet it must count as a duplicate.
  duplicate.push_back({"XL/Worksheets/Sheet1.xml", Package::Worksheet("")});
  // Eight header bytes followed by 600 zero bytes, with no zip structure in them.
  const std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(600, '\0'));

  // The "end record cut" case removes only the last five bytes, which is enough to lose the end
  // record, so it is reported like the half file.
  const Case cases[] = {
      {"truncated in half", good.substr(0, good.size() / 2), "book.xlsx: the file is truncated or damaged: the zip central directory is missing"},
      {"end record cut", good.substr(0, good.size() - 5), "the zip central directory is missing"},
      {"not a zip", "This is plain text, not a workbook.", "book.xlsx: not a zip archive"},
      {"empty", "", "book.xlsx: the file is empty"},
      {"compound file", compound, "book.xlsx: the workbook is encrypted (password-protected) or in the old binary .xls format"},
      {"entry cut", testing::MakeZip(ItemsWith(cut)), "book.xlsx: xl/worksheets/sheet1.xml: the compressed data is cut off"},
      {"encrypted entry", testing::MakeZip(ItemsWith(encrypted)), "book.xlsx: xl/worksheets/sheet1.xml: the entry is encrypted"},
      {"crc", testing::MakeZip(ItemsWith(badCrc)), "xl/worksheets/sheet1.xml: CRC mismatch"},
      {"size", testing::MakeZip(ItemsWith(badSize)), "xl/worksheets/sheet1.xml: the uncompressed size differs from the one declared"},
      {"longer than declared", testing::MakeZip(ItemsWith(longer)), "xl/worksheets/sheet1.xml: the entry inflates to more than its declared size"},
      {"method", testing::MakeZip(ItemsWith(bzip2)), "unsupported compression method 12"},
      {"duplicate", testing::MakeZip(duplicate), "duplicate entry in the archive"},
  };
  // The case name is streamed into the failure message so that a failing row can be told apart.
  for (const auto& c : cases) EXPECT_THAT(ErrorOf(c.bytes), HasSubstr(c.message)) << c.name;
}

// Both loads must read 42 from A1: first from the archive that Zip(true) produces, then from one
// in which every entry is stored without deflating.
TEST(HostileInput, Zip64RecordsAndStoredEntriesAreRead) {
  Package p;
  p.parts[kSheet] = Package::Worksheet(R"(<row r="1"><c r="A1"><v>42</v></c></row>)");
  TempFile zip64("book.xlsx", p.Zip(true));
  EXPECT_EQ(LoadWorkbook(zip64.Path())->SheetAt(0).Find(1, 1)->value.number, 42);

  std::vector<ZipItem> stored;
  for (const auto& [name, data] : p.parts) {
    // Builds a ZipItem from the name and data; clearing deflate stores the entry as it is.
    stored.emplace_back(name, data);
    stored.back().deflate = false;
  }
  TempFile plain("book.xlsx", testing::MakeZip(stored));
  EXPECT_EQ(LoadWorkbook(plain.Path())->SheetAt(0).Find(1, 1)->value.number, 42);
}

TEST(HostileInput, ZipWithoutPackageParts) {
  // The archive is a valid zip, so the refusal comes from the missing content types part.
  EXPECT_EQ(ErrorOf(testing::MakeZip({ZipItem{"readme.txt", "hello"}})),
            "book.xlsx: [Content_Types].xml: the part is missing: the zip archive is no Office Open XML package");
}

TEST(HostileInput, CentralDirectoryPointingOutsideTheFile) {
  std::string zip = Package().Zip();
  // The end record's directory offset (bytes 16..19 of the last 22) now points past the end.
  std::size_t field = zip.size() - 22 + 16;
  // Setting the high byte of the little-endian offset to 0x7F makes it at least 0x7F000000, far
  // past the end of this small file.
  zip[field + 3] = '\x7F';
  EXPECT_THAT(ErrorOf(zip), HasSubstr("the central directory lies outside the file"));
}

TEST(HostileInput, MissingFileAndTheFileIsNeverWritten) {
  // An empty file named "x" shows that the message uses the name it was given.
  EXPECT_THAT(ErrorOf("", {}, "x"), HasSubstr("x: the file is empty"));
  try {
    // The expected message names only the file, not the folder that does not exist.
    LoadWorkbook("/nonexistent-folder/nothing.xlsx");
    FAIL() << "no error";
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(), "nothing.xlsx: cannot open the file");
  }

  Package p;
  // A worksheet cut off after its opening name makes the load fail after the file has been opened
  // and read.
  p.parts[kSheet] = "<worksheet";
  const std::string bytes = p.Zip();
  TempFile file("book.xlsx", bytes);
  // The write time is taken before loading and compared afterwards, together with the bytes, to
  // show that the failed load left the file untouched.
  auto before = std::filesystem::last_write_time(file.Path());
  EXPECT_THROW(LoadWorkbook(file.Path()), LoadError);
  std::ifstream in(file.Path(), std::ios::binary);
  std::stringstream after;
  after << in.rdbuf();
  EXPECT_EQ(after.str(), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(file.Path()), before);
}

}  // namespace
}  // namespace vellicor::xlsx
