/*
 * Tests the import driver end to end against a simulated host and companion window. Each import
 * sends a table-size message, one record per cell and a final "status 1", and the companion's
 * received_ log records each message's kind. The tests cover how the selection, print area, range
 * names and the trimmed used range decide which block is sent, and what each failure returns and
 * reports. They also cover how the FuncState option picks the mode and the settings key that
 * options are read from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text/Utf16.h"
#include "options/SettingsStore.h"
#include "support/Fixtures.h"

namespace vellicor::testing {
namespace {

using ::testing::ElementsAre;

class ImportDriver : public ImportTest {};

// With no Connect there is no application: the import returns 1330 and shows no message box.
TEST_F(ImportDriver, WithoutApplicationReturns1330) {
  EXPECT_EQ(Import(), 1330);
  EXPECT_TRUE(sim_.ui.messages.empty());
}

// 20 × 10 values give 1 size message, 200 cells and 1 status, 202 messages in all.
TEST_F(ImportDriver, WholeSheetSendsTheUsedRangeThenFinished) {
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 10; ++c) SetNumber(r, c, r * 100 + c);
  Connect();
  EXPECT_EQ(Import(), 0);
  ASSERT_EQ(received_.kinds.size(), 202u);
  EXPECT_EQ(received_.kinds.front(), "size 20 10");
  EXPECT_EQ(received_.kinds.back(), "status 1");
  EXPECT_EQ(FieldText(received_.cells[0].address), u"$A$1");
  EXPECT_EQ(FieldText(received_.cells[199].address), u"$J$20");
  EXPECT_EQ(FieldText(received_.cells[0].sheetName), u"Sheet1");
  EXPECT_EQ(FieldText(received_.cells[0].rangeText), u"");
  // Screen updating off for the import and back on at the end.
  EXPECT_THAT(host_->screenUpdatingLog, ElementsAre(false, true));
  // The progress window opened for the import is destroyed once it ends.
  EXPECT_TRUE(sim_.ui.progress.at(0)->destroyed);
}

// In the default mode each area is sent on its own, with its own size message and its own
// rangeText. Here B2:C3 gives four cells and then E5 gives one.
TEST_F(ImportDriver, MultiAreaSelectionIsSplitInModeZero) {
  SetNumber(2, 2, 1);
  Select(u"B2:C3,E5");
  Connect();
  EXPECT_EQ(Import(1), 0);
  EXPECT_THAT(received_.kinds, ElementsAre("size 2 2", "cell", "cell", "cell", "cell", "size 1 1", "cell", "status 1"));
  EXPECT_EQ(FieldText(received_.cells[0].rangeText), u"$B$2:$C$3");
  EXPECT_EQ(FieldText(received_.cells[4].rangeText), u"$E$5");
  EXPECT_EQ(FieldText(received_.cells[4].address), u"$E$5");
}

// With FuncState 1 the whole two-area text is kept as rangeText, but the size message describes
// only B2:C3.
TEST_F(ImportDriver, MultiAreaSelectionStaysWholeInModeOne) {
  Select(u"B2:C3,E5");
  SetOption(u"FuncState", 1);
  Connect();
  EXPECT_EQ(Import(1), 0);
  ASSERT_EQ(received_.kinds.front(), "size 2 2");  // rows and columns of the first area
  EXPECT_EQ(FieldText(received_.cells[0].rangeText), u"$B$2:$C$3,$E$5");
  EXPECT_EQ(received_.kinds.back(), "status 1");
}

// With UseRangeName set, a workbook name that refers to exactly the selected block replaces its
// address in rangeText; the 3 × 2 cells are still sent.
TEST_F(ImportDriver, RangeNameReplacesTheAddress) {
  Book().names.push_back({u"Prices", -1, u"Sheet1!$B$2:$C$4"});
  Select(u"B2:C4");
  SetOption(u"UseRangeName", 1);
  Connect();
  EXPECT_EQ(Import(1), 0);
  EXPECT_EQ(FieldText(received_.cells[0].rangeText), u"Prices");
  EXPECT_EQ(received_.cells.size(), 6u);
}

TEST_F(ImportDriver, RangeNameMissingKeepsTheAddress) {
  Select(u"B2:C4");
  SetOption(u"UseRangeName", 1);
  Connect();
  EXPECT_EQ(Import(1), 0);
  EXPECT_EQ(FieldText(received_.cells[0].rangeText), u"$B$2:$C$4");
}

// With OnlyPrintArea the whole-sheet import sends only A1:D10, though the used range reaches AD30.
// As with any whole-sheet import, rangeText stays empty.
TEST_F(ImportDriver, PrintAreaCountsAsSelectedRange) {
  SetNumber(30, 30, 1);
  Sheet().printArea = u"$A$1:$D$10";
  SetOption(u"OnlyPrintArea", 1);
  Connect();
  EXPECT_EQ(Import(0), 0);
  EXPECT_EQ(received_.kinds.front(), "size 10 4");
  EXPECT_EQ(FieldText(received_.cells[0].rangeText), u"");
}

struct TrimCase {
  const char* name;
  std::int32_t firstRow, firstColumn;  // a value makes the used range start here
  std::int32_t usedRows, usedColumns;  // a formatted cell makes the used range end here
  std::int32_t lastRow, lastColumn;    // the last cell with a value
  const char* expectedSize;
};

class Trimming : public ImportDriver, public ::testing::WithParamInterface<TrimCase> {};

// The value at the last cell and the value at the first cell fix where values end and start. A
// wrap-text style on a cell with no value stretches the used range to (usedRows, usedColumns).
TEST_P(Trimming, LargeUsedRangeIsBoundByTheLastCellPlusAFifth) {
  const auto& c = GetParam();
  SetNumber(c.lastRow, c.lastColumn, 1);
  SetNumber(c.firstRow, c.firstColumn, 1);
  Sheet().At(c.usedRows, c.usedColumns).style = Book().AddStyle([] { model::CellStyle s; s.wrapText = true; return s; }());
  Connect();
  EXPECT_EQ(Import(0), 0);
  EXPECT_EQ(received_.kinds.front(), c.expectedSize);
}

// A large used range that does not start at A1 keeps its last rows and columns: the block from
// A1 reaches its last row and column numbers.
INSTANTIATE_TEST_SUITE_P(Cases, Trimming,
                         ::testing::Values(TrimCase{"rows", 1, 1, 1000, 10, 100, 10, "size 120 10"},
                                           TrimCase{"columns", 1, 1, 5, 160, 5, 12, "size 5 14"},
                                           TrimCase{"small", 1, 1, 20, 10, 20, 10, "size 20 10"},
                                           TrimCase{"rowsFromB2", 2, 2, 400, 11, 400, 11, "size 400 11"},
                                           TrimCase{"rowsFromB2Trimmed", 2, 2, 1000, 11, 200, 11, "size 240 11"},
                                           TrimCase{"columnsFromC1", 1, 3, 5, 179, 5, 179, "size 5 179"},
                                           TrimCase{"smallFromB2", 2, 2, 20, 11, 20, 11, "size 19 10"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sheet with no values still sends A1 as a 1 × 1 table.
TEST_F(ImportDriver, EmptySheetImportsTheUsedRangeAtA1) {
  Connect();
  EXPECT_EQ(Import(0), 0);
  EXPECT_EQ(received_.kinds.front(), "size 1 1");
}

// No active workbook: the import returns 1378 and sends nothing, and the report carries a null
// pointer and 1373.
TEST_F(ImportDriver, NoActiveSheetIsReported) {
  Connect();
  host_->SetNoActiveWorkbook();
  EXPECT_EQ(Import(), 1378);
  EXPECT_THAT(MessageTexts(), ElementsAre(u"Invalid active worksheet: 0x0, 1373"));
  EXPECT_TRUE(received_.kinds.empty());
}

// A failing Selection read returns 1393. A shape selection returns 1405 and reports 0x80004002.
// The message boxes from both imports stay in the list in order.
TEST_F(ImportDriver, SelectionFailures) {
  Connect();
  host_->AddFault({u"Application", host::Member::Selection, MakeHresult(0x800A03ECu), u"", u"", 0, 1});
  EXPECT_EQ(Import(1), 1393);
  host_->selectionIsShape = true;
  EXPECT_EQ(Import(1), 1405);
  EXPECT_THAT(MessageTexts(), ElementsAre(u"Invalid selection: 0x800a03ec, 1388", u"Invalid selected range: 0x80004002, 1400"));
  EXPECT_TRUE(received_.kinds.empty());
}

// A busy host ends the import with that HRESULT as its result, showing no message and sending no
// status. Screen updating is still turned back on.
TEST_F(ImportDriver, BusyHostEndsTheImportSilently) {
  SetNumber(1, 1, 1);
  SetNumber(3, 3, 1);
  Connect();
  host_->AddFault({u"Range", host::Member::Text, hr::XlBusy, u"", u"$B$2"});
  EXPECT_EQ(Import(), static_cast<std::int32_t>(0x800AC472u));
  EXPECT_TRUE(sim_.ui.messages.empty());
  EXPECT_EQ(received_.kinds.back(), "cell");  // records sent stay sent; no status
  EXPECT_THAT(host_->screenUpdatingLog, ElementsAre(false, true));
}

// The report gives the error text, the marker 995, -1, and then the failing cell's row 7 and
// column 3. The progress window is still destroyed.
TEST_F(ImportDriver, HostErrorIsReportedWithMarkerRowAndColumn) {
  SetNumber(1, 1, 1);
  SetNumber(9, 5, 1);
  Connect();
  host_->AddFault({u"Range", host::Member::Text, hr::Fail, u"broken", u"$C$7"});
  std::int32_t result = Import();
  EXPECT_EQ(result, 995);
  EXPECT_THAT(MessageTexts(), ElementsAre(u"Zemtra Vellicor Error: Unspecified error, 995, -1, 7, 3"));
  EXPECT_EQ(sim_.ui.messages[0].caption, u"Vellicor");
  EXPECT_EQ(sim_.ui.messages[0].style, 0x30u);
  EXPECT_TRUE(sim_.ui.progress.at(0)->destroyed);
  EXPECT_NE(received_.kinds.back(), "status 1");
}

// With ShowError 0 the failure still returns its marker but shows nothing.
TEST_F(ImportDriver, ShowErrorZeroSilencesTheReport) {
  SetNumber(1, 1, 1);
  SetNumber(2, 2, 1);
  SetOption(u"ShowError", 0);
  Connect();
  host_->AddFault({u"Range", host::Member::Width, MakeHresult(0x800A01A8u), u"", u"$B$1"});
  EXPECT_EQ(Import(), 966);  // the marker before the width is read
  EXPECT_TRUE(sim_.ui.messages.empty());
}

// The first import runs with no companion window. Its messages are lost, so only the second
// import's three messages are received.
TEST_F(ImportDriver, CompanionAbsentStillImports) {
  SetNumber(2, 2, 1);
  Connect(false);
  EXPECT_EQ(Import(), 0);
  OpenCompanion();  // started between two imports: found before the next table size
  EXPECT_EQ(Import(), 0);
  EXPECT_EQ(received_.kinds.size(), 3u);  // size, the one cell of the used range, status
}

// Only the default mode stores the workbook's folder as LatestFolder; FuncState 2 leaves the
// cleared value alone.
TEST_F(ImportDriver, LatestFolderIsRememberedInModeZeroOnly) {
  Connect();
  EXPECT_EQ(Import(), 0);
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor", u"LatestFolder", u""), u"C:\\Data");
  CRegistry::WriteString(u"Vellicor", u"LatestFolder", u"");
  SetOption(u"FuncState", 2);
  EXPECT_EQ(Import(), 0);
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor", u"LatestFolder", u""), u"");
}

// Message 1128 sent to the add-in window runs a whole import before SendMessage returns and
// returns its result. An lParam of 0 imports the used range, which here is just B1, and an lParam
// of 1 reads the selection, hence the 1393.
TEST_F(ImportDriver, ImportRequestFromTheCompanionRunsInsideItsSend) {
  SetNumber(1, 2, 5);
  Connect();
  auto addinWindow = sim_.windows.FindWindow(u"185BC96D-0FF0-4E68-A86B-734520C6C697");
  ASSERT_NE(addinWindow, platform::kNoWindow);
  EXPECT_EQ(sim_.windows.SendMessage(addinWindow, 1128, 0, 0), 0);
  EXPECT_THAT(received_.kinds, ElementsAre("size 1 1", "cell", "status 1"));
  host_->AddFault({u"Application", host::Member::Selection, hr::Fail, u"", u"", 0, 1});
  EXPECT_EQ(sim_.windows.SendMessage(addinWindow, 1128, 0, 1), 1393);
}

// OnlyPrintArea is set only under the CurrentOptions key, yet only $B$2 is sent, so mode 2 reads
// its options from there.
TEST_F(ImportDriver, OptionKeyFollowsTheMode) {
  // In mode 2 the import reads the current-table key: drawing objects off there, print area on.
  Sheet().printArea = u"$B$2";
  SetOption(u"FuncState", 2);
  SetOption(u"OnlyPrintArea", 1, u"Vellicor\\CurrentOptions");
  Connect();
  EXPECT_EQ(Import(), 0);
  EXPECT_EQ(received_.kinds.front(), "size 1 1");
  EXPECT_EQ(FieldText(received_.cells[0].address), u"$B$2");
}

}  // namespace
}  // namespace vellicor::testing
