// Chart sheets: kept among the sheets, and what the host answers when one is active.
#include <gtest/gtest.h>

#include "spreadsheet/host/HostApplication.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "xlsx/PackageFixture.h"

namespace vellicor::xlsx {
namespace {

using testing::Package;
using testing::TempFile;

// A hidden worksheet "Data" and the chart sheet "Chart1", saved with the chart sheet active.
Package ChartBook() {
  Package p;
  // activeTab="1" is a zero-based index into <sheets>, so the book is saved with Chart1 active;
  // the defined name Values points into the hidden worksheet so that evaluation through the host
  // can be checked against it.
  p.parts["xl/workbook.xml"] =
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<bookViews><workbookView activeTab="1"/></bookViews><sheets>)"
      R"(<sheet name="Data" sheetId="1" state="hidden" r:id="rId1"/><sheet name="Chart1" sheetId="2" r:id="rId2"/></sheets>)"
      R"(<definedNames><definedName name="Values">Data!$A$1:$A$3</definedName></definedNames></workbook>)";
  // Each <sheet> r:id is resolved through these relationships; rId2 has the chartsheet type, so
  // Chart1's part is looked for under chartsheets/ rather than worksheets/.
  p.parts["xl/_rels/workbook.xml.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
      R"(</Relationships>)";
  // The values 1, 2 and 3 fill A1:A3, the range named Values, so SUM(Values) comes to 6.
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(
      R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c></row><row r="3"><c r="A3"><v>3</v></c></row>)");
  // The chart sheet part holds only a view and no cells.
  p.parts["xl/chartsheets/sheet1.xml"] =
      R"(<chartsheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews></chartsheet>)";
  return p;
}

TEST(ChartSheets, TheActiveChartSheetIsWhatTheHostGivesAndNoWorksheet) {
  TempFile file("chart.xlsx", ChartBook().Zip());
  auto host = standin::HostApplication::Create();
  // The host takes the loaded workbook and wb refers to the one it now holds, so setting
  // wb.activeSheet further down is seen by the application object.
  model::Workbook& wb = host->AddWorkbook(LoadWorkbook(file.Path()));
  ASSERT_EQ(wb.SheetCount(), 2u);
  EXPECT_EQ(wb.activeSheet, 1u);
  EXPECT_EQ(wb.SheetAt(1).Kind(), model::SheetKind::Chart);
  EXPECT_TRUE(wb.SheetAt(0).hidden);
  // A hidden worksheet still has its cells read: the three in A1:A3.
  EXPECT_EQ(wb.SheetAt(0).CellCount(), 3u);

  DispatchPtr app = host->ApplicationObject();
  DispatchPtr sheet = app->GetObject(host::Member::ActiveSheet);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->Get(host::Member::Name).ToString(), u"Chart1");
  DispatchPtr out;
  // A chart sheet refuses the Worksheet interface and leaves out empty; out is reused for the
  // Range query below.
  EXPECT_EQ(sheet->Query(HostInterface::Worksheet, out), hr::NoInterface);
  EXPECT_FALSE(out);
  // The chart is what is selected: no cell range.
  DispatchPtr selection = app->GetObject(host::Member::Selection);
  ASSERT_TRUE(selection);
  EXPECT_EQ(selection->Query(HostInterface::Range, out), hr::NoInterface);
  // Cell references name worksheets only.
  EXPECT_TRUE(app->Get(host::Member::Evaluate, {Variant::String(u"SUM(Values)")}) == Variant::Double(6));
  // A reference into the chart sheet yields an error value, not a number.
  EXPECT_EQ(app->Get(host::Member::Evaluate, {Variant::String(u"Chart1!A1")}).Type(), VT_ERROR);

  // Setting the field directly is enough: ActiveSheet is looked up again on the next call and now
  // yields the worksheet.
  wb.activeSheet = 0;
  sheet = app->GetObject(host::Member::ActiveSheet);
  EXPECT_EQ(sheet->Query(HostInterface::Worksheet, out), hr::Ok);
  EXPECT_EQ(sheet->Get(host::Member::Name).ToString(), u"Data");
}

}  // namespace
}  // namespace vellicor::xlsx
