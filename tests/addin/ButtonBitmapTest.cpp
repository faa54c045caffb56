// The button picture: a valid 32 x 32, 32-bit bitmap file of 4150 bytes, the same bytes as the
// file the resource compiler takes; and the picture loader's refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/text/Utf16.h"
#include "platform/sim/SimPicture.h"
#include "resources/ButtonBitmap.h"

namespace vellicor {
namespace {

// Builds the value from the highest byte (at+3) down, shifting eight bits each step, so the stored
// bytes 36 10 00 00 give 0x1036 = 4150; there is no bounds check, so at+3 must lie inside b.
std::uint32_t Le32(std::span<const std::byte> b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | std::to_integer<std::uint32_t>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

TEST(ButtonBitmap, HeadersOfA32By32TrueColourBitmap) {
  auto b = resources::ButtonBitmap();
  // 4150 = 14-byte file header + 40-byte info header + 32 * 32 pixels * 4 bytes (4096).
  ASSERT_EQ(b.size(), 4150u);
  EXPECT_EQ(b[0], std::byte('B'));
  EXPECT_EQ(b[1], std::byte('M'));
  EXPECT_EQ(Le32(b, 2), 4150u);   // bfSize
  EXPECT_EQ(Le32(b, 6), 0u);      // reserved
  EXPECT_EQ(Le32(b, 10), 54u);    // bfOffBits: right after the two headers
  EXPECT_EQ(Le32(b, 14), 40u);    // BITMAPINFOHEADER
  // Width at 18 and height at 22 are both 32.
  EXPECT_EQ(Le32(b, 18), 32u);
  EXPECT_EQ(Le32(b, 22), 32u);
  // Plane count and bit count are adjacent 16-bit fields, so one 32-bit read holds the planes in
  // the low half and the bits in the high half.
  EXPECT_EQ(Le32(b, 26), 1u | 32u << 16);  // one plane, 32 bits per pixel
  EXPECT_EQ(Le32(b, 30), 0u);     // BI_RGB
  EXPECT_EQ(Le32(b, 34), 4096u);

  std::u16string error;
  auto info = platform::sim::ReadBitmapFile(b, error);
  ASSERT_TRUE(info.has_value()) << text::ToUtf8(error);
  // 32 pixels * 4 bytes = 128, already a multiple of four, so rows need no padding.
  EXPECT_EQ(info->rowStride, 128u);
  // Transparent corner, opaque picture.
  EXPECT_EQ(b[54 + 3], std::byte{0});
  // The centre pixel (row 16, column 16) starts at 54 + 528 * 4 = 2166; offset +3 is the fourth
  // byte of a pixel, zero at the first pixel and 0xFF here.
  EXPECT_EQ(b[54 + (16 * 32 + 16) * 4 + 3], std::byte{0xFF});
}

TEST(ButtonBitmap, ResourceFileHoldsTheSameBytes) {
#ifdef _WIN32
  // On Windows the file is compared by the native build, not by this test.
  GTEST_SKIP() << "the source tree is read by the native build";
#else
  // The path is built by string-literal concatenation, so VELLICOR_SOURCE_DIR must be a string
  // literal.
  std::ifstream file(VELLICOR_SOURCE_DIR "/resources/VellicorButton.bmp", std::ios::binary);
  ASSERT_TRUE(file) << "resources/VellicorButton.bmp is missing";
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto expected = resources::ButtonBitmap();
  ASSERT_EQ(bytes.size(), expected.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(static_cast<unsigned char>(bytes[i]), std::to_integer<unsigned char>(expected[i])) << "byte " << i;
#endif
}

TEST(PictureLoader, RefusesWhatIsNoReadableBitmap) {
  auto good = resources::ButtonBitmap();
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;  // little-endian 32-bit value written at `at`
    std::u16string error;
  };
  // Each case overwrites one field of an otherwise valid file, so the error text shows which check
  // refused it; 4100 + 4096 pixel bytes pass the 4150 available, and 20 falls inside the 54 header
  // bytes.
  const Case cases[] = {
      {"signature", 0, 0x4D41, u"no bitmap file signature"},
      {"header size", 14, 12, u"unknown bitmap header size"},
      {"width", 18, 0, u"bad bitmap size"},
      {"huge height", 22, 0x80000000u, u"bad bitmap size"},
      {"planes and bits", 26, 2 | 32u << 16, u"bad plane count"},
      {"bit count", 26, 1 | 7u << 16, u"bad bit count"},
      {"compression", 30, 4, u"compressed bitmaps are not read"},
      {"pixel offset", 10, 4100, u"pixels beyond the data"},
      {"offset in the header", 10, 20, u"pixels overlap the headers"},
  };
  for (const auto& c : cases) {
    std::vector<std::byte> bytes(good.begin(), good.end());
    // Writes the value little-endian, the inverse of Le32.
    for (int i = 0; i < 4; ++i) bytes[c.at + static_cast<std::size_t>(i)] = std::byte((c.value >> (8 * i)) & 0xFF);
    std::u16string error;
    EXPECT_FALSE(platform::sim::ReadBitmapFile(bytes, error).has_value()) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  std::u16string error;
  // One byte short: the pixels need 54 + 4096 = 4150 bytes but only 4149 are there.
  std::vector<std::byte> cut(good.begin(), good.end() - 1);
  EXPECT_FALSE(platform::sim::ReadBitmapFile(cut, error).has_value());
  EXPECT_EQ(error, u"pixels beyond the data");
  // 20 bytes cannot hold even the two headers; only the refusal is checked, not the error text.
  EXPECT_FALSE(platform::sim::ReadBitmapFile(std::span<const std::byte>(good.data(), 20), error).has_value());
}

}  // namespace
}  // namespace vellicor
