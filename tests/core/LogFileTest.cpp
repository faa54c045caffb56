/*
 * Tests the import log, which the add-in writes as UTF-16LE lines ended by CR LF when LogImport is
 * on. It opens with a session header, then holds "text: number" marker lines from each import, and
 * ends with a session-end line once the add-in object is destroyed. CLogFile is also driven
 * directly, and ComErrorText is checked for how it turns an HRESULT into text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/log/LogFile.h"
#include "addin/log/Reports.h"
#include "base/text/Utf16.h"
#include "support/Fixtures.h"

namespace vellicor::testing {
namespace {

// The log file's bytes read back as UTF-16LE text; checks that every character takes two bytes.
std::u16string LogText(const std::vector<unsigned char>& bytes) {
  EXPECT_EQ(bytes.size() % 2, 0u);
  std::u16string text;
  // Bytes are paired low then high. An odd trailing byte is dropped after the size check has
  // flagged it.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return text;
}

class LogFile : public ImportTest {
 protected:
  // Path at which the simulated file system holds the log.
  const std::u16string kPath = u"/home/user/Documents/Vellicor-Import.log";
};

// LogImport is off by default, so an existing log keeps its bytes.
TEST_F(LogFile, OffCreatesNothingAndLeavesAnOldLogAlone) {
  sim_.files.contents[kPath] = {'o', 0, 'l', 0, 'd', 0};
  Connect();
  EXPECT_EQ(Import(), 0);
  EXPECT_EQ(LogText(sim_.files.contents[kPath]), u"old");
}

TEST_F(LogFile, SessionHeaderMarkersAndSessionEnd) {
  SetNumber(1, 1, 1);
  SetOption(u"LogImport", 1);
  Connect();
  EXPECT_EQ(Import(), 0);
  // Destroying the add-in is what writes the session-end line.
  addin_.reset();  // the session ends with the add-in object
  std::u16string log = LogText(sim_.files.contents.at(kPath));
  const std::u16string header =
      u"Product: Vellicor.\r\nVersion 6.0.7.\r\nSession start: December 10, 2025 20:14:05\r\n";
  ASSERT_EQ(log.substr(0, header.size()), header);
  EXPECT_NE(log.find(u"ImportDriver.cpp: 1333\r\n"), std::u16string::npos);
  // The workbook path, sheet name and empty range text come first, each with its own marker,
  // followed by the row and column indexes.
  EXPECT_NE(log.find(u"C:\\Data\\Plan.xlsx: 936\r\nSheet1: 937\r\n: 938\r\niRow : 1\r\niCol : 1\r\n"), std::u16string::npos);
  EXPECT_NE(log.find(u"$A$1: 995\r\n"), std::u16string::npos);
  // The session-end line alone ends with a bare line feed.
  const std::u16string tail = u"ImportDriver.cpp: 1633\r\nSession end: December 10, 2025 20:14:05\n";
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

// Each marker is the text, ": ", the number and CR LF. A negative number keeps its sign, and case
// is kept as given. The .cpp path is cut to its file name, while the workbook paths keep their
// folders.
TEST_F(LogFile, MarkerLines) {
  SetOption(u"LogImport", 1);
  CLogFile log;
  ASSERT_TRUE(log.Open(kPath));
  log.WriteMarker(u"C:\\Data\\Plan.xlsx", 936);
  log.WriteMarker(u"iRow ", 12);
  log.WriteMarker(u"C:\\DATA\\PLAN.XLSX", 1);
  log.WriteMarker(u"C:\\My.Folder\\x\\source.cpp", 7);
  log.WriteMarker(u"Book.xls", -3);
  std::u16string text = LogText(sim_.files.contents.at(kPath));
  const std::u16string expected =
      u"C:\\Data\\Plan.xlsx: 936\r\niRow : 12\r\nC:\\DATA\\PLAN.XLSX: 1\r\nsource.cpp: 7\r\nBook.xls: -3\r\n";
  // Only the tail is compared, because opening the file may already have written a header before
  // these markers.
  ASSERT_GE(text.size(), expected.size());
  EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

// A path the simulated file system refuses gives exactly one message naming the path, and the
// import still reaches "status 1".
TEST_F(LogFile, FileThatCannotBeCreatedIsReportedOnceAndTheImportRuns) {
  SetOption(u"LogImport", 1);
  sim_.files.refused.insert(kPath);
  SetNumber(1, 1, 1);
  Connect();
  EXPECT_EQ(Import(), 0);
  ASSERT_EQ(sim_.ui.messages.size(), 1u);
  EXPECT_NE(sim_.ui.messages[0].text.find(kPath), std::u16string::npos);
  EXPECT_EQ(received_.kinds.back(), "status 1");
}

// The second import appends to the same session: the header appears once, and the import's 1333
// marker appears twice.
TEST_F(LogFile, SecondImportWritesIntoTheOpenSession) {
  SetOption(u"LogImport", 1);
  Connect();
  Import();
  Import();
  std::u16string text = LogText(sim_.files.contents.at(kPath));
  EXPECT_EQ(text.find(u"Session start"), text.rfind(u"Session start"));
  EXPECT_NE(text.find(u"1333"), text.rfind(u"1333"));
}

// HRESULTs with system text use it. 0x80040205 falls back to "IDispatch error #5", and anything
// else to "Unknown error" with uppercase hex.
TEST(ComErrorText, SystemTextThenTheFallbacks) {
  platform::sim::SimPlatform sim;
  EXPECT_EQ(ComErrorText(hr::Fail), u"Unspecified error");
  EXPECT_EQ(ComErrorText(MakeHresult(0x80040205u)), u"IDispatch error #5");
  EXPECT_EQ(ComErrorText(MakeHresult(0x800A03ECu)), u"Unknown error 0x800A03EC");
}

}  // namespace
}  // namespace vellicor::testing
