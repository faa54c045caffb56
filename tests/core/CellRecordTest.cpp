#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "addin/text/Utf16.h"
#include "import/CellRecord.h"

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

TEST(CellRecord, FieldsLieAtTheirOffsets) {
  CellRecord r;
  r.Reset();
  r.left = 1.5;
  r.fontSize = 10.5;
  r.horzAlign = -4152;
  r.fillColor = 0x0000FF;
  r.bold = 1;
  r.subscript = 1;
  r.edgeBottom = {1, 4, 0xFF, 1, {}};
  r.diagUp = {-4115, 2, 0x00FF00};
  text::CopyToField(r.address, 32, u"$C$7");
  text::CopyToField(r.numberFormat, 128, u"0.00");
  EXPECT_EQ(At<double>(r, 8), 1.5);
  EXPECT_EQ(At<double>(r, 56), 10.5);
  EXPECT_EQ(At<std::int32_t>(r, 72), -4152);
  EXPECT_EQ(At<std::int32_t>(r, 80), 0xFF);
  EXPECT_EQ(At<std::uint8_t>(r, 105), 1);
  EXPECT_EQ(At<std::uint8_t>(r, 109), 1);
  EXPECT_EQ(At<std::int32_t>(r, 160), 1);
  EXPECT_EQ(At<std::int32_t>(r, 164), 4);
  EXPECT_EQ(At<std::int32_t>(r, 168), 0xFF);
  EXPECT_EQ(At<std::uint8_t>(r, 172), 1);
  EXPECT_EQ(At<std::int32_t>(r, 188), -4115);
  EXPECT_EQ(At<std::int32_t>(r, 196), 0x00FF00);
  EXPECT_EQ(At<char16_t>(r, 200), u'$');
  EXPECT_EQ(At<char16_t>(r, 206), u'7');
  EXPECT_EQ(At<char16_t>(r, 208), 0);
  EXPECT_EQ(At<char16_t>(r, 13064), u'0');
  EXPECT_EQ(At<char16_t>(r, 13070), u'0');
}

TEST(CellRecord, FieldTableCoversTheRecordInOrder) {
  std::size_t end = 0;
  for (const auto& f : CellRecordFields()) {
    EXPECT_GE(f.offset, end) << f.name;
    end = f.offset;
  }
  EXPECT_EQ(CellRecordFields().back().offset, 13064u);
  EXPECT_EQ(CellRecordFields().size(), 39u);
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
