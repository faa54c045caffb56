// The texts the model hands the host for every cell: numbers under General, A1 addresses, and
// the value type a format gives a number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "base/text/Utf16.h"
#include "spreadsheet/host/HostApplication.h"
#include "spreadsheet/model/A1.h"
#include "spreadsheet/model/Workbook.h"
#include "spreadsheet/numfmt/NumberFormat.h"

namespace vellicor::model {
namespace {

// Numbers under General are shown without going through the format code: the text must be the
// one the formatter gives for "General", signs, rounding and scientific forms included.
TEST(CellText, GeneralNumbersShowAsTheFormatterWritesThem) {
  const double kValues[] = {0.0, -0.0, 1, -1, 48, 0.5, -0.25, 3.14159265358979, -3.14159265358979, 123456789012.0,
                            -123456789012.0, 99999999999.0, 1e11, 1e-5, -1e-10, 1.5e-300, 5e-324, 1e308, -1.7976931348623157e308,
                            0.1 + 0.2, 2.5e15, std::numeric_limits<double>::infinity(), std::nan("")};
  Workbook wb;
  Sheet& sheet = wb.AddSheet(u"S");
  std::int32_t row = 1;
  for (double v : kValues) {
    sheet.At(row, 1).value = CellValue::Number(v);
    EXPECT_EQ(wb.DisplayText(sheet, row, 1), numfmt::FormatNumber(u"General", v).text) << v;
    ++row;
  }
  // Another format still goes through the formatter.
  CellStyle percent;
  percent.numberFormat = u"0.0%";
  sheet.At(row, 1) = Cell(CellValue::Number(0.25), wb.AddStyle(percent));
  EXPECT_EQ(wb.DisplayText(sheet, row, 1), u"25.0%");
}

TEST(CellText, AddressesOfCellsAndBlocks) {
  struct Case {
    Rect rect;
    bool rowAbs, colAbs;
    std::u16string_view expected;
  };
  const Case kCases[] = {
      {{1, 1, 1, 1}, true, true, u"$A$1"},
      {{7, 3, 7, 3}, false, false, u"C7"},
      {{7, 3, 8, 5}, true, false, u"C$7:E$8"},
      {{7, 3, 8, 5}, false, true, u"$C7:$E8"},
      {{1048576, 16384, 1048576, 16384}, true, true, u"$XFD$1048576"},
      {{1, 26, 2, 27}, true, true, u"$Z$1:$AA$2"},
      {{1, 702, 1, 703}, false, false, u"ZZ1:AAA1"},
      {{1, 1, 1048576, 16384}, true, true, u"$A$1:$XFD$1048576"},
  };
  for (const Case& c : kCases) EXPECT_EQ(FormatAddress(c.rect, c.rowAbs, c.colAbs), c.expected);
  EXPECT_EQ(FormatAddress(std::vector<Rect>{{1, 1, 1, 1}, {2, 2, 3, 3}}), u"$A$1,$B$2:$C$3");
  EXPECT_EQ(ColumnName(0), u"");
  EXPECT_EQ(ColumnName(std::numeric_limits<std::int32_t>::max()), u"FXSHRXW");
  // Out-of-sheet values are written as they are, never past the text's room.
  EXPECT_EQ(FormatAddress(Rect{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()}),
            u"$FXSHRXW$-2147483648:$FXSHRXW$2147483647");
}

// Range.Value types a number by its format; the host remembers the kinds of the formats it met,
// which must follow a style whose format changes.
TEST(CellText, ValueTypeFollowsTheFormatOfTheMoment) {
  auto host = standin::HostApplication::Create();
  auto book = std::make_unique<Workbook>();
  Workbook& wb = *book;
  Sheet& sheet = wb.AddSheet(u"S");
  sheet.At(1, 1).value = CellValue::Number(45000);
  host->AddWorkbook(std::move(book));
  DispatchPtr cell = host->ApplicationObject()->GetObject(host::Member::Range, {Variant::String(u"A1")});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->Get(host::Member::Value).Type(), VT_R8);
  wb.DefaultStyle().numberFormat = u"yyyy-mm-dd";
  EXPECT_EQ(cell->Get(host::Member::Value).Type(), VT_DATE);
  wb.DefaultStyle().numberFormat = u"$#,##0.00";
  EXPECT_EQ(cell->Get(host::Member::Value).Type(), VT_CY);
  for (const char16_t* code : {u"0", u"0.0", u"0.00", u"0.000", u"0.0000"}) {  // more formats than are remembered
    wb.DefaultStyle().numberFormat = code;
    EXPECT_EQ(cell->Get(host::Member::Value).Type(), VT_R8) << text::ToUtf8(code);
  }
  wb.DefaultStyle().numberFormat = u"yyyy-mm-dd";
  EXPECT_EQ(cell->Get(host::Member::Value).Type(), VT_DATE);
}

}  // namespace
}  // namespace vellicor::model
