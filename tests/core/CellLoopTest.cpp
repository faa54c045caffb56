/*
 * Exercises the import's per-cell loop: each test builds cells and styles on the active sheet,
 * selects a range, connects, imports and reads the records in received_.cells in the order they
 * were sent. The tests cover row-major order and progress, hidden columns, empty-cell defaults,
 * printed gridlines, general alignment, merged blocks, text escaping, reuse of the record buffer
 * between cells, and which formulas reach the records under the ImageFunc and TableObjOpt options.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "base/text/Utf16.h"
#include "support/Fixtures.h"

namespace vellicor::testing {
namespace {

using ::testing::ElementsAre;

class CellLoop : public ImportTest {};

// A1:B3 has 3 rows and 2 columns; the size message precedes the cells, and the progress bar's
// upper bound is 3*2 = 6 cells, all of them reached by the end.
TEST_F(CellLoop, RowMajorOrderProgressAndTableSize) {
  Select(u"A1:B3");
  Connect();
  EXPECT_EQ(Import(1), 0);
  ASSERT_EQ(received_.kinds.front(), "size 3 2");
  std::vector<std::u16string> order;
  for (const auto& c : received_.cells) order.push_back(FieldText(c.address));
  EXPECT_THAT(order, ElementsAre(u"$A$1", u"$B$1", u"$A$2", u"$B$2", u"$A$3", u"$B$3"));
  const auto& progress = *sim_.ui.progress.at(0);
  EXPECT_THAT(progress.texts, ElementsAre(u"Reading the Excel data...", u"Table Size: 3 rows X 2 columns"));
  EXPECT_EQ(progress.upper, 6);
  EXPECT_EQ(progress.pos, 6);
}

// Column A is 40 wide and column B is hidden; a hidden cell adds no width, so C1 starts at A1's
// width of 40.
TEST_F(CellLoop, HiddenColumnSendsAMinimalRecord) {
  Sheet().SetColumnWidth(1, 40);
  Sheet().SetColumnHidden(2, true);
  Select(u"A1:C1");
  Connect();
  EXPECT_EQ(Import(1), 0);
  ASSERT_EQ(received_.cells.size(), 3u);
  const CellRecord& hidden = received_.cells[1];
  EXPECT_EQ(hidden.width, 0);
  EXPECT_EQ(hidden.height, 15);
  // Only size, width, height, underline, range text and sheet name are set.
  CellRecord expected;
  // memcmp compares every byte, so the expected record starts from Reset and changes only the
  // listed fields; anything else written to the hidden cell's record makes the comparison fail.
  expected.Reset();
  expected.width = 0;
  expected.height = 15;
  text::CopyToField(expected.rangeText, 64, u"$A$1:$C$1");
  text::CopyToField(expected.sheetName, 128, u"Sheet1");
  EXPECT_EQ(std::memcmp(&hidden, &expected, sizeof expected), 0);
  EXPECT_EQ(FieldText(received_.cells[2].address), u"$C$1");
  EXPECT_EQ(received_.cells[2].left, received_.cells[0].width);
  EXPECT_EQ(received_.cells[0].width, 40);
}

// An unmerged cell reports itself as its merge area, with its own width as the merge width.
TEST_F(CellLoop, EmptyVisibleCellCarriesDefaults) {
  Select(u"A1");
  Connect();
  Import(1);
  const CellRecord& c = received_.cells.at(0);
  EXPECT_EQ(FieldText(c.text), u"");
  EXPECT_EQ(FieldText(c.fontName), u"Calibri");
  EXPECT_EQ(c.fontSize, 11);
  EXPECT_EQ(c.underline, -4142);
  EXPECT_EQ(c.edgeTop.lineStyle, -4142);
  EXPECT_EQ(c.edgeTop.weight, 0);
  EXPECT_EQ(c.horzAlign, 1);
  EXPECT_EQ(c.vertAlign, -4107);
  EXPECT_EQ(FieldText(c.mergeAddress), u"$A$1");
  EXPECT_EQ(c.mergeWidth, c.width);
}

// With printed gridlines on, each side without a border takes line style 1, weight 2 and colour 0,
// and is not marked as coming from a condition.
TEST_F(CellLoop, PrintedGridlinesStandInForMissingSides) {
  Sheet().printGridlines = true;
  Select(u"A1");
  Connect();
  Import(1);
  const CellRecord& c = received_.cells.at(0);
  for (const BorderEdge* e : {&c.edgeLeft, &c.edgeTop, &c.edgeRight, &c.edgeBottom}) {
    EXPECT_EQ(e->lineStyle, 1);
    EXPECT_EQ(e->weight, 2);
    EXPECT_EQ(e->color, 0);
    EXPECT_EQ(e->fromCondition, 0);
  }
  EXPECT_EQ(c.diagDown.lineStyle, -4142);  // the diagonals get no gridline
}

// Each case fills one column of row 1, A to F. Numbers go right unless the orientation is
// downward, where they go left; text and empty cells keep general alignment.
TEST_F(CellLoop, GeneralAlignmentFollowsTheValueType) {
  struct Case { std::int32_t orientation; bool number; const char16_t* text; std::int32_t expected; };
  const Case cases[] = {
      {-4128, true, nullptr, -4152},   // a number goes right
      {-4128, false, u"abc", 1},       // text stays general
      {-4171, true, nullptr, -4152},   // upward: right
      {-4170, true, nullptr, -4131},   // downward: left
      {-4128, false, nullptr, 1},      // empty cell: general
      {-4128, true, u"date", -4152},   // a date is right-aligned too
  };
  int col = 1;
  for (const auto& c : cases) {
    model::CellStyle style;
    style.orientation = c.orientation;
    // The "date" text only chooses a date number format: the cell holds the number 42, since
    // number is tested before text.
    if (c.text && std::u16string_view(c.text) == u"date") style.numberFormat = u"m/d/yyyy";
    auto& cell = Sheet().At(1, col);
    if (c.number) cell.value = model::CellValue::Number(42);
    else if (c.text) cell.value = model::CellValue::Text(c.text);
    cell.style = Book().AddStyle(style);
    ++col;
  }
  Select(u"A1:F1");
  Connect();
  Import(1);
  ASSERT_EQ(received_.cells.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(received_.cells[i].horzAlign, cases[i].expected) << i;
}

// The whole B2:C3 block goes to every cell: 96 wide for two columns and 30 high for two rows of
// 15. Only the top-left cell carries the text.
TEST_F(CellLoop, MergedBlockGivesEveryCellTheArea) {
  Sheet().AddMerge({2, 2, 3, 3});
  SetText(2, 2, u"merged");
  Select(u"B2:C3");
  Connect();
  Import(1);
  ASSERT_EQ(received_.cells.size(), 4u);
  for (const auto& c : received_.cells) {
    EXPECT_EQ(FieldText(c.mergeAddress), u"$B$2:$C$3");
    EXPECT_EQ(c.mergeWidth, 96);
    EXPECT_EQ(c.mergeHeight, 30);
  }
  EXPECT_EQ(FieldText(received_.cells[0].text), u"merged");
  EXPECT_EQ(FieldText(received_.cells[1].text), u"");
}

// Braces and backslashes are escaped with a backslash; a text of 4096 units is sent empty.
TEST_F(CellLoop, TextIsEscapedAndLongTextDropped) {
  SetText(1, 1, u"a{b}\\c");
  SetText(1, 2, std::u16string(4096, u'x'));
  Select(u"A1:B1");
  Connect();
  Import(1);
  EXPECT_EQ(FieldText(received_.cells[0].text), u"a\\{b\\}\\\\c");
  EXPECT_EQ(FieldText(received_.cells[1].text), u"");
}

// One record serves every cell and is cleared only as far as the last text reached: each record
// must hold its own text and nothing of a longer one before it, even past a zero unit.
TEST_F(CellLoop, EachRecordHoldsOnlyItsOwnText) {
  // Long texts are followed by short ones, an empty cell, text with embedded zeros and a text near
  // the limit, so any units left over from a longer predecessor would show in a later record.
  const std::u16string texts[] = {std::u16string(3000, u'{'), u"short", u"", std::u16string(u"ab\0cd\0ef", 8), u"x",
                                  std::u16string(4095, u'y'), u"z"};
  std::int32_t col = 1;
  for (const auto& t : texts) {
    // An empty text leaves its cell unset, giving an empty cell rather than an empty string.
    if (!t.empty()) SetText(1, col, t);
    ++col;
  }
  Select(u"A1:G1");
  Connect();
  Import(1);
  ASSERT_EQ(received_.cells.size(), std::size(texts));
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    // The expected field starts zeroed and has the record field's length, so memcmp over the whole
    // field also checks the units past the terminator.
    char16_t expected[std::size(CellRecord{}.text)] = {};
    EscapeRecordText(texts[i], expected, std::size(expected));
    EXPECT_EQ(std::memcmp(received_.cells[i].text, expected, sizeof expected), 0) << "cell " << i + 1;
  }
}

// SetFormula stores the formula with a cached value of 0, so each cell also reads as a number.
class Formulas : public CellLoop {
 protected:
  void SetFormula(std::int32_t row, std::int32_t col, std::u16string formula) {
    auto& cell = Sheet().At(row, col);
    cell.SetFormula(std::move(formula));
    cell.value = model::CellValue::Number(0);
  }
};

// Cells referring to the IMAGE cell, relatively or absolutely, take its formula normalised without
// "=" and spaces; a reference to another sheet keeps its own formula.
TEST_F(Formulas, ImageFormulaIsInheritedByReferringCells) {
  SetOption(u"ExcelImageFunc", 1);
  SetFormula(2, 2, u"= IMAGE( $D$2 )");
  SetFormula(3, 2, u"=B2");
  SetFormula(4, 2, u"=$B$2");
  SetFormula(5, 2, u"=Sheet2!B2");
  Select(u"B2:B5");
  Connect();
  Import(1);
  ASSERT_EQ(received_.cells.size(), 4u);
  EXPECT_EQ(FieldText(received_.cells[0].formula), u"= IMAGE( $D$2 )");
  EXPECT_EQ(FieldText(received_.cells[1].formula), u"IMAGE($D$2)");
  EXPECT_EQ(FieldText(received_.cells[2].formula), u"IMAGE($D$2)");
  EXPECT_EQ(FieldText(received_.cells[3].formula), u"=Sheet2!B2");
  EXPECT_EQ(FieldText(received_.cells[0].numberFormat), u"General");
}

TEST_F(Formulas, ReferringCellReadFirstKeepsItsOwnFormula) {
  SetOption(u"ExcelImageFunc", 1);
  SetFormula(2, 2, u"=IMAGE(D2)");
  SetFormula(3, 2, u"=B2");
  // B3 is read before B2, so it keeps its own "=B2".
  Select(u"B3,B2");
  Connect();
  Import(1);
  EXPECT_EQ(FieldText(received_.cells[0].formula), u"=B2");
}

// With neither option set, a formula cell sends no formula and no number format.
TEST_F(Formulas, NotTakenLeavesFormulaAndFormatEmpty) {
  SetFormula(1, 1, u"=1+1");
  Select(u"A1");
  Connect();
  Import(1);
  EXPECT_EQ(FieldText(received_.cells[0].formula), u"");
  EXPECT_EQ(FieldText(received_.cells[0].numberFormat), u"");
}

TEST_F(Formulas, TableObjectWithImportFormulaTakesThem) {
  SetOption(u"TableObjOpt", 1);
  SetFormula(1, 1, u"=1+1");
  // One "=" and 511 ones make 512 units, too long to send, so that cell's formula field stays
  // empty.
  SetFormula(1, 2, u"=" + std::u16string(511, u'1'));  // 512 characters: not sent
  Select(u"A1:B1");
  Connect();
  Import(1);
  EXPECT_EQ(FieldText(received_.cells[0].formula), u"=1+1");
  EXPECT_EQ(FieldText(received_.cells[1].formula), u"");
}

}  // namespace
}  // namespace vellicor::testing
