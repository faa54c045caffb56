// The "Object && Font Map" page: what it shows without stored values, ImportObj from its check
// boxes (the hidden "Mask Text" bit kept), the table kind's effect on this page and its siblings,
// the font rule, and which clicks mark the page.
#include <gmock/gmock.h>

#include "options/OptionValues.h"
#include "tests/options/OptionsFixture.h"

namespace vellicor::testing_options {
namespace {

using namespace resources;

// The ten import boxes, shown only when the table kind is not chosen.
constexpr std::int32_t kImportBoxes[] = {IDC_IMPORT_BORDER,  IDC_IMPORT_WHITE_BORDER,  IDC_IMPORT_TEXT,
                                         IDC_IMPORT_PATTERN, IDC_IMPORT_SHADING,       IDC_IMPORT_WHITE_SHADING,
                                         IDC_IMPORT_CHART,   IDC_IMPORT_PICTURE,       IDC_IMPORT_AUTOSHAPE,
                                         IDC_IMPORT_FORM_CONTROL};
// The table boxes, shown only when the table kind is chosen.
constexpr std::int32_t kTableBoxes[] = {IDC_TABLE_HAS_TITLE, IDC_TABLE_HAS_HEADER, IDC_TABLE_STYLE_ALIGN};
// The layer boxes on page 0, which the table kind disables.
constexpr std::int32_t kLayerBoxes[] = {IDC_BORDER_LAYER, IDC_TEXT_LAYER, IDC_SHAPE_LAYER, IDC_IMAGE_LAYER,
                                        IDC_FILL_LAYER};

class ObjectPage : public OptionsTest {
 protected:
  // Opens the sheet on the "Object && Font Map" page.
  std::intptr_t OnObject(std::function<void(SimDialog&, SimSheet&)> user) {
    // ActivePageIndex 2 makes the sheet open on this page; Ok stores the index back.
    CRegistry::WriteDword(kProduct, u"ActivePageIndex", 2);
    return Open([&](SimSheet& s) { user(*s.Page(2), s); });
  }
};

TEST_F(ObjectPage, WithoutStoredValues) {
  OnObject([](SimDialog& p, SimSheet& s) {
    EXPECT_TRUE(p.IsItemChecked(IDC_ANONYMOUS_BLOCK));
    EXPECT_TRUE(p.IsItemChecked(IDC_POLYLINE));
    EXPECT_TRUE(p.IsItemChecked(IDC_EXCEL_FONT));
    EXPECT_EQ(p.ItemText(IDC_TEXT_OBJECT), u"MText");
    EXPECT_EQ(p.ComboItemText(IDC_TEXT_OBJECT, 1), u"Text");
    EXPECT_FALSE(p.IsItemEnabled(IDC_TEXT_OBJECT));  // "Excel Font" is chosen
    EXPECT_FALSE(p.IsItemVisible(IDC_MASK_TEXT));
    for (std::int32_t id : kImportBoxes) EXPECT_TRUE(p.IsItemVisible(id)) << id;
    for (std::int32_t id : kTableBoxes) EXPECT_FALSE(p.IsItemVisible(id)) << id;
    for (std::int32_t id : {IDC_IMPORT_BORDER, IDC_IMPORT_TEXT, IDC_IMPORT_PATTERN, IDC_IMPORT_SHADING,
                            IDC_IMPORT_AUTOSHAPE, IDC_IMPORT_PICTURE, IDC_IMPORT_CHART})
      EXPECT_TRUE(p.IsItemChecked(id)) << id;
    for (std::int32_t id : {IDC_IMPORT_WHITE_BORDER, IDC_IMPORT_WHITE_SHADING, IDC_IMPORT_FORM_CONTROL})
      EXPECT_FALSE(p.IsItemChecked(id)) << id;
    s.ClickOk();
  });
  // The default check states store 127.
  EXPECT_EQ(Dword(u"ImportObj"), 127);
  EXPECT_EQ(Dword(u"TableObjOpt"), 0);
  EXPECT_EQ(Dword(u"BorderObjOpt"), 0);
  EXPECT_EQ(Dword(u"UseFontOpt"), 1);
  EXPECT_EQ(Dword(u"TextObjOpt"), 0);
  EXPECT_EQ(Dword(u"TableHasTitle"), 1);
  EXPECT_EQ(Dword(u"TableHasHeader"), 1);
  // Title and header default to 1 and table-style alignment to 0, even though those boxes were
  // hidden.
  EXPECT_EQ(Dword(u"ApplyTableStyleTextAlign"), 0);
  EXPECT_EQ(Dword(u"ActivePageIndex"), 2);
}

TEST_F(ObjectPage, ImportObjIsBuiltFromTheCheckBoxesAndKeepsTheHiddenBit) {
  using namespace options;
  struct Case {
    std::int32_t stored;
    std::vector<std::int32_t> clicks;
    std::int32_t expected;
  };
  // With no clicks, every stored value, including bits no box shows, comes back unchanged; one
  // click on an unchecked box adds its bit; unchecking "Border" or "Shading" also clears its white
  // bit.
  const Case cases[] = {
      {127, {}, 127},
      {0, {}, 0},
      // "Mask Text" has no box the user can reach; it is kept and stored as it was.
      {0x7FF, {}, 0x7FF},
      {kImportMaskText, {IDC_IMPORT_TEXT}, kImportMaskText | kImportText},
      // Every box its own bit.
      {0, {IDC_IMPORT_BORDER}, kImportBorder},
      {0, {IDC_IMPORT_WHITE_BORDER}, kImportWhiteBorder},
      {0, {IDC_IMPORT_PATTERN}, kImportPattern},
      {0, {IDC_IMPORT_SHADING}, kImportShading},
      {0, {IDC_IMPORT_WHITE_SHADING}, kImportWhiteShading},
      {0, {IDC_IMPORT_CHART}, kImportChart},
      {0, {IDC_IMPORT_PICTURE}, kImportPicture},
      {0, {IDC_IMPORT_AUTOSHAPE}, kImportAutoShape},
      {0, {IDC_IMPORT_FORM_CONTROL}, kImportFormControl},
      // Switching "Border" or "Shading" off clears its white refinement.
      {0x7FF, {IDC_IMPORT_BORDER}, 0x7FF & ~(kImportBorder | kImportWhiteBorder)},
      {0x7FF, {IDC_IMPORT_SHADING}, 0x7FF & ~(kImportShading | kImportWhiteShading)},
      {0x7FF, {IDC_IMPORT_BORDER, IDC_IMPORT_BORDER}, 0x7FF & ~kImportWhiteBorder},
  };
  for (const auto& c : cases) {
    // Values are traced in hex to match the bit masks.
    SCOPED_TRACE(::testing::Message() << std::hex << c.stored << " -> " << c.expected);
    CRegistry::WriteDword(kProduct, u"ImportObj", c.stored);
    OnObject([&](SimDialog& p, SimSheet& s) {
      for (std::int32_t id : c.clicks) ASSERT_TRUE(p.ClickCheck(id)) << id;
      s.ClickOk();
    });
    EXPECT_EQ(Dword(u"ImportObj"), c.expected);
  }
}

TEST_F(ObjectPage, WhiteBorderStaysUntilBorderIsClicked) {
  // The stored value has the white-border bit set without the border bit, so white border shows
  // checked and enabled.
  CRegistry::WriteDword(kProduct, u"ImportObj", 0x300);
  OnObject([](SimDialog& p, SimSheet& s) {
    EXPECT_FALSE(p.IsItemChecked(IDC_IMPORT_BORDER));
    EXPECT_TRUE(p.IsItemChecked(IDC_IMPORT_WHITE_BORDER));
    EXPECT_TRUE(p.IsItemEnabled(IDC_IMPORT_WHITE_BORDER));
    // Checking "Border" leaves white border enabled.
    ASSERT_TRUE(p.ClickCheck(IDC_IMPORT_BORDER));
    EXPECT_TRUE(p.IsItemEnabled(IDC_IMPORT_WHITE_BORDER));
    // Unchecking "Border" clears and disables white border.
    ASSERT_TRUE(p.ClickCheck(IDC_IMPORT_BORDER));
    EXPECT_FALSE(p.IsItemChecked(IDC_IMPORT_WHITE_BORDER));
    EXPECT_FALSE(p.IsItemEnabled(IDC_IMPORT_WHITE_BORDER));
    s.ClickOk();
  });
  // The result differs from the stored 0x300 by the white-border bit alone.
  EXPECT_EQ(Dword(u"ImportObj"), 0x100);
}

TEST_F(ObjectPage, AnAutoCADTableSwapsTheBoxesAndChangesTheSiblingPages) {
  OnObject([](SimDialog& p, SimSheet& s) {
    SimDialog& layer = *s.Page(0);
    // The second font choice enables the text object box, which the default font choice keeps
    // disabled.
    ASSERT_TRUE(p.ClickCheck(IDC_AUTOCAD_FONT));
    EXPECT_TRUE(p.IsItemEnabled(IDC_TEXT_OBJECT));

    // The table kind hides the import boxes, shows the table boxes, and disables the polyline,
    // line, mask-text and text-object controls.
    ASSERT_TRUE(p.ClickCheck(IDC_AUTOCAD_TABLE));
    for (std::int32_t id : kImportBoxes) EXPECT_FALSE(p.IsItemVisible(id)) << id;
    for (std::int32_t id : kTableBoxes) EXPECT_TRUE(p.IsItemVisible(id)) << id;
    for (std::int32_t id : {IDC_POLYLINE, IDC_LINE, IDC_MASK_TEXT, IDC_TEXT_OBJECT})
      EXPECT_FALSE(p.IsItemEnabled(id)) << id;
    // The layer page, already created, is relabelled and locked at once.
    EXPECT_EQ(layer.ItemText(IDC_LINE_BY_LAYER), u"Table Style");
    EXPECT_EQ(layer.ItemText(IDC_TEXT_BY_LAYER), u"Table Style");
    EXPECT_EQ(layer.ItemText(IDC_FILL_BY_LAYER), u"Apply Table Style's Fill Color");
    for (std::int32_t id : kLayerBoxes) EXPECT_FALSE(layer.IsItemEnabled(id)) << id;
    // Header starts checked by default, so this click stores 0.
    ASSERT_TRUE(p.ClickCheck(IDC_TABLE_HAS_HEADER));
    // The Other page, created now, takes the flag: its insertion point stays disabled.
    ASSERT_TRUE(s.SelectTab(3));
    EXPECT_FALSE(s.Page(3)->IsItemEnabled(IDC_INSERTION_POINT));
    ASSERT_TRUE(s.SelectTab(2));

    // Choosing the anonymous block leaves the table kind, and every change is undone on both
    // pages.
    ASSERT_TRUE(p.ClickCheck(IDC_ANONYMOUS_BLOCK));
    for (std::int32_t id : kImportBoxes) EXPECT_TRUE(p.IsItemVisible(id)) << id;
    for (std::int32_t id : kTableBoxes) EXPECT_FALSE(p.IsItemVisible(id)) << id;
    EXPECT_TRUE(p.IsItemEnabled(IDC_TEXT_OBJECT));
    EXPECT_EQ(layer.ItemText(IDC_LINE_BY_LAYER), u"By Layer");
    EXPECT_EQ(layer.ItemText(IDC_FILL_BY_LAYER), u"Fill Color By Layer");
    for (std::int32_t id : kLayerBoxes) EXPECT_TRUE(layer.IsItemEnabled(id)) << id;
    // The table kind is chosen again before Ok, so 1 is stored.
    ASSERT_TRUE(p.ClickCheck(IDC_AUTOCAD_TABLE));
    s.ClickOk();
  });
  EXPECT_EQ(Dword(u"TableObjOpt"), 1);
  // The second font choice stores UseFontOpt 0.
  EXPECT_EQ(Dword(u"UseFontOpt"), 0);
  EXPECT_EQ(Dword(u"TableHasHeader"), 0);
  // The hidden import boxes keep and store their values.
  EXPECT_EQ(Dword(u"ImportObj"), 127);
}

TEST_F(ObjectPage, AStoredAutoCADTableOpensWithTheTableBoxes) {
  CRegistry::WriteDword(kProduct, u"TableObjOpt", 1);
  // With the second font choice and TextObjOpt 1, the text box shows "Text" but stays disabled in
  // the table kind.
  CRegistry::WriteDword(kProduct, u"UseFontOpt", 0);
  CRegistry::WriteDword(kProduct, u"TextObjOpt", 1);
  CRegistry::WriteDword(kProduct, u"ApplyTableStyleTextAlign", 1);
  OnObject([](SimDialog& p, SimSheet& s) {
    EXPECT_TRUE(p.IsItemChecked(IDC_AUTOCAD_TABLE));
    EXPECT_TRUE(p.IsItemVisible(IDC_TABLE_STYLE_ALIGN));
    EXPECT_TRUE(p.IsItemChecked(IDC_TABLE_STYLE_ALIGN));
    EXPECT_FALSE(p.IsItemVisible(IDC_IMPORT_TEXT));
    EXPECT_EQ(p.ItemText(IDC_TEXT_OBJECT), u"Text");
    EXPECT_FALSE(p.IsItemEnabled(IDC_TEXT_OBJECT));
    // The layer page opens already relabelled for the table kind.
    EXPECT_EQ(s.Page(0)->ItemText(IDC_LINE_BY_LAYER), u"Table Style");
    s.ClickOk();
  });
  EXPECT_EQ(Dword(u"TextObjOpt"), 1);
}

TEST_F(ObjectPage, WhichClicksMarkThePage) {
  struct Case {
    std::int32_t id;
    bool marks;
  };
  // Every click tried marks the page except the form-control box.
  const Case cases[] = {{IDC_LINE, true},          {IDC_IMPORT_TEXT, true},        {IDC_IMPORT_CHART, true},
                        {IDC_IMPORT_BORDER, true}, {IDC_AUTOCAD_FONT, true},       {IDC_IMPORT_FORM_CONTROL, false}};
  for (const auto& c : cases) {
    OnObject([&](SimDialog& p, SimSheet& s) {
      ASSERT_TRUE(s.ClickApply());  // the handlers marked the pages at their initialisation
      ASSERT_FALSE(s.IsApplyEnabled());
      ASSERT_TRUE(p.ClickCheck(c.id));
      EXPECT_EQ(s.IsApplyEnabled(), c.marks) << c.id;
      s.ClickCancel();
    });
  }
  OnObject([&](SimDialog& p, SimSheet& s) {
    // Chooses the table kind; Apply then clears the mark before the table boxes are tried.
    p.ClickCheck(IDC_AUTOCAD_TABLE);
    ASSERT_TRUE(s.ClickApply());
    for (std::int32_t id : kTableBoxes) ASSERT_TRUE(p.ClickCheck(id));
    // Clicking each of the three table boxes leaves Apply off.
    EXPECT_FALSE(s.IsApplyEnabled());
    s.ClickCancel();
  });
}

}  // namespace
}  // namespace vellicor::testing_options
