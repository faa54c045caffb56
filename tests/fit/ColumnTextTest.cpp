// Range.Text of numbers in columns too narrow for them, and fitted row heights. The cases with
// Excel's own answers measure with the real fonts and skip without them; the rules around the
// measuring use a fixed-width stand-in.
#include <gtest/gtest.h>

#include <cmath>

#include "spreadsheet/model/CellFit.h"

namespace vellicor::model {
namespace {

using textmetrics::DefaultMeasurer;
using textmetrics::FontSpec;

// Every character 7 pixels but '.' (4); lines 18 pixels at 11 points.
class FixedMeasurer : public textmetrics::Measurer {
 public:
  bool known = true;
  std::optional<int> TextWidth(const FontSpec&, std::u16string_view text) const override {
    if (!known) return std::nullopt;
    int w = 0;
    for (char16_t c : text) w += c == u'.' ? 4 : 7;
    return w;
  }
  std::optional<int> LineHeight(const FontSpec& f) const override {
    if (!known) return std::nullopt;
    return static_cast<int>(std::lround(f.size * 18 / 11));
  }
};

bool HaveFonts() {
  return textmetrics::FontFile(u"Calibri", false, false) && textmetrics::FontFile(u"Arial", false, false) &&
         DefaultMeasurer().TextWidth({u"Calibri", 11}, u"0");
}
#define REQUIRE_FONTS() \
  if (!HaveFonts()) GTEST_SKIP() << "no Carlito/Liberation fonts, or this build measures no text"

struct Book {
  Workbook wb;
  Sheet& sheet = wb.AddSheet(u"Sheet1");
  // A cell of column 1 in its own row, in a column `pixels` wide.
  std::int32_t Put(CellValue value, double pixels, std::u16string format = u"General", Font font = {}) {
    std::int32_t row = ++rows;
    CellStyle style;
    style.numberFormat = std::move(format);
    style.font = std::move(font);
    sheet.At(row, 1) = Cell(std::move(value), wb.AddStyle(style));
    sheet.SetColumnWidth(1, pixels * 0.75);
    return row;
  }
  std::int32_t rows = 0;
};

Font Arial10() {
  Font f;
  f.name = u"Arial";
  f.size = 10;
  return f;
}

TEST(ColumnText, MatchesExcelInNarrowColumns) {
  REQUIRE_FONTS();
  struct Case {
    double pixels;  // column width; 64 is the default 8.43 characters of Calibri 11
    const char16_t* format;
    double value;
    const char16_t* expected;
    Font font = {};
  };
  const Case cases[] = {
      {64, u"General", 3.14159265358979, u"3.141593"},
      {64, u"General", 12345678, u"12345678"},  // 8 digits of 7 pixels in 59: just fits
      {64, u"General", 123456789, u"1.23E+08"},
      {64, u"General", -123456789, u"-1.23E+08"},  // the minus sign is narrow
      {64, u"General", 1234567.891, u"1234568"},
      {79, u"General", 123456789012, u"1.23457E+11"},  // the 11-character text, 74 pixels
      {78, u"General", 123456789012, u"1.2346E+11"},
      {120, u"General", 3.14159265358979, u"3.141592654"},  // wide: General's own 11 characters
      {12, u"General", 7, u"7"},  // a column of 1 character holds one digit
      {12, u"General", 12, u"#"},
      {64, u"0.00", 12345.678, u"12345.68"},
      {64, u"0.00", 1234567.891, u"########"},  // other formats do not shorten
      {64, u"#,##0", 1234567, u"1,234,567"},
      {30, u"m/d/yyyy", 45000, u"###"},
      {64, u"dddd, mmmm d, yyyy", 45000, u"########"},
      {100, u"m/d/yyyy", -1, u"#############"},  // a date the format cannot show fills the column
      {64, u"General", 12345678, u"12345678", Arial10()},
  };
  for (const auto& c : cases) {
    Book b;
    std::int32_t row = b.Put(CellValue::Number(c.value), c.pixels, c.format, c.font);
    EXPECT_EQ(ColumnText(b.wb, b.sheet, row, 1, DefaultMeasurer()), c.expected)
        << c.value << " in " << c.pixels << " px";
  }
}

TEST(TextMetrics, MeasuresAsExcelOnScreen) {
  REQUIRE_FONTS();
  const auto& m = DefaultMeasurer();
  EXPECT_EQ(m.TextWidth({u"Calibri", 11}, u"0"), 7);  // the maximum digit widths of column widths
  EXPECT_EQ(m.TextWidth({u"Arial", 10}, u"0"), 7);
  EXPECT_EQ(m.TextWidth({u"Calibri", 11}, u"00000000"), 56);  // whole pixels per character
  EXPECT_EQ(m.LineHeight({u"Calibri", 11}), 18);  // with 2 pixels of padding: 15 pt rows
  EXPECT_EQ(m.LineHeight({u"Arial", 10}), 15);    // 12.75 pt rows
  EXPECT_GT(m.TextWidth({u"Calibri", 11, true}, u"abcdefghijklmnopqrstuvwxyz"), m.TextWidth({u"Calibri", 11}, u"abcdefghijklmnopqrstuvwxyz"));
  EXPECT_FALSE(m.TextWidth({u"No Such Font", 11}, u"0"));
  EXPECT_FALSE(m.LineHeight({u"Calibri", 0}));
}

TEST(ColumnText, OnlyNumbersGiveWay) {
  FixedMeasurer m;
  Book b;
  auto text = b.Put(CellValue::Text(u"a long text that runs on"), 20);
  auto flag = b.Put(CellValue::Boolean(true), 20);
  auto number = b.Put(CellValue::Number(123456), 20);  // 15 pixels of room
  EXPECT_EQ(ColumnText(b.wb, b.sheet, text, 1, m), u"a long text that runs on");
  EXPECT_EQ(ColumnText(b.wb, b.sheet, flag, 1, m), u"TRUE");
  EXPECT_EQ(ColumnText(b.wb, b.sheet, number, 1, m), u"##");
  b.sheet.At(number, 1).SetShownText(u"fixed");  // a text fixed by whoever made the cell stays
  EXPECT_EQ(ColumnText(b.wb, b.sheet, number, 1, m), u"fixed");
}

TEST(ColumnText, FullTextWithoutMeasuresOrWidth) {
  FixedMeasurer m;
  Book b;
  auto row = b.Put(CellValue::Number(123456789), 20);
  m.known = false;
  EXPECT_EQ(ColumnText(b.wb, b.sheet, row, 1, m), u"123456789");
  m.known = true;
  b.sheet.SetColumnHidden(1, true);
  EXPECT_EQ(ColumnText(b.wb, b.sheet, row, 1, m), u"123456789");
}

TEST(ColumnText, MergedCellUsesTheWholeArea) {
  FixedMeasurer m;
  Book b;
  auto row = b.Put(CellValue::Number(123456789), 40);
  b.sheet.SetColumnWidth(2, 40 * 0.75);
  EXPECT_EQ(ColumnText(b.wb, b.sheet, row, 1, m), u"1E+08");  // 35 pixels of room
  b.sheet.AddMerge(Rect{row, 1, row, 2});
  EXPECT_EQ(ColumnText(b.wb, b.sheet, row, 1, m), u"123456789");  // 75
}

TEST(RowHeight, FitsFontsAndWrappedLinesAsExcel) {
  REQUIRE_FONTS();
  Book b;
  auto style = [&](double size, bool wrap, std::u16string name = u"Calibri") {
    CellStyle s;
    s.font.name = std::move(name);
    s.font.size = size;
    s.wrapText = wrap;
    return b.wb.AddStyle(s);
  };
  struct Case {
    const char16_t* text;
    double size;
    bool wrap;
    double points;
    const char16_t* font = u"Calibri";
  };
  // Column A keeps the default 64 pixels: 59 for text.
  const Case cases[] = {
      {u"x", 11, false, 15},
      {u"x", 8, false, 15},  // smaller fonts do not shrink the row
      {u"x", 14, false, 18.75},
      {u"x", 20, false, 26.25},
      {u"1234567 1234567 1234567", 11, false, 15},
      {u"1234567 1234567 1234567", 11, true, 45},  // three lines of 20 pixels
      {u"one\ntwo", 11, true, 30},
      {u"123456789012345678", 11, true, 45},  // a word wider than the line breaks anywhere
  };
  for (const auto& c : cases) {
    std::int32_t row = ++b.rows;
    b.sheet.At(row, 1) = Cell(CellValue::Text(c.text), style(c.size, c.wrap, c.font));
    auto h = FittedRowHeight(b.wb, b.sheet, row, DefaultMeasurer());
    ASSERT_TRUE(h) << row;
    EXPECT_DOUBLE_EQ(*h, c.points) << "row " << row;
  }
}

TEST(RowHeight, FitRowsLeavesStatedHiddenAndMergedRows) {
  FixedMeasurer m;
  Book b;
  CellStyle big;
  big.font.size = 22;  // 36 + 2 pixels
  auto s = b.wb.AddStyle(big);
  for (std::int32_t row = 1; row <= 5; ++row) b.sheet.At(row, 1) = Cell(CellValue::Text(u"x"), s);
  b.sheet.At(6, 1) = Cell(CellValue::Text(u"x"));
  b.sheet.SetRowHeight(2, 10);
  b.sheet.SetRowHidden(3, true);
  b.sheet.AddMerge(Rect{4, 1, 5, 1});
  FitRowHeights(b.wb, b.sheet, {2}, m);
  EXPECT_DOUBLE_EQ(b.sheet.RowHeight(1), 28.5);
  EXPECT_DOUBLE_EQ(b.sheet.RowHeight(2), 10);
  EXPECT_DOUBLE_EQ(b.sheet.RowHeight(3), 0);
  EXPECT_DOUBLE_EQ(b.sheet.RowHeight(4), 15);
  EXPECT_DOUBLE_EQ(b.sheet.RowHeight(6), 15);
  m.known = false;
  EXPECT_FALSE(FittedRowHeight(b.wb, b.sheet, 1, m));
}

}  // namespace
}  // namespace vellicor::model
