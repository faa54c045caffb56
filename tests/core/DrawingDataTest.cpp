// The drawing-data text: layer and colour lines by their tags, everything else ignored.
#include <gtest/gtest.h>

#include "options/DrawingData.h"

namespace vellicor::options {
namespace {

// Tag that starts a layer line. It is matched regardless of letter case, as the lowercase line
// below shows.
const std::u16string kLayer = u"9E8AD1F9-1A5E-48c9-BB9E-20FBA39AA9DB";
// Tag that starts a colour line. The entries after it are separated by '|'.
const std::u16string kColour = u"0D48CF1C-0FF1-4e58-B770-C6D63E9BF408";

// Names after a tab or a colon are split on '|'. An empty name between "||" is skipped, a leading
// '*' is removed and the blank line adds nothing. A name repeated on a second line is listed
// again.
TEST(DrawingData, LayerLinesAddNamesWithoutTheirAsterisk) {
  DrawingData d = ParseDrawingData(kLayer + u"\t0|*Walls||Doors\n\n" + u"9e8ad1f9-1a5e-48C9-bb9e-20fba39aa9db:Walls\n");
  EXPECT_EQ(d.layers, (std::vector<std::u16string>{u"0", u"Walls", u"Doors", u"Walls"}));
  EXPECT_FALSE(d.colours);
}

// Entry i is named by its index when given, and its number keeps only the low 24 bits. -1 becomes
// 0xFFFFFF, 16777216 becomes 0, a leading space and trailing letters are tolerated, and "junk"
// reads as 0. The second colour line replaces the first completely. Of 300 entries only 257 are
// kept, the last being index 256.
TEST(DrawingData, ColourLineFillsAll257EntriesAndTheLastLineWins) {
  DrawingData d = ParseDrawingData(kColour + u"|1|2|3\n" + kColour + u"|255| 65280x|junk|-1|16777216\n");
  ASSERT_TRUE(d.colours);
  const auto& c = *d.colours;
  EXPECT_EQ(c[0].name, u"0");
  EXPECT_EQ(c[0].rgb, 255u);
  EXPECT_EQ(c[1].rgb, 0xFF00u);    // leading digits
  EXPECT_EQ(c[2].rgb, 0u);         // not a number
  EXPECT_EQ(c[3].rgb, 0xFFFFFFu);  // low 24 bits
  EXPECT_EQ(c[4].rgb, 0u);
  EXPECT_EQ(c[4].name, u"4");
  EXPECT_EQ(c[5].name, u"");       // not given: black, unnamed
  EXPECT_EQ(c[256].rgb, 0u);

  std::u16string many = kColour + u"|";
  for (int i = 0; i < 300; ++i) many += u"7|";
  auto full = ParseDrawingData(many).colours;
  ASSERT_TRUE(full);
  EXPECT_EQ((*full)[256].name, u"256");
  EXPECT_EQ((*full)[256].rgb, 7u);
}

// A tag with nothing after it yields no layers and no colour table.
TEST(DrawingData, IgnoresBareTagsOtherLinesAndEmptyText) {
  EXPECT_TRUE(ParseDrawingData(kLayer + u"\n" + kColour + u"\nsomething else entirely\n").layers.empty());
  EXPECT_FALSE(ParseDrawingData(kColour).colours);
  EXPECT_TRUE(ParseDrawingData(u"").layers.empty());
}

}  // namespace
}  // namespace vellicor::options
