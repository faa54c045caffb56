// The "Layer && Color" page: lists from the drawing-data text, what it shows of the stored
// values, its store rules and the characters it refuses.
#include <gmock/gmock.h>

#include "options/DrawingData.h"
#include "tests/options/OptionsFixture.h"

namespace vellicor::testing_options {
namespace {

using ::testing::ElementsAre;
using namespace resources;

// A line whose text starts with this tag in any letter case, and is longer than the bare tag,
// supplies layer names: one separator character follows the tag (here "|" or ":"), and the names
// are split on "|". Empty names are dropped and a leading "*" is removed.
constexpr std::u16string_view kLayerTag = u"9E8AD1F9-1A5E-48c9-BB9E-20FBA39AA9DB";
// A line starting with this tag replaces the colour pickers' lists: each "|"-separated value
// becomes one entry's data, in order, and the list is padded out to 257 entries.
constexpr std::u16string_view kColourTag = u"0D48CF1C-0FF1-4e58-B770-C6D63E9BF408";
// The five layer combo boxes, which all receive the same names from the layer lines.
constexpr std::int32_t kLayerBoxes[] = {IDC_BORDER_LAYER, IDC_TEXT_LAYER, IDC_SHAPE_LAYER, IDC_IMAGE_LAYER,
                                        IDC_FILL_LAYER};
// The four colour pickers that a colour line replaces; without one, each keeps its 256-entry
// default list.
constexpr std::int32_t kPickers[] = {IDC_THIN_COLOUR, IDC_THICK_COLOUR, IDC_REGULAR_COLOUR, IDC_BOLD_COLOUR};

class LayerPage : public OptionsTest {
 protected:
  // Writes the drawing-data text into the shared-memory mapping. The page reads it again at each
  // Open, so a test publishes before opening.
  void Publish(std::u16string_view text) { sim_.sharedMemory.PublishText(options::kDrawingDataMapping, text); }
  // Collects every entry of combo `id` in the order the box shows them.
  std::vector<std::u16string> Items(SimDialog& d, std::int32_t id) {
    std::vector<std::u16string> items;
    for (std::int32_t i = 0; i < d.ComboCount(id); ++i) items.push_back(d.ComboItemText(id, i));
    return items;
  }
};

TEST_F(LayerPage, LayerLinesFillEveryLayerBoxSortedWithoutTheAsterisk) {
  // Five lines: a tag line with names "0", "*Walls", an empty name and "Doors"; an empty line; a
  // lower-case tag line using ":" as separator; the bare tag; and a line with no tag.
  Publish(std::u16string(kLayerTag) + u"|0|*Walls||Doors\n\n" + u"9e8ad1f9-1a5e-48C9-bb9e-20fba39aa9db:Ab\n" +
          std::u16string(kLayerTag) + u"\n" + u"other line\n");
  Open([&](SimSheet& s) {
    for (std::int32_t id : kLayerBoxes) {
      // The tag in another letter case counts; the bare tag (36 characters) does not.
      EXPECT_THAT(Items(*s.Page(0), id), ElementsAre(u"0", u"Ab", u"Doors", u"Walls")) << id;
      // All boxes hold the same items, so each drop-down width equals the width computed for the
      // border box's items.
      EXPECT_EQ(s.Page(0)->ComboDroppedWidth(id), s.Page(0)->ComboWidthForItems(IDC_BORDER_LAYER));
    }
    // A layer-only text leaves the pickers at their default 256 entries.
    EXPECT_EQ(s.Page(0)->ComboCount(IDC_THIN_COLOUR), 256);
    s.ClickCancel();
  });
}

TEST_F(LayerPage, AColourLineReplacesThePickersWith257Entries) {
  // Three colour values follow the tag. "x7" is not a number, so its entry gets data 0.
  Publish(std::u16string(kLayerTag) + u"|A\n" + std::u16string(kColourTag) + u"|255|65280|x7");
  // The stored index is 1-based, so 3 selects entry 2 (see the check on ComboCurSel below).
  CRegistry::WriteDword(kProduct, u"ThinColorIndex", 3);
  CRegistry::WriteDword(kProduct, u"LineClrOpt", 2);
  Open([&](SimSheet& s) {
    SimDialog& p = *s.Page(0);
    for (std::int32_t id : kPickers) {
      ASSERT_EQ(p.ComboCount(id), 257) << id;
      EXPECT_EQ(p.ComboItemText(id, 0), u"0");
      EXPECT_EQ(p.ComboItemData(id, 0), 255u);
      EXPECT_EQ(p.ComboItemData(id, 1), 65280u);
      EXPECT_EQ(p.ComboItemText(id, 2), u"2");
      EXPECT_EQ(p.ComboItemData(id, 2), 0u);  // not a number
      EXPECT_EQ(p.ComboItemText(id, 3), u"");
      EXPECT_EQ(p.ComboItemText(id, 256), u"");
      EXPECT_EQ(p.ComboItemData(id, 256), 0u);
    }
    // Stored 3, shown 0-based as entry 2.
    EXPECT_EQ(p.ComboCurSel(IDC_THIN_COLOUR), 2);
    // The last of the 257 entries is index 256, which is stored 1-based as 257.
    p.Select(IDC_THICK_COLOUR, 256);
    s.ClickOk();
  });
  // The untouched thin picker stores back exactly what it read.
  EXPECT_EQ(Dword(u"ThinColorIndex"), 3);
  EXPECT_EQ(Dword(u"ThickColorIndex"), 257);
}

TEST_F(LayerPage, AMappingWithoutTerminatorEndsWhereItsBytesEnd) {
  // An odd byte count and no NUL: the text ends with the last whole character.
  std::u16string line = std::u16string(kLayerTag) + u"|Last";
  std::vector<std::uint8_t> bytes;
  for (char16_t c : line) {
    // Each UTF-16 unit goes in as two bytes, low byte first.
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  // One extra byte makes the byte count odd; that half character is dropped.
  bytes.push_back(0x41);
  sim_.sharedMemory.Publish(options::kDrawingDataMapping, bytes);
  Open([&](SimSheet& s) {
    EXPECT_THAT(Items(*s.Page(0), IDC_TEXT_LAYER), ElementsAre(u"Last"));
    s.ClickCancel();
  });
  // An empty text leaves the lists as they are.
  sim_.sharedMemory.Publish(options::kDrawingDataMapping, {0, 0, 0x41, 0});
  Open([&](SimSheet& s) {
    EXPECT_EQ(s.Page(0)->ComboCount(IDC_TEXT_LAYER), 0);
    // With no text, the pickers keep their default list too.
    EXPECT_EQ(s.Page(0)->ComboCount(IDC_BOLD_COLOUR), 256);
    s.ClickCancel();
  });
}

TEST_F(LayerPage, WithoutDrawingDataThePickersOfferTheColourIndexList) {
  Open([&](SimSheet& s) {
    SimDialog& p = *s.Page(0);
    EXPECT_EQ(p.ComboCount(IDC_BORDER_LAYER), 0);
    EXPECT_EQ(p.ComboCount(IDC_REGULAR_COLOUR), 256);
    // With no colour line, the first and last entries of the default list are "Red" and "ByLayer".
    EXPECT_EQ(p.ComboItemText(IDC_REGULAR_COLOUR, 0), u"Red");
    EXPECT_EQ(p.ComboItemText(IDC_REGULAR_COLOUR, 255), u"ByLayer");
    EXPECT_EQ(p.ComboCurSel(IDC_REGULAR_COLOUR), 0);  // a stored 0 shows the first entry
    // The text pickers stay disabled until the text colour option is set to its by-style choice.
    EXPECT_FALSE(p.IsItemEnabled(IDC_REGULAR_COLOUR));
    // Enables both text pickers, regular and bold; the thin line picker is tied to the line option
    // and stays disabled.
    p.ClickCheck(IDC_TEXT_BY_STYLE);
    EXPECT_TRUE(p.IsItemEnabled(IDC_REGULAR_COLOUR));
    EXPECT_TRUE(p.IsItemEnabled(IDC_BOLD_COLOUR));
    EXPECT_FALSE(p.IsItemEnabled(IDC_THIN_COLOUR));
    p.Select(IDC_BOLD_COLOUR, 255);
    s.ClickOk();
  });
  // Clicking the by-style check stored 2; the line option keeps its default of 1.
  EXPECT_EQ(Dword(u"TextClrOpt"), 2);
  EXPECT_EQ(Dword(u"LineClrOpt"), 1);
  EXPECT_EQ(Dword(u"RegularColorIndex"), 1);  // 0 was stored: the first entry, now stored as 1
  EXPECT_EQ(Dword(u"BoldColorIndex"), 256);    // "ByLayer"
  // The untouched thin picker also stores its first entry as 1.
  EXPECT_EQ(Dword(u"ThinColorIndex"), 1);
}

TEST_F(LayerPage, LayerNamesWithAnAsteriskShowEmptyAndEmptyOnesStoreAnAsterisk) {
  // A name that is only "*" and one with "*" inside both show as an empty box.
  CRegistry::WriteString(kProduct, u"BorderLayer", u"*");
  CRegistry::WriteString(kProduct, u"TextLayer", u"Te*xt");
  CRegistry::WriteString(kProduct, u"FillLayer", u"Fill");
  Open([&](SimSheet& s) {
    EXPECT_EQ(s.Page(0)->ItemText(IDC_BORDER_LAYER), u"");
    EXPECT_EQ(s.Page(0)->ItemText(IDC_TEXT_LAYER), u"");
    EXPECT_EQ(s.Page(0)->ItemText(IDC_FILL_LAYER), u"Fill");
    // The shape box stores under the AutoShapeLayer name.
    s.Page(0)->Type(IDC_SHAPE_LAYER, u"Shapes");
    s.ClickOk();
  });
  EXPECT_EQ(String(u"BorderLayer"), u"*");
  EXPECT_EQ(String(u"TextLayer"), u"*");
  EXPECT_EQ(String(u"AutoShapeLayer"), u"Shapes");
  // The image box was left empty, so "*" is written for it.
  EXPECT_EQ(String(u"ImageLayer"), u"*");
  EXPECT_EQ(String(u"FillLayer"), u"Fill");
  EXPECT_EQ(Dword(u"FillColorByLayer"), 0);
}

TEST_F(LayerPage, InvalidCharactersStopTheStoreWithTheThreeLineMessage) {
  // Three lines: the heading, an empty line, then the list of refused characters.
  const std::u16string message =
      u"Invalid characters in layer name.\n\nThe following characters are not valid in layer names:\n<>/\":?*|,=`";
  // Each of the eleven refused characters is tried in turn, in both the border box and the fill
  // box.
  for (char16_t c : std::u16string_view(u"<>/\":?*|,=`")) {
    for (std::int32_t id : {IDC_BORDER_LAYER, IDC_FILL_LAYER}) {
      // Messages are cleared per run so that each run is checked for exactly one message.
      sim_.ui.messages.clear();
      std::intptr_t result = Open([&](SimSheet& s) {
        s.Page(0)->Type(IDC_TEXT_LAYER, u"Good");
        s.Page(0)->Type(id, std::u16string(u"A") + c);
        if (id == IDC_FILL_LAYER) s.Page(0)->SetItemText(id, std::u16string(u"A") + c);
        s.ClickOk();
      });
      EXPECT_EQ(result, platform::id::Ok);  // the sheet still closes
      EXPECT_THAT(Messages(), ElementsAre(message)) << static_cast<int>(c);
      EXPECT_EQ(String(u"TextLayer"), u"<none>");
      EXPECT_EQ(String(u"LineClrOpt"), u"<none>");
    }
  }
  std::u16string names[] = {u"ok", u"a,b", u"c<d"};
  // The characters are looked for in order, each through all names: "<" is found in the third
  // name before "," in the second.
  EXPECT_EQ(options::FindInvalidLayerName(names), 2);
}

TEST_F(LayerPage, AnAutoCADTableRelabelsAndLocksTheLayersWhichStillStore) {
  // TableObjOpt 1 chooses the table kind, which relabels and locks the layer boxes.
  CRegistry::WriteDword(kProduct, u"TableObjOpt", 1);
  CRegistry::WriteString(kProduct, u"BorderLayer", u"Grid");
  Open([&](SimSheet& s) {
    SimDialog& p = *s.Page(0);
    for (std::int32_t id : kLayerBoxes) EXPECT_FALSE(p.IsItemEnabled(id)) << id;
    EXPECT_EQ(p.ItemText(IDC_FILL_BY_LAYER), u"Apply Table Style's Fill Color");
    EXPECT_EQ(p.ItemText(IDC_LINE_BY_LAYER), u"Table Style");
    EXPECT_EQ(p.ItemText(IDC_TEXT_BY_LAYER), u"Table Style");
    s.ClickOk();
  });
  // The locked border box still stores its value, and the empty text box stores "*".
  EXPECT_EQ(String(u"BorderLayer"), u"Grid");
  EXPECT_EQ(String(u"TextLayer"), u"*");

  // The sibling page's change of table kind comes through the sheet.
  CRegistry::WriteDword(kProduct, u"TableObjOpt", 0);
  Open([&](SimSheet& s) {
    SimDialog& p = *s.Page(0);
    // Reopened with TableObjOpt 0, the label is back to "By Layer".
    EXPECT_EQ(p.ItemText(IDC_LINE_BY_LAYER), u"By Layer");
    s.ClickCancel();
  });
}

TEST_F(LayerPage, OnlyRadiosAndPickerAndLayerChangesEnableApply) {
  Open([&](SimSheet& s) {
    SimDialog& p = *s.Page(0);
    // The colour handlers mark the page at initialisation; Apply clears that.
    ASSERT_TRUE(s.ClickApply());
    EXPECT_FALSE(s.IsApplyEnabled());
    // Neither the fill-by-layer check nor typing in the fill box turns Apply on.
    p.ClickCheck(IDC_FILL_BY_LAYER);
    p.Type(IDC_FILL_LAYER, u"F");
    EXPECT_FALSE(s.IsApplyEnabled());
    // Typing in the image box does turn Apply on.
    p.Type(IDC_IMAGE_LAYER, u"Img");
    EXPECT_TRUE(s.IsApplyEnabled());
    s.ClickCancel();
  });
}

}  // namespace
}  // namespace vellicor::testing_options
