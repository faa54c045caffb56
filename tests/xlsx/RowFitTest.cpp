// Rows a workbook gives no height: the loader fits them to their fonts and wrapped text as Excel
// does on opening the file.
#include <gtest/gtest.h>

#include "spreadsheet/textmetrics/TextMetrics.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "xlsx/PackageFixture.h"

namespace vellicor::xlsx {
namespace {

using testing::Package;
using testing::TempFile;

Package Book(const std::string& sheetFormat) {
  Package p;
  p.parts["xl/styles.xml"] = Package::Styles(
      R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><sz val="20"/><name val="Calibri"/></font></fonts>)"
      R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
      R"(<borders count="1"><border/></borders>)"
      R"(<cellXfs count="3"><xf fontId="0"/><xf fontId="1" applyFont="1"/>)"
      R"(<xf fontId="0" applyAlignment="1"><alignment wrapText="1"/></xf></cellXfs>)");
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(
      R"(<row r="1"><c r="A1" s="1" t="inlineStr"><is><t>big</t></is></c></row>)"
      R"(<row r="2" ht="15" customHeight="1"><c r="A2" s="1" t="inlineStr"><is><t>big</t></is></c></row>)"
      R"(<row r="3"><c r="A3" s="2" t="inlineStr"><is><t>1234567 1234567 1234567</t></is></c></row>)"
      R"(<row r="4"><c r="A4" t="inlineStr"><is><t>plain</t></is></c></row>)",
      sheetFormat);
  return p;
}

TEST(RowFit, RowsWithoutHeightFitFontsAndWrappedText) {
  if (!textmetrics::DefaultMeasurer().LineHeight({u"Calibri", 11}))
    GTEST_SKIP() << "no Carlito font, or this build measures no text";
  TempFile file("fit.xlsx", Book("").Zip());
  auto wb = LoadWorkbook(file.Path());
  const model::Sheet& sheet = wb->SheetAt(0);
  EXPECT_DOUBLE_EQ(sheet.RowHeight(1), 26.25);  // one line of Calibri 20
  EXPECT_DOUBLE_EQ(sheet.RowHeight(2), 15);     // the file's own height stays
  EXPECT_DOUBLE_EQ(sheet.RowHeight(3), 45);     // three lines in the default column
  EXPECT_DOUBLE_EQ(sheet.RowHeight(4), 15);
  EXPECT_DOUBLE_EQ(sheet.RowTop(4), 15 + 26.25 + 15 + 45 - 15);

  // A sheet that fixes the height of rows without one leaves them all at the default.
  TempFile fixed("fixed.xlsx", Book(R"(<sheetFormatPr defaultRowHeight="15" customHeight="1"/>)").Zip());
  auto fixedBook = LoadWorkbook(fixed.Path());
  EXPECT_DOUBLE_EQ(fixedBook->SheetAt(0).RowHeight(1), 15);
  EXPECT_DOUBLE_EQ(fixedBook->SheetAt(0).RowHeight(3), 15);
}

}  // namespace
}  // namespace vellicor::xlsx
