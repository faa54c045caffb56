// The colour index list and how an owner-drawn colour item is drawn.
#include <gtest/gtest.h>

#include "options/ColourIndex.h"
#include "platform/ColourItem.h"

namespace vellicor {
namespace {

// The list is indexed by colour number minus one. Numbers 1 to 7 carry names, 8 to 255 use the
// number itself as the name, and 256 is ByLayer.
TEST(ColourIndexList, EntriesByPosition) {
  struct Case {
    // Colour number, 1 to 256.
    std::size_t aci;  // position + 1
    std::uint32_t rgb;
    std::u16string_view name;
  };
  const Case cases[] = {
      {1, 0xFF0000, u"Red"},   {7, 0xFFFFFF, u"White"}, {8, 0x808080, u"8"},     {9, 0xC0C0C0, u"9"},
      {10, 0xFF0101, u"10"},   {11, 0xFF7F7F, u"11"},   {50, 0xFFFF01, u"50"},   {93, 0x52A552, u"93"},
      {175, 0x3F3F7F, u"175"}, {249, 0x261317, u"249"}, {250, 0x545454, u"250"}, {255, 0xFCFCFC, u"255"},
      {256, 0xFFFFFF, u"ByLayer"},
  };
  const auto& list = options::ColourIndexList();
  for (const auto& c : cases) {
    const auto& e = list[c.aci - 1];
    // Expected values are written as 0xRRGGBB and swapped to red-in-low-byte before comparing, so
    // 0xFF7F7F becomes 0x7F7FFF.
    std::uint32_t bgr = ((c.rgb & 0xFF) << 16) | (c.rgb & 0xFF00) | (c.rgb >> 16);
    EXPECT_EQ(e.colour, bgr) << c.aci;
    EXPECT_EQ(e.name, c.name) << c.aci;
  }
}

// The three flags follow the cases' order: selected, focused, disabled.
TEST(ColourItem, SelectedDisabledAndEmptyItems) {
  platform::SystemColours sys{0x00FF0000, 0x00FFFFFF, 0x00000011, 0x00808080};
  // Rect is {left, top, right, bottom}, so the item is 18 high. The expected swatch is inset 2
  // from the top-left and ends at x 16, and text starts at x 18, y 22.
  platform::Rect item{0, 20, 120, 38};  // height 18: h = 16

  auto plain = platform::PlanColourItem(item, 4, 0x0000FF, false, false, false, sys);
  EXPECT_EQ(plain.background, sys.window);
  EXPECT_EQ(plain.text, sys.windowText);
  EXPECT_TRUE(plain.content);
  EXPECT_EQ(plain.swatch, (platform::Rect{2, 22, 16, 36}));
  EXPECT_EQ(plain.textOrigin, (platform::Point{18, 22}));
  EXPECT_EQ(plain.swatchColour, 0x0000FFu);

  auto selected = platform::PlanColourItem(item, 4, 0x0000FF, true, true, false, sys);
  EXPECT_EQ(selected.background, sys.highlight);
  // Selected text is windowText 0x000011 with its 24 colour bits inverted: 0xFFFFEE.
  EXPECT_EQ(selected.text, 0x00FFFFEEu);
  EXPECT_TRUE(selected.focusFrame);

  auto disabled = platform::PlanColourItem(item, 4, 0x0000FF, true, false, true, sys);
  EXPECT_EQ(disabled.swatchColour, sys.inactiveCaptionText);
  EXPECT_EQ(disabled.text, sys.inactiveCaptionText);

  // Index -1 means an empty item: no content is drawn, but a focused empty item still gets its
  // focus frame.
  auto empty = platform::PlanColourItem(item, -1, 0, false, true, false, sys);
  EXPECT_FALSE(empty.content);
  EXPECT_TRUE(empty.focusFrame);
}

}  // namespace
}  // namespace vellicor
