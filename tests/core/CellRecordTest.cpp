#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/Utf16.h"
#include "import/CellRecord.h"
#include "tests/core/FullCellRecord.h"

namespace vellicor {
namespace {

template <typename T>
T At(const CellRecord& r, std::size_t offset) {
  T v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&r) + offset, sizeof v);
  return v;
}

TEST(CellRecord, ResetLeavesOnlySizeAndUnderline) {
  CellRecord r;
  std::memset(&r, 0xAB, sizeof r);
  r.Reset();
  auto* bytes = reinterpret_cast<const unsigned char*>(&r);
  for (std::size_t i = 0; i < sizeof r; ++i) {
    if (i < 4 || (i >= 96 && i < 100)) continue;
    ASSERT_EQ(bytes[i], 0) << "byte " << i;
  }
  // 13320 and -4142, little-endian.
  EXPECT_EQ(std::memcmp(bytes, "\x08\x34\x00\x00", 4), 0);
  EXPECT_EQ(std::memcmp(bytes + 96, "\xD2\xEF\xFF\xFF", 4), 0);
}

// The wire image of a record with every field set: the bytes at each field's offset, written out
// by hand (little-endian), everything else zero.
TEST(CellRecord, FullRecordMatchesItsByteImage) {
  struct Run {
    std::size_t offset;
    const char* hex;  // trailing zero bytes left out
  };
  static const Run kImage[] = {
    {0, "0834"},  // cbSize
    {8, "9a9999999999b93f"},  // left
    {16, "0000000000000080"},  // top
    {24, "0000000000004840"},  // width
    {32, "0000000000802f40"},  // height
    {40, "50efe2d6e41a4b44"},  // mergeWidth
    {48, "01"},  // mergeHeight
    {56, "000000000000f87f"},  // fontSize
    {64, "b5efffff"},  // orientation
    {68, "03"},  // indentLevel
    {72, "c8efffff"},  // horzAlign
    {76, "f4efffff"},  // vertAlign
    {80, "ccddee"},  // fillColor
    {84, "f7efffff"},  // fillColorIndex
    {88, "11"},  // fillPattern
    {92, "563412"},  // patternColor
    {96, "e9efffff"},  // underline
    {100, "efcdab"},  // fontColor
    {104, "01"},  // wrapText
    {105, "02"},  // bold
    {106, "03"},  // italic
    {107, "04"},  // strikethrough
    {108, "05"},  // superscript
    {109, "06"},  // subscript
    {112, "0100000002000000ff00000001"},  // edgeLeft
    {128, "edefffff0400000000ff000007"},  // edgeTop
    {144, "04000000d6efffff0000ff0008"},  // edgeRight
    {160, "e9efffff010000000000008009"},  // edgeBottom
    {176, "0d00000002000000ffff"},  // diagDown
    {188, "d2effffff7efffffffffff7f"},  // diagUp
    {200, "24004300240037"},  // address
    {264, "24004300240037003a0024004500240038"},  // mergeAddress
    {392, "54006f00740061006c"},  // text
    {8584, "3d00410031"},  // formula
    {10120, "61003a0062"},  // fontRuns
    {12168, "430061006c0069006200720069"},  // fontName
    {12680, "44006100740061"},  // rangeText
    {12808, "44006f006e006e00e900650073"},  // sheetName
    {13064, "30002e0030"},  // numberFormat
  };
  std::vector<unsigned char> expected(CellRecord::kSize, 0);
  for (const Run& run : kImage) {
    std::string_view hex = run.hex;
    for (std::size_t i = 0; i < hex.size(); i += 2)
      expected[run.offset + i / 2] = static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  const CellRecord r = testing::FullCellRecord();
  auto bytes = r.Bytes();
  ASSERT_EQ(bytes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(static_cast<unsigned>(bytes[i]), expected[i]) << "byte " << i;
}

struct EscapeCase {
  std::u16string input;
  std::u16string expected;  // what the field holds
  std::size_t escapedLength;
};

class Escaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, WritesEscapedTextWithinTheField) {
  const auto& c = GetParam();
  CellRecord r;
  r.Reset();
  std::size_t n = EscapeRecordText(c.input, r.text, std::size(r.text));
  EXPECT_EQ(n, c.escapedLength);
  std::u16string stored(r.text, text::FieldLength(r.text, std::size(r.text)));
  EXPECT_EQ(stored, c.expected);
  EXPECT_EQ(r.text[std::size(r.text) - 1], 0);                  // terminator kept
  EXPECT_EQ(At<char16_t>(r, offsetof(CellRecord, formula)), 0);  // nothing past the field
}

std::string EscapeCaseName(const ::testing::TestParamInfo<EscapeCase>& info) {
  static const char* const kNames[] = {"Braces", "Plain", "CutAtCapacity", "EscapeNotSplit", "SurrogateNotSplit"};
  return kNames[info.index];
}

std::u16string Repeat(std::u16string_view s, std::size_t n) {
  std::u16string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Escaping,
    ::testing::Values(
        EscapeCase{u"a{b}\\c", u"a\\{b\\}\\\\c", 9},
        EscapeCase{u"plain", u"plain", 5},
        // 4095 units fit; the 4096th is cut.
        EscapeCase{Repeat(u"x", 4100), Repeat(u"x", 4095), 4100},
        // An escape that would straddle the end is dropped whole, and nothing after it is written.
        EscapeCase{Repeat(u"x", 4094) + u"{yy", Repeat(u"x", 4094), 4098},
        // A surrogate pair is not split.
        EscapeCase{Repeat(u"x", 4094) + u"\U0001F600", Repeat(u"x", 4094), 4096}),
    EscapeCaseName);

}  // namespace
}  // namespace vellicor
