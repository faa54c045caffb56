/*
 * Tests the geometry helpers and colour resolution: column widths and default widths in points
 * from a maximum digit width in pixels, digit widths and default row heights per font, ApplyTint
 * against Office theme swatches, and ColorContext turning theme, RGB and indexed colours into BGR
 * values and palette indexes. Automatic colours take the BGR passed as the second argument of
 * Resolve.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/HostCodes.h"
#include "spreadsheet/xlsx/Colors.h"
#include "spreadsheet/xlsx/Geometry.h"

namespace vellicor::xlsx {
namespace {

TEST(Geometry, ColumnWidthsInPoints) {
  // Excel stores 8.43 characters of Calibri 11 as 9.140625 (64 px); 0.75 pt per pixel.
  EXPECT_DOUBLE_EQ(ColumnWidthPoints(9.140625, 7), 48);
  // 18.875 characters at 8 px each is exactly 151 px, so 113.25 pt.
  EXPECT_DOUBLE_EQ(ColumnWidthPoints(18.875, 8), 151 * 0.75);  // MS PGothic 11: MDW 8
  EXPECT_DOUBLE_EQ(ColumnWidthPoints(0, 7), 0);
  // Default widths are rounded up to the next multiple of 8 px before 0.75 pt per pixel is
  // applied.
  EXPECT_DOUBLE_EQ(DefaultColumnWidthPoints(8, 7), 48);   // 8*7+5 = 61 -> 64 px
  EXPECT_DOUBLE_EQ(DefaultColumnWidthPoints(8, 8), 54);   // 69 -> 72 px
  EXPECT_DOUBLE_EQ(DefaultColumnWidthPoints(10, 7), 60);  // 75 -> 80 px

  EXPECT_EQ(MaxDigitWidth(u"Calibri", 11), 7);
  EXPECT_EQ(MaxDigitWidth(u"arial", 10), 7);
  EXPECT_EQ(MaxDigitWidth(u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", 11), 8);
  EXPECT_EQ(MaxDigitWidth(u"Arial", 20), 15);             // estimated from the digit advance
  // A font with no known metrics is expected to fall back to a digit width of 8.
  EXPECT_EQ(MaxDigitWidth(u"No Such Font", 11), 8);
  EXPECT_DOUBLE_EQ(DefaultRowHeightPoints(u"Calibri", 11), 15);
  EXPECT_DOUBLE_EQ(DefaultRowHeightPoints(u"Arial", 10), 12.75);
}

// Exact cases must match to the byte; the others may be off by one in each channel. White with
// tint -0.5 gives 808080 and black with +0.5 gives 7F7F7F.
TEST(Colors, TintFollowsExcelSwatches) {
  struct Case {
    std::uint32_t rgb;
    double tint;
    std::uint32_t expected;
    bool exact;  // false: a known mismatch of one step per channel (Excel's rounding of hue
                 // and saturation is not documented)
  };
  // Office theme swatches as Excel's colour picker shows them.
  const Case cases[] = {
      {0xFFFFFF, -0.0499893185216834, 0xF2F2F2, true}, {0xFFFFFF, -0.149998474074526, 0xD9D9D9, true},
      {0xFFFFFF, -0.249977111117893, 0xBFBFBF, true},  {0xFFFFFF, -0.349986266670736, 0xA6A6A6, true},
      {0xFFFFFF, -0.499984740745262, 0x808080, true},  {0x000000, 0.499984740745262, 0x7F7F7F, true},
      {0x000000, 0.349986266670736, 0x595959, true},   {0x000000, 0.0499893185216834, 0x0D0D0D, true},
      {0xEEECE1, -0.249977111117893, 0xC4BD97, true},  {0xEEECE1, -0.749992370372631, 0x4A452A, true},
      {0x4F81BD, 0.399975585192419, 0x95B3D7, true},   {0xC0504D, 0.799981688894314, 0xF2DCDB, true},
      {0x9BBB59, -0.499984740745262, 0x4F6228, true},  {0x1F497D, 0, 0x1F497D, true},
      {0x4F81BD, 0.799981688894314, 0xDBE5F1, false},  {0x4F81BD, -0.249977111117893, 0x366092, false},
      {0x1F497D, -0.499984740745262, 0x0F243E, false}, {0xC0504D, -0.249977111117893, 0x963634, false},
  };
  for (const auto& c : cases) {
    std::uint32_t got = ApplyTint(c.rgb, c.tint);
    if (c.exact) {
      EXPECT_EQ(got, c.expected) << std::hex << c.rgb << " " << c.tint;
    } else {
      // Shifts of 0, 8 and 16 take each 8-bit channel in turn.
      for (int shift : {0, 8, 16})
        EXPECT_LE(std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((c.expected >> shift) & 0xFF)), 1)
            << std::hex << c.rgb << " " << c.tint;
    }
  }
}

TEST(Colors, ResolvesThemeIndexedAndAutomatic) {
  ColorContext colors;
  auto theme = [](int i, double tint = 0) { return FileColor{FileColor::Kind::Theme, 0, i, tint}; };
  // Excel swaps the first pairs of the scheme: theme 0 is lt1 (window), 1 is dk1 (text).
  EXPECT_EQ(colors.Resolve(theme(0), 0).bgr, 0xFFFFFFu);
  EXPECT_EQ(colors.Resolve(theme(1), 0).bgr, 0x000000u);
  // Resolve returns BGR, so the theme's RGB values are converted with RgbToBgr before comparing.
  EXPECT_EQ(colors.Resolve(theme(3), 0).bgr, RgbToBgr(0x1F497D));
  EXPECT_EQ(colors.Resolve(theme(4), 0).bgr, RgbToBgr(0x4F81BD));
  // Pure red is expected as BGR 0x0000FF and palette index 3; indexed colours 10 and 2 are both
  // expected to map to 3 as well.
  ResolvedColor red = colors.Resolve(FileColor{FileColor::Kind::Rgb, 0xFF0000}, 0);
  EXPECT_EQ(red.bgr, 0x0000FFu);
  EXPECT_EQ(red.colorIndex, 3);
  EXPECT_EQ(colors.Resolve(FileColor{FileColor::Kind::Indexed, 0, 10}, 0).colorIndex, 3);
  EXPECT_EQ(colors.Resolve(FileColor{FileColor::Kind::Indexed, 0, 2}, 0).colorIndex, 3);
  // Indexed 64 and a default FileColor both count as automatic: index xl::Automatic, with the BGR
  // given as the second argument of Resolve.
  ResolvedColor automatic = colors.Resolve(FileColor{FileColor::Kind::Indexed, 0, 64}, 0xFFFFFF);
  EXPECT_EQ(automatic.colorIndex, xl::Automatic);
  EXPECT_EQ(automatic.bgr, 0xFFFFFFu);
  EXPECT_EQ(colors.Resolve(FileColor{}, 0).colorIndex, xl::Automatic);
  EXPECT_EQ(colors.NearestIndex(0xFE0102), 3);  // nearly red
}

}  // namespace
}  // namespace vellicor::xlsx
