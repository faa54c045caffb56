// What the import makes of the active sheet's kind, and the name a selection goes by.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text/Utf16.h"
#include "support/Fixtures.h"

namespace vellicor::testing {
namespace {

using ::testing::ElementsAre;

class ActiveSheet : public ImportTest {};

TEST_F(ActiveSheet, AChartSheetIsRefusedLikeAMissingSheet) {
  SetNumber(1, 1, 1);
  Book().AddSheet(u"Chart1", model::SheetKind::Chart);
  Book().activeSheet = 1;
  Select(u"A1");
  Connect();
  EXPECT_EQ(Import(0), 1378);
  EXPECT_EQ(Import(1), 1378);
  EXPECT_THAT(MessageTexts(), ElementsAre(u"Invalid active worksheet: 0x80004002, 1373",
                                          u"Invalid active worksheet: 0x80004002, 1373"));
  EXPECT_TRUE(received_.kinds.empty());
  EXPECT_THAT(host_->screenUpdatingLog, ElementsAre(false, true, false, true));
}

TEST_F(ActiveSheet, AWorksheetAfterAChartSheetKeepsItsIndexForNames) {
  // Sheet indexes count chart sheets: the name scoped to index 2 belongs to "Data".
  Book().AddSheet(u"Chart1", model::SheetKind::Chart);
  model::Sheet& data = Book().AddSheet(u"Data");
  data.At(2, 2).value = model::CellValue::Number(5);
  data.GetSelection().areas = {model::Rect{2, 2, 3, 3}};
  Book().names.push_back({u"Local", 2, u"Data!$B$2:$C$3"});
  Book().activeSheet = 2;
  SetOption(u"UseRangeName", 1);
  Connect();
  EXPECT_EQ(Import(1), 0);
  ASSERT_EQ(received_.cells.size(), 4u);
  EXPECT_EQ(FieldText(received_.cells[0].rangeText), u"Data!Local");
  EXPECT_EQ(FieldText(received_.cells[0].sheetName), u"Data");
}

TEST_F(ActiveSheet, ASheetLevelNameComesQualifiedByItsSheet) {
  // The sheet name is quoted when a reference could not name it bare.
  const struct { const char16_t* sheet; const char16_t* expected; } cases[] = {
      {u"Sheet1", u"Sheet1!Local"},     {u"My Sheet", u"'My Sheet'!Local"}, {u"It's", u"'It''s'!Local"},
      {u"A1", u"'A1'!Local"},           {u"2024", u"'2024'!Local"},         {u"R1C1", u"'R1C1'!Local"},
      {u"Q3.Plan_2", u"Q3.Plan_2!Local"}, {u"a-b", u"'a-b'!Local"},
  };
  Book().names.push_back({u"Prices", -1, u"$B$2:$C$4"});  // a workbook-level name on the same cells
  Book().names.push_back({u"Local", 0, u"$B$2:$C$4"});
  Select(u"B2:C4");
  SetOption(u"UseRangeName", 1);
  Connect();
  for (const auto& c : cases) {
    Sheet().SetName(c.sheet);
    received_ = {};
    EXPECT_EQ(Import(1), 0);
    ASSERT_FALSE(received_.cells.empty());
    EXPECT_EQ(text::ToUtf8(FieldText(received_.cells[0].rangeText)), text::ToUtf8(c.expected));
  }
}

}  // namespace
}  // namespace vellicor::testing
