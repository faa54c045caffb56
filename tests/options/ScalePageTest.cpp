// The "Scale" page: what it shows without stored values, the rules that enable its controls, the
// scale list and typed ratios, the ratios it refuses, and its two "..." buttons.
#include <gmock/gmock.h>

#include "base/text/Utf16.h"
#include "options/ScalePage.h"
#include "tests/options/OptionsFixture.h"

namespace vellicor::testing_options {
namespace {

using ::testing::ElementsAre;
using namespace resources;

// These are the controls one scale option enables together; EnablingRules and the clicking test
// check each member.
constexpr std::int32_t kCellControls[] = {IDC_CELL_SCALE_LIST, IDC_CELL_DRAWING_UNITS, IDC_CELL_EXCEL_POINTS,
                                          IDC_DEFINE_CELL_SIZES};
constexpr std::int32_t kTextControls[] = {IDC_FONT_SCALE_LIST, IDC_FONT_DRAWING_UNITS, IDC_FONT_EXCEL_POINTS,
                                          IDC_DEFINE_FONT_SIZES};

class ScalePage : public OptionsTest {
 protected:
  // Opens the sheet on the "Scale" page.
  std::intptr_t OnScale(std::function<void(SimDialog&, SimSheet&)> user) {
    // Page 1 is the Scale page; the index is written before Open so the sheet starts there.
    CRegistry::WriteDword(kProduct, u"ActivePageIndex", 1);
    return Open([&](SimSheet& s) { user(*s.Page(1), s); });
  }
};

TEST_F(ScalePage, WithoutStoredValues) {
  OnScale([](SimDialog& p, SimSheet& s) {
    EXPECT_TRUE(p.IsItemChecked(IDC_CELL_SCALE));
    EXPECT_EQ(p.ItemText(IDC_CELL_SCALE_LIST), u"Custom");
    EXPECT_EQ(p.ItemText(IDC_CELL_DRAWING_UNITS), u"1");
    EXPECT_EQ(p.ItemText(IDC_CELL_EXCEL_POINTS), u"72");
    EXPECT_TRUE(p.IsItemChecked(IDC_FONT_AUTOFIT));
    EXPECT_FALSE(p.IsItemEnabled(IDC_CELL_AUTOFIT));  // the two autofit choices exclude each other
    EXPECT_EQ(p.ItemText(IDC_FONT_DRAWING_UNITS), u"1");
    EXPECT_EQ(p.ItemText(IDC_FONT_EXCEL_POINTS), u"72");
    EXPECT_FALSE(p.IsItemEnabled(IDC_FONT_EXCEL_POINTS));
    // Both lists hold the scale list in its order, each item carrying its index.
    for (std::int32_t list : {IDC_CELL_SCALE_LIST, IDC_FONT_SCALE_LIST}) {
      // There are 32 entries, and each item's data equals its position, as shown for the last
      // entry.
      ASSERT_EQ(p.ComboCount(list), 32);
      EXPECT_EQ(p.ComboItemText(list, 11), u"1:100");
      EXPECT_EQ(p.ComboItemText(list, 17), u"1/128\" = 1'0\"");
      EXPECT_EQ(p.ComboItemText(list, 31), u"1'0\" = 1'0\"");
      EXPECT_EQ(p.ComboItemData(list, 31), 31u);
    }
    s.ClickOk();
  });
  // OK with no stored values writes every default. The cell scale is on (1) and the font scale off
  // (0), both indexes are 0 ("Custom"), both ratios are 1 : 72, and both maps are off.
  EXPECT_EQ(Dword(u"CellScaleOpt"), 1);
  EXPECT_EQ(Dword(u"CellScaleIndex"), 0);
  EXPECT_EQ(String(u"CellDrawingUnits"), u"1");
  EXPECT_EQ(String(u"CellExcelPoints"), u"72");
  EXPECT_EQ(Dword(u"FontScaleOpt"), 0);
  EXPECT_EQ(Dword(u"FontScaleIndex"), 0);
  EXPECT_EQ(String(u"FontDrawingUnits"), u"1");
  EXPECT_EQ(String(u"FontExcelPoints"), u"72");
  EXPECT_EQ(Dword(u"DefineCellWidthsHeights"), 0);
  EXPECT_EQ(Dword(u"DefineFontSizes"), 0);
  EXPECT_EQ(Dword(u"ActivePageIndex"), 1);
}

TEST_F(ScalePage, EnablingRules) {
  // Each case gives the stored options, then the expected enabled state of each group and button,
  // and whether "Define font sizes" shows checked.
  struct Case {
    std::int32_t cellOpt, fontOpt, defineCells, defineFonts;
    bool cellControls, fontAutofit, cellButton;
    bool textControls, cellAutofit, fontButton, fontsStored;
  };
  // In the first row the cell scale is on and the font scale off. The cell controls and font
  // autofit are enabled, the text controls and cell autofit are grey, and neither button is
  // enabled.
  const Case cases[] = {
      {1, 0, 0, 0, true, true, false, false, false, false, false},
      {0, 1, 0, 1, false, false, false, true, true, true, true},
      {1, 1, 1, 1, true, true, true, true, true, true, true},
      // The cell button follows its check box even while the box is disabled.
      {0, 1, 1, 0, false, false, true, true, true, false, false},
      // Fitted text heights switch the font-size map off.
      {1, 0, 1, 1, true, true, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    // The trace prints the four stored values run together, such as "0101".
    SCOPED_TRACE(::testing::Message() << c.cellOpt << c.fontOpt << c.defineCells << c.defineFonts);
    CRegistry::WriteDword(kProduct, u"CellScaleOpt", c.cellOpt);
    CRegistry::WriteDword(kProduct, u"FontScaleOpt", c.fontOpt);
    CRegistry::WriteDword(kProduct, u"DefineCellWidthsHeights", c.defineCells);
    CRegistry::WriteDword(kProduct, u"DefineFontSizes", c.defineFonts);
    OnScale([&](SimDialog& p, SimSheet& s) {
      for (std::int32_t id : kCellControls) EXPECT_EQ(p.IsItemEnabled(id), c.cellControls) << id;
      for (std::int32_t id : kTextControls) EXPECT_EQ(p.IsItemEnabled(id), c.textControls) << id;
      EXPECT_EQ(p.IsItemEnabled(IDC_FONT_AUTOFIT), c.fontAutofit);
      EXPECT_EQ(p.IsItemEnabled(IDC_CELL_AUTOFIT), c.cellAutofit);
      EXPECT_EQ(p.IsItemEnabled(IDC_CELL_SIZES_BUTTON), c.cellButton);
      EXPECT_EQ(p.IsItemEnabled(IDC_FONT_SIZES_BUTTON), c.fontButton);
      EXPECT_EQ(p.IsItemChecked(IDC_DEFINE_FONT_SIZES), c.fontsStored);
      s.ClickOk();
    });
    // A map the page unchecked is stored as 0, while the cell map is written back as it was
    // stored.
    EXPECT_EQ(Dword(u"DefineFontSizes"), c.fontsStored ? 1 : 0);
    EXPECT_EQ(Dword(u"DefineCellWidthsHeights"), c.defineCells);
  }
}

TEST_F(ScalePage, ClickingTheChoicesFollowsTheSameRules) {
  OnScale([](SimDialog& p, SimSheet& s) {
    // Choosing the font scale makes the cell autofit choice available, the reverse of the
    // defaults.
    ASSERT_TRUE(p.ClickCheck(IDC_FONT_SCALE));
    EXPECT_TRUE(p.IsItemEnabled(IDC_CELL_AUTOFIT));
    ASSERT_TRUE(p.ClickCheck(IDC_DEFINE_FONT_SIZES));
    EXPECT_TRUE(p.IsItemEnabled(IDC_FONT_SIZES_BUTTON));
    ASSERT_TRUE(p.ClickCheck(IDC_DEFINE_CELL_SIZES));
    EXPECT_TRUE(p.IsItemEnabled(IDC_CELL_SIZES_BUTTON));
    // Fitting cells to the text heights: the cell side goes grey, its button stays.
    ASSERT_TRUE(p.ClickCheck(IDC_CELL_AUTOFIT));
    for (std::int32_t id : kCellControls) EXPECT_FALSE(p.IsItemEnabled(id)) << id;
    EXPECT_FALSE(p.IsItemEnabled(IDC_FONT_AUTOFIT));
    EXPECT_TRUE(p.IsItemEnabled(IDC_CELL_SIZES_BUTTON));
    EXPECT_TRUE(p.IsItemChecked(IDC_DEFINE_CELL_SIZES));
    // Back, and fitting the text heights clears their map; the cell side has no such clearing.
    ASSERT_TRUE(p.ClickCheck(IDC_CELL_SCALE));
    ASSERT_TRUE(p.ClickCheck(IDC_FONT_AUTOFIT));
    EXPECT_FALSE(p.IsItemChecked(IDC_DEFINE_FONT_SIZES));
    EXPECT_FALSE(p.IsItemEnabled(IDC_FONT_SIZES_BUTTON));
    s.ClickOk();
  });
  EXPECT_EQ(Dword(u"CellScaleOpt"), 1);
  EXPECT_EQ(Dword(u"FontScaleOpt"), 0);
  EXPECT_EQ(Dword(u"DefineCellWidthsHeights"), 1);
  EXPECT_EQ(Dword(u"DefineFontSizes"), 0);
}

TEST_F(ScalePage, APickedScaleFillsTheRatioAndATypedRatioIsCustom) {
  struct Case {
    bool cells;
    std::int32_t pick;
    std::u16string_view typedPoints;  // typed into the points field afterwards, if any
    std::int32_t shownIndex, storedIndex;
    std::u16string_view units, points;
  };
  // Entry 10 gives 1 : 50, font entry 17 gives 1 : 1536, entry 12 gives 1 : 0.5 and entry 1 gives
  // 1 : 1. Each differs from the shown 1 : 72, so the list returns to "Custom" (0), which is also
  // what is stored.
  const Case cases[] = {
      // The ratio shown (1 = 72) changes, so "Custom" ends selected with the scale's ratio.
      {true, 10, u"", 0, 0, u"1", u"50"},
      {false, 17, u"", 0, 0, u"1", u"1536"},
      {true, 12, u"", 0, 0, u"1", u"0.5"},
      {true, 1, u"", 0, 0, u"1", u"1"},
      // Typing after a pick keeps "Custom" and what was typed.
      {true, 1, u"2", 0, 0, u"1", u"2"},
      // "Custom" picked does nothing.
      {true, 0, u"", 0, 0, u"1", u"72"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cells << " " << c.pick);
    std::int32_t list = c.cells ? IDC_CELL_SCALE_LIST : IDC_FONT_SCALE_LIST;
    std::int32_t units = c.cells ? IDC_CELL_DRAWING_UNITS : IDC_FONT_DRAWING_UNITS;
    std::int32_t points = c.cells ? IDC_CELL_EXCEL_POINTS : IDC_FONT_EXCEL_POINTS;
    // 72 points are stored before each pick, so every pick below except "Custom" changes the
    // ratio.
    CRegistry::WriteString(kProduct, c.cells ? u"CellExcelPoints" : u"FontExcelPoints", u"72");
    // The font scale is on, so the font list is enabled and can be selected.
    CRegistry::WriteDword(kProduct, u"FontScaleOpt", 1);
    OnScale([&](SimDialog& p, SimSheet& s) {
      ASSERT_TRUE(p.Select(list, c.pick));
      if (!c.typedPoints.empty()) p.Type(points, c.typedPoints);
      EXPECT_EQ(p.ComboCurSel(list), c.shownIndex);
      EXPECT_EQ(p.ItemText(units), c.units);
      EXPECT_EQ(p.ItemText(points), c.points);
      s.ClickOk();
    });
    EXPECT_EQ(Dword(c.cells ? u"CellScaleIndex" : u"FontScaleIndex"), c.storedIndex);
    EXPECT_EQ(String(c.cells ? u"CellDrawingUnits" : u"FontDrawingUnits"), c.units);
    EXPECT_EQ(String(c.cells ? u"CellExcelPoints" : u"FontExcelPoints"), c.points);
  }

  // A ratio already showing the picked entry's keeps the entry selected.
  CRegistry::WriteString(kProduct, u"CellExcelPoints", u"1");
  OnScale([](SimDialog& p, SimSheet& s) {
    ASSERT_TRUE(p.Select(IDC_CELL_SCALE_LIST, 1));
    EXPECT_EQ(p.ComboCurSel(IDC_CELL_SCALE_LIST), 1);
    s.ClickOk();
  });
  EXPECT_EQ(Dword(u"CellScaleIndex"), 1);
}

TEST_F(ScalePage, PickingOneSideLeavesWhatWasTypedOnTheOther) {
  CRegistry::WriteDword(kProduct, u"FontScaleOpt", 1);
  OnScale([](SimDialog& p, SimSheet& s) {
    p.Type(IDC_FONT_DRAWING_UNITS, u"3");
    // Entry 5 sets the cell side to 1 : 10; the font side's typed 3 is left as it was.
    ASSERT_TRUE(p.Select(IDC_CELL_SCALE_LIST, 5));
    EXPECT_EQ(p.ItemText(IDC_FONT_DRAWING_UNITS), u"3");
    EXPECT_EQ(p.ItemText(IDC_CELL_EXCEL_POINTS), u"10");
    s.ClickOk();
  });
  EXPECT_EQ(String(u"FontDrawingUnits"), u"3");
  EXPECT_EQ(String(u"CellExcelPoints"), u"10");
}

TEST_F(ScalePage, StoredListPositions) {
  struct Case {
    std::int32_t stored, shown, storedBack;
  };
  // Negative becomes the first entry; beyond the list leaves no selection, which stores 1.
  const Case cases[] = {{40, -1, 1}, {-3, 0, 0}, {22, 22, 22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    CRegistry::WriteDword(kProduct, u"CellScaleIndex", c.stored);
    CRegistry::WriteDword(kProduct, u"FontScaleIndex", c.stored);
    OnScale([&](SimDialog& p, SimSheet& s) {
      EXPECT_EQ(p.ComboCurSel(IDC_CELL_SCALE_LIST), c.shown);
      EXPECT_EQ(p.ComboCurSel(IDC_FONT_SCALE_LIST), c.shown);
      s.ClickOk();
    });
    EXPECT_EQ(Dword(u"CellScaleIndex"), c.storedBack);
    EXPECT_EQ(Dword(u"FontScaleIndex"), c.storedBack);
  }
}

TEST_F(ScalePage, RefusedRatiosStoreNothingAndKeepTheSheetOnThePage) {
  struct Case {
    std::int32_t field;
    std::u16string_view typed;
    std::u16string_view message;
  };
  // 0.0000009 is refused, though 0.000001 passes in RatioProblemsInOrder. "nan" and "inf" get the
  // positive-real message, while "one" is refused earlier by the number check.
  const Case cases[] = {
      {IDC_CELL_DRAWING_UNITS, u"0", u"Please enter a positive real in drawing units field."},
      {IDC_FONT_DRAWING_UNITS, u"0.0000009", u"Please enter a positive real in drawing units field."},
      {IDC_CELL_EXCEL_POINTS, u"-5", u"Please enter a positive real in Excel points field."},
      {IDC_FONT_EXCEL_POINTS, u"0", u"Please enter a positive real in Excel points field."},
      // Not a number the companion can divide by.
      {IDC_CELL_EXCEL_POINTS, u"nan", u"Please enter a positive real in Excel points field."},
      {IDC_FONT_DRAWING_UNITS, u"inf", u"Please enter a positive real in drawing units field."},
      {IDC_CELL_DRAWING_UNITS, u"one", u"Please enter a number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::ToUtf8(c.typed));
    sim_.ui.messages.clear();
    CRegistry::WriteDword(kProduct, u"FontScaleOpt", 1);
    // The sheet starts on the Scale page, and OK is then pressed from page 0.
    CRegistry::WriteDword(kProduct, u"ActivePageIndex", 1);
    // Stays 0 while the sheet refuses, and becomes 1 only once the typed 2 is accepted.
    CRegistry::WriteDword(kProduct, u"DefineCellWidthsHeights", 0);
    for (auto name : {u"CellDrawingUnits", u"FontDrawingUnits"}) CRegistry::WriteString(kProduct, name, u"1");
    for (auto name : {u"CellExcelPoints", u"FontExcelPoints"}) CRegistry::WriteString(kProduct, name, u"72");
    Open([&](SimSheet& s) {
      ASSERT_TRUE(s.Page(1)->Type(c.field, c.typed));
      // Checked so that a completed store shows up through DefineCellWidthsHeights.
      s.Page(1)->ClickCheck(IDC_DEFINE_CELL_SIZES);
      // OK from the first page: a number the data exchange refuses keeps the Scale page from
      // being left at all; a ratio refused at the store brings the sheet back to it.
      s.SelectTab(0);
      s.ClickOk();
      EXPECT_FALSE(s.Ended());
      EXPECT_EQ(s.ActiveIndex(), 1);
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back(), c.message);
      // The map flag is not written while a ratio is refused.
      EXPECT_EQ(Dword(u"DefineCellWidthsHeights"), 0);
      // What was typed is still there to be put right.
      EXPECT_EQ(s.Page(1)->ItemText(c.field), c.typed);
      // Typing 2 gives a positive ratio, so the second OK ends the sheet and stores it.
      s.Page(1)->Type(c.field, u"2");
      s.ClickOk();
      EXPECT_TRUE(s.Ended());
    });
    EXPECT_EQ(Dword(u"DefineCellWidthsHeights"), 1);
    EXPECT_EQ(String(c.field == IDC_CELL_DRAWING_UNITS   ? u"CellDrawingUnits"
                     : c.field == IDC_CELL_EXCEL_POINTS  ? u"CellExcelPoints"
                     : c.field == IDC_FONT_DRAWING_UNITS ? u"FontDrawingUnits"
                                                         : u"FontExcelPoints"),
              u"2");
  }
}

TEST_F(ScalePage, RatioProblemsInOrder) {
  using options::ScaleRatioProblem;
  // Returns empty text when all four values are positive, and 0.000001 counts as positive.
  EXPECT_EQ(ScaleRatioProblem(1, 72, 1, 72), u"");
  EXPECT_EQ(ScaleRatioProblem(0.000001, 0.000001, 0.000001, 0.000001), u"");
  // Drawing units are looked at first, whatever the radio choices.
  EXPECT_EQ(ScaleRatioProblem(1, 0, 0, 72), u"Please enter a positive real in drawing units field.");
  // Excel points are checked after drawing units; here only the last value is not positive.
  EXPECT_EQ(ScaleRatioProblem(1, 72, 1, -1), u"Please enter a positive real in Excel points field.");
}

TEST_F(ScalePage, ButtonsOpenTheirDialogsWithTheSheetsMode) {
  CRegistry::WriteDword(kProduct, u"ActivePageIndex", 1);
  CRegistry::WriteDword(kProduct, u"DefineCellWidthsHeights", 1);
  CRegistry::WriteDword(kProduct, u"DefineFontSizes", 1);
  CRegistry::WriteDword(kProduct, u"FontScaleOpt", 1);
  // Records each opener call together with the mode it received.
  std::vector<std::string> opened;
  sim_.sheets.driver = [](SimSheet& s) {
    ASSERT_TRUE(s.Page(1)->Click(IDC_CELL_SIZES_BUTTON));
    ASSERT_TRUE(s.Page(1)->Click(IDC_FONT_SIZES_BUTTON));
    // A disabled button opens nothing.
    s.Page(1)->ClickCheck(IDC_DEFINE_FONT_SIZES);
    EXPECT_FALSE(s.Page(1)->Click(IDC_FONT_SIZES_BUTTON));
    s.ClickCancel();
  };
  // The sheet is built directly rather than through Open, so the openers can be replaced before
  // DoModal.
  options::COptionsSheet sheet(u"Options");
  sheet.SetFuncState(2);
  sheet.ScalePage().SetTableSizeOpener([&](std::int32_t mode) { opened.push_back("sizes " + std::to_string(mode)); });
  sheet.ScalePage().SetFontSizesOpener([&](std::int32_t mode) { opened.push_back("fonts " + std::to_string(mode)); });
  sheet.DoModal();
  // Both clicks received mode 2 from SetFuncState; the third, on a disabled button, added nothing.
  EXPECT_THAT(opened, ElementsAre("sizes 2", "fonts 2"));
}

TEST_F(ScalePage, ButtonsOpenTheMapDialogsInTheSheetsOptionKey) {
  CRegistry::WriteDword(kProduct, u"ActivePageIndex", 1);
  // Mode 1 is stored in the registry and also passed to Open. The scale values are written under
  // the current table's key, which is where the sheet then reads them.
  CRegistry::WriteDword(kProduct, u"FuncState", 1);
  std::u16string table = options::CurrentTableKey();
  CRegistry::WriteDword(table, u"DefineCellWidthsHeights", 1);
  CRegistry::WriteDword(table, u"DefineFontSizes", 1);
  CRegistry::WriteDword(table, u"FontScaleOpt", 1);
  // Two entries, separated by ";".
  CRegistry::WriteString(table, u"FontSizes", u"10:2*;12:3*");
  std::vector<std::uint16_t> shown;
  std::int32_t rows = -1;
  // Records each dialog's template, counts the rows of the font list, and closes the dialog.
  sim_.dialogs.driver = [&](SimDialog& d) {
    shown.push_back(d.Template().number);
    if (d.Template().number == IDD_FONT_SIZES) rows = d.List(IDC_FONT_LIST)->ItemCount();
    d.Close();
  };
  Open(
      [](SimSheet& s) {
        ASSERT_TRUE(s.Page(1)->Click(IDC_CELL_SIZES_BUTTON));
        ASSERT_TRUE(s.Page(1)->Click(IDC_FONT_SIZES_BUTTON));
        s.ClickCancel();
      },
      1);
  // The dialogs appear in the order of the clicks: table sizes first, then font sizes.
  EXPECT_THAT(shown, ElementsAre(IDD_TABLE_SIZE, IDD_FONT_SIZES));
  // The font-size map of the current table, as the sheet's mode chose.
  EXPECT_EQ(rows, 2);
}

}  // namespace
}  // namespace vellicor::testing_options
