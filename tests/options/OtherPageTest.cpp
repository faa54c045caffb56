// The "Other" page: what it shows with and without stored values, its handlers, the folder
// browser and its store rules.
#include <gmock/gmock.h>

#include "base/text/Utf16.h"
#include "tests/options/OptionsFixture.h"

namespace vellicor::testing_options {
namespace {

using ::testing::ElementsAre;
using namespace resources;

// OnOther passes funcState on to Open, so the tests that depend on the sheet's mode use it too.
class OtherPage : public OptionsTest {
 protected:
  // Opens the sheet on the "Other" page.
  std::intptr_t OnOther(std::function<void(SimDialog&, SimSheet&)> user, std::int32_t funcState = 0) {
    // Written before Open, so the sheet starts on page 3 and writes 3 back on OK.
    CRegistry::WriteDword(kProduct, u"ActivePageIndex", 3);
    return Open([&](SimSheet& s) { user(*s.Page(3), s); }, funcState);
  }
};

// With an empty registry, OK writes each default.
TEST_F(OtherPage, WithoutStoredValues) {
  OnOther([](SimDialog& p, SimSheet& s) {
    EXPECT_EQ(p.ItemText(IDC_ROTATION), u"0");
    EXPECT_EQ(p.ItemText(IDC_PICTURES_FOLDER), u"/home/u/Documents/Vellicor Pictures/");
    EXPECT_EQ(p.ItemText(IDC_LINK_PATH_TYPE), u"Full path");
    EXPECT_EQ(p.ComboCount(IDC_LINK_PATH_TYPE), 3);
    EXPECT_FALSE(p.IsItemChecked(IDC_HAS_SHIFT_CHAR));
    EXPECT_EQ(p.ItemText(IDC_SHIFT_CHAR), u"gjqpy");
    EXPECT_FALSE(p.IsItemEnabled(IDC_SHIFT_CHAR));
    EXPECT_FALSE(p.IsItemVisible(IDC_SHIFT_POINTS));
    EXPECT_FALSE(p.IsItemChecked(IDC_PARAGRAPH));
    EXPECT_EQ(p.ItemText(IDC_LINE_SPACING), u"1.16");
    EXPECT_FALSE(p.IsItemEnabled(IDC_LINE_SPACING));
    EXPECT_TRUE(p.IsItemVisible(IDC_EMBED_WORKBOOK));
    EXPECT_FALSE(p.IsItemVisible(IDC_INSERTION_POINT));
    EXPECT_EQ(p.ComboCurSel(IDC_INSERTION_POINT), 0);
    s.ClickOk();
  });
  EXPECT_EQ(String(u"RotationDegree"), u"0");
  EXPECT_EQ(String(u"PicturesFolder"), u"/home/u/Documents/Vellicor Pictures/");
  EXPECT_EQ(Dword(u"LinkPathType"), 0);
  EXPECT_EQ(String(u"ShiftChar"), u"gjqpy");
  EXPECT_EQ(String(u"ShiftPoints"), u"0");
  // The paragraph box is kept in the sign: with it unchecked, the 1.16 default is stored as
  // "-1.16".
  EXPECT_EQ(String(u"LineSpacing"), u"-1.16");
  EXPECT_EQ(Dword(u"InsertionPointType"), 0);
  EXPECT_EQ(Dword(u"ActivePageIndex"), 3);
}

// A positive stored spacing checks "Paragraph" and shows the number; unchecking the box stores it
// negated.
TEST_F(OtherPage, ParagraphFollowsTheSignOfTheStoredLineSpacing) {
  CRegistry::WriteString(kProduct, u"LineSpacing", u"2");
  OnOther([](SimDialog& p, SimSheet& s) {
    EXPECT_TRUE(p.IsItemChecked(IDC_PARAGRAPH));
    EXPECT_EQ(p.ItemText(IDC_LINE_SPACING), u"2");
    EXPECT_TRUE(p.IsItemEnabled(IDC_LINE_SPACING));
    ASSERT_TRUE(s.ClickApply());  // the layer page marked itself at its initialisation
    p.ClickCheck(IDC_PARAGRAPH);
    EXPECT_FALSE(p.IsItemEnabled(IDC_LINE_SPACING));
    EXPECT_FALSE(s.IsApplyEnabled());  // the handler does not mark the page
    s.ClickOk();
  });
  EXPECT_EQ(String(u"LineSpacing"), u"-2");

  // "--3.5" reads as unchecked and shows "3.5" with no sign.
  CRegistry::WriteString(kProduct, u"LineSpacing", u"--3.5");
  OnOther([](SimDialog& p, SimSheet& s) {
    EXPECT_FALSE(p.IsItemChecked(IDC_PARAGRAPH));
    EXPECT_EQ(p.ItemText(IDC_LINE_SPACING), u"3.5");
    s.ClickCancel();
  });
}

TEST_F(OtherPage, LineSpacingOutsideItsRangeBecomesTheDefault) {
  struct Case {
    std::u16string_view typed;
    bool paragraph;
    std::u16string_view stored;
  };
  // Spacings below 0.5 or above 4 give "1.16", signed by the paragraph box, and so does text that
  // is not a number. 0.5 itself passes, "4.0000005" passes as typed, and "2.50" is kept as typed,
  // not reformatted.
  const Case cases[] = {
      {u"0.3", true, u"1.16"},     {u"5", true, u"1.16"},       {u"0.3", false, u"-1.16"},
      {u"4.0000005", true, u"4.0000005"}, {u"0.5", false, u"-0.5"}, {u"2.50", true, u"2.50"},
      {u"abc", true, u"1.16"},
  };
  for (const auto& c : cases) EXPECT_EQ(options::StoredLineSpacing(c.typed, c.paragraph), c.stored) << text::ToUtf8(c.typed);

  // The page stores through the same rule: 5 with "Paragraph" checked becomes "1.16".
  OnOther([](SimDialog& p, SimSheet& s) {
    p.ClickCheck(IDC_PARAGRAPH);
    p.Type(IDC_LINE_SPACING, u"5");
    s.ClickOk();
  });
  EXPECT_EQ(String(u"LineSpacing"), u"1.16");
}

TEST_F(OtherPage, ShiftCharIsStoredTrimmedAndOnlyWhenNotEmpty) {
  struct Case {
    std::u16string_view typed;
    std::u16string_view stored;
  };
  // An empty field keeps the stored "kept". Spaces alone are not empty, so they are trimmed to ""
  // and that is stored.
  const Case cases[] = {{u"", u"kept"}, {u"   ", u""}, {u" ab c ", u"ab c"}};
  for (const auto& c : cases) {
    CRegistry::WriteString(kProduct, u"ShiftChar", u"kept");
    CRegistry::WriteDword(kProduct, u"HasShiftChar", 0);
    OnOther([&](SimDialog& p, SimSheet& s) {
      p.ClickCheck(IDC_HAS_SHIFT_CHAR);
      EXPECT_TRUE(p.IsItemEnabled(IDC_SHIFT_CHAR));
      p.Type(IDC_SHIFT_CHAR, c.typed);
      s.ClickOk();
    });
    EXPECT_EQ(String(u"ShiftChar"), c.stored) << text::ToUtf8(c.typed);
    // The checked box is stored whatever the text.
    EXPECT_EQ(Dword(u"HasShiftChar"), 1);
  }
}

// In mode 2 the box is hidden, yet its stored 1 is still shown checked and written back.
TEST_F(OtherPage, EmbedWorkbookIsHiddenOutsideModeZeroButStillStored) {
  CRegistry::WriteDword(kProduct, u"EmbedWorkbook", 1);
  OnOther(
      [](SimDialog& p, SimSheet& s) {
        EXPECT_FALSE(p.IsItemVisible(IDC_EMBED_WORKBOOK));
        EXPECT_TRUE(p.IsItemChecked(IDC_EMBED_WORKBOOK));
        s.ClickOk();
      },
      2);
  EXPECT_EQ(Dword(u"EmbedWorkbook"), 1);
}

TEST_F(OtherPage, PicturesFolderRules) {
  struct Case {
    std::u16string folder;
    bool checkDirectories;
    std::u16string_view message;  // empty: stored
  };
  // 259 characters pass and 260 are refused. Relative folders are resolved against
  // CurDrawingFolder. With directory checking on, "pics" is created under "/drawings", "deep/pics"
  // fails because "/drawings/deep" does not exist, and an absolute folder is not checked.
  const Case cases[] = {
      {u"", false, u"Please enter a valid path."},
      {std::u16string(260, u'a'), false, u"Please enter a valid path."},
      {std::u16string(259, u'a'), false, u""},
      {u"pics", true, u""},                                            // parent exists: created
      {u"deep/pics", true, u"Failed to create /drawings/deep/pics"},  // parent missing
      {u"/abs/pics", true, u""},                                       // absolute: not checked
  };
  for (const auto& c : cases) {
    sim_.ui.messages.clear();
    CRegistry::WriteString(kProduct, u"CurDrawingFolder", u"/drawings");
    CRegistry::WriteString(kProduct, u"PicturesFolder", u"before");
    // The rotation shows whether the page stored anything: a refused folder keeps "1" here as
    // well.
    CRegistry::WriteString(kProduct, u"RotationDegree", u"1");
    sim_.files.checkDirectories = c.checkDirectories;
    sim_.files.directories = {u"/drawings"};
    OnOther([&](SimDialog& p, SimSheet& s) {
      p.Type(IDC_PICTURES_FOLDER, c.folder);
      p.Type(IDC_ROTATION, u"2");
      s.ClickOk();
    });
    if (c.message.empty()) {
      EXPECT_TRUE(Messages().empty()) << text::ToUtf8(c.folder);
      EXPECT_EQ(String(u"PicturesFolder"), c.folder);
      EXPECT_EQ(String(u"RotationDegree"), u"2");
      if (c.folder == u"pics") EXPECT_TRUE(sim_.files.DirectoryExists(u"/drawings/pics"));
    } else {
      EXPECT_THAT(Messages(), ElementsAre(c.message)) << text::ToUtf8(c.folder);
      EXPECT_EQ(String(u"PicturesFolder"), u"before");
      EXPECT_EQ(String(u"RotationDegree"), u"1");
    }
  }
}

TEST_F(OtherPage, BrowsingPicksAFolderWithoutItsTrailingSeparator) {
  // The responder returns a folder with a trailing backslash, which the page drops.
  sim_.commonDialogs.folderResponder = [](std::u16string_view) { return std::optional<std::u16string>(u"C:\\Pics\\"); };
  OnOther([](SimDialog& p, SimSheet& s) {
    // Apply comes first, so an enabled Apply afterwards shows that the browse itself marked the
    // page.
    ASSERT_TRUE(s.ClickApply());
    p.Click(IDC_BROWSE_FOLDER);
    EXPECT_TRUE(s.IsApplyEnabled());
    // Typed between the two browses: choosing a folder changes only the folder field.
    p.Type(IDC_ROTATION, u"33");
    p.Click(IDC_BROWSE_FOLDER);
    EXPECT_EQ(p.ItemText(IDC_PICTURES_FOLDER), u"C:\\Pics");
    EXPECT_EQ(p.ItemText(IDC_ROTATION), u"33");  // what was typed elsewhere stays
    s.ClickOk();
  });
  EXPECT_THAT(sim_.commonDialogs.folderBrowsers, ElementsAre(u"Pick a Directory", u"Pick a Directory"));
  EXPECT_EQ(String(u"PicturesFolder"), u"C:\\Pics");

  // A null responder acts as a cancelled browser.
  sim_.commonDialogs.folderResponder = nullptr;  // cancelled: nothing changes
  OnOther([](SimDialog& p, SimSheet& s) {
    ASSERT_TRUE(s.ClickApply());
    p.Click(IDC_BROWSE_FOLDER);
    EXPECT_EQ(p.ItemText(IDC_PICTURES_FOLDER), u"C:\\Pics");
    EXPECT_FALSE(s.IsApplyEnabled());
    s.ClickCancel();
  });
}

TEST_F(OtherPage, StoredListPositionsAndKeys) {
  CRegistry::WriteDword(kProduct, u"LinkPathType", 2);
  CRegistry::WriteDword(kProduct, u"InsertionPointType", 9);
  // In mode 1, OnlyPrintArea is read from the current table's key, not the product key.
  CRegistry::WriteDword(options::CurrentTableKey(), u"OnlyPrintArea", 1);
  OnOther(
      [](SimDialog& p, SimSheet& s) {
        EXPECT_EQ(p.ItemText(IDC_LINK_PATH_TYPE), u"No path");
        EXPECT_EQ(p.ComboCurSel(IDC_INSERTION_POINT), -1);  // beyond the list: no selection
        EXPECT_TRUE(p.IsItemChecked(IDC_ONLY_PRINT_AREA));  // mode 1: the current table's key
        p.Select(IDC_LINK_PATH_TYPE, 1);
        EXPECT_TRUE(s.IsApplyEnabled());
        p.ClickCheck(IDC_USE_RANGE_NAME);
        s.ClickOk();
      },
      1);
  // LinkPathType stays in the product key, while UseRangeName and InsertionPointType go to the
  // table key. The empty insertion selection stores -1, and the product key gets no UseRangeName.
  EXPECT_EQ(Dword(u"LinkPathType"), 1);
  EXPECT_EQ(CRegistry::ReadDword(options::CurrentTableKey(), u"UseRangeName", -1), 1);
  EXPECT_EQ(CRegistry::ReadDword(options::CurrentTableKey(), u"InsertionPointType", 7), -1);
  EXPECT_EQ(Dword(u"UseRangeName", -1), -1);
}

}  // namespace
}  // namespace vellicor::testing_options
