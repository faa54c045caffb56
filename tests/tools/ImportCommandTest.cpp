/*
 * Runs the tool's import command end to end, on the built-in demo workbook and on files written
 * during a test, and checks the JSON lines it prints for each companion message. Each test gets a
 * fresh temporary folder named after the process id and the test, and Run passes a settings file
 * in that folder unless the arguments name another. Run parses the arguments first and returns -1
 * with the parser's message in err_ when parsing fails, so the exit codes 1 and 2 seen here come
 * from RunImport. out_ is cleared before each run, but err_ keeps everything written to it until a
 * test clears it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/vellicor/ImportCommand.h"

namespace vellicor::tool {
namespace {

namespace fs = std::filesystem;

class ImportCommand : public ::testing::Test {
 protected:
  ImportCommand() {
    dir_ = fs::temp_directory_path() / ("vellicor-tool-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder is removed first, so leftovers from an earlier run with the same process id and
    // test name cannot affect this one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    settings_ = (dir_ / "registry.reg").string();
  }
  ~ImportCommand() override { fs::remove_all(dir_); }

  int Run(std::vector<std::string> args) {
    ImportOptions options;
    std::string problem = ParseImportArguments(args, options);
    if (!problem.empty()) {
      err_ << problem;
      return -1;
    }
    // Without an explicit settings path, every run reads and writes the test's own file.
    if (options.settings.empty()) options.settings = settings_;
    out_.str({});
    return RunImport(options, out_, err_);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
  std::string settings_;
  std::ostringstream out_, err_;
};

TEST_F(ImportCommand, DemoWholeSheet) {
  ASSERT_EQ(Run({"demo"}), 0) << err_.str();
  auto lines = Lines();
  // Table size, 30 cells, finished; then the add-in says it unloads.
  ASSERT_EQ(lines.size(), 1u + 30u + 2u);
  EXPECT_EQ(lines.front(), "{\"message\":\"MSG_TABLE_SIZE\",\"rows\":6,\"columns\":5}");
  // The size line is at index 0 and the 30 cell lines are at 1 to 30, so index 31 is the status
  // right after the cells and 32 is the last line.
  EXPECT_EQ(lines[31], "{\"message\":\"MSG_IMPORT_STATUS\",\"code\":1}");
  EXPECT_EQ(lines[32], "{\"message\":\"MSG_IMPORT_STATUS\",\"code\":2}");
  // The C++ literal holds two backslashes before each brace, so the JSON line carries an escaped
  // backslash and the decoded text is Price list \{2025\}.
  EXPECT_NE(lines[1].find("\"text\":\"Price list \\\\{2025\\\\}\""), std::string::npos) << lines[1];
  // The settings file now holds what the import remembered.
  EXPECT_NE(Slurp(settings_).size(), 0u);
}

TEST_F(ImportCommand, SelectionByNameRawAndOutFile) {
  std::string out = (dir_ / "out.jsonl").string();
  ASSERT_EQ(Run({"demo", "--select", "Prices", "--raw", "--out", out}), 0) << err_.str();
  std::istringstream in(Slurp(out));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // The name Prices covers $A$2:$D$6, which is rows 2 to 6 and columns A to D: 5 × 4 gives 20 cell
  // lines.
  ASSERT_EQ(lines.size(), 1u + 20u + 2u);
  EXPECT_EQ(lines.front(), "{\"message\":\"MSG_TABLE_SIZE\",\"rows\":5,\"columns\":4}");
  EXPECT_NE(lines[1].find("\"rangeText\":\"$A$2:$D$6\""), std::string::npos);
  auto raw = lines[1].find("\"raw\":\"");
  ASSERT_NE(raw, std::string::npos);
  // Subtracting the 7 characters of "raw":" and 2 trailing characters leaves the base64 length:
  // 13,320 bytes are 4,440 groups of 3, which is 4 × 4,440 = 17,760 characters.
  EXPECT_EQ(lines[1].size() - raw - 7 - 2, 17760u);  // 13,320 bytes in base64
}

TEST_F(ImportCommand, SetWritesIntoTheProductKeyFirst) {
  // With UseRangeName set, selecting A2:D6 reports the range by the name that covers it.
  ASSERT_EQ(Run({"demo", "--set", "UseRangeName=1", "--set", "Note=hello", "--select", "A2:D6"}), 0) << err_.str();
  EXPECT_NE(Lines()[1].find("\"rangeText\":\"Prices\""), std::string::npos);
  std::string file = Slurp(settings_);
  // The settings file is UTF-16 text, so the 6 characters of "dword:" take 12 bytes, each ASCII
  // byte followed by a zero.
  EXPECT_NE(file.find(std::string("d\0w\0o\0r\0d\0:\0", 12)), std::string::npos);  // UTF-16 "dword:"
}

TEST_F(ImportCommand, BadInputNamesTheProblem) {
  // A sheet or name the workbook lacks is refused by RunImport with 2, while an unknown option
  // never gets past the parser (-1).
  EXPECT_EQ(Run({"demo", "--sheet", "Missing"}), 2);
  EXPECT_NE(err_.str().find("no sheet named \"Missing\""), std::string::npos);
  EXPECT_EQ(Run({"demo", "--select", "NoSuchName"}), 2);
  EXPECT_NE(err_.str().find("\"NoSuchName\""), std::string::npos);
  EXPECT_EQ(Run({"demo", "--bogus"}), -1);
  // A reference made only of a space is refused like an empty one.
  for (const char* empty : {"", " "}) {
    EXPECT_EQ(Run({"demo", "--select", empty}), -1);
    EXPECT_NE(err_.str().find("--select needs a reference, got an empty one"), std::string::npos);
  }
  EXPECT_EQ(Run({(dir_ / "missing.xlsx").string()}), 2);
  EXPECT_NE(err_.str().find("missing.xlsx"), std::string::npos);
}

TEST_F(ImportCommand, MalformedSettingsAreLeftAloneAndDefaultsApply) {
  const std::string junk = "this is not a registry file\n";
  { std::ofstream(settings_, std::ios::binary) << junk; }
  ASSERT_EQ(Run({"demo"}), 0);
  EXPECT_NE(err_.str().find("warning"), std::string::npos);
  // The import still succeeded and only warned, yet the file keeps its exact bytes.
  EXPECT_EQ(Slurp(settings_), junk);
}

TEST_F(ImportCommand, OtherSheetAndNoCompanion) {
  ASSERT_EQ(Run({"demo", "--sheet", "notes"}), 0) << err_.str();
  EXPECT_EQ(Lines().front(), "{\"message\":\"MSG_TABLE_SIZE\",\"rows\":1,\"columns\":1}");
  // Without a companion nothing receives the messages, so no line is printed.
  ASSERT_EQ(Run({"demo", "--no-companion"}), 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ImportCommand, AChartSheetIsNoWorksheetToImport) {
  // Saved with the chart sheet active, after the worksheet holding its data.
  const fs::path book = dir_ / "chart.xlsx";
  const fs::path script = dir_ / "write.py";
  std::ofstream(script) << "import sys, xlsxwriter\n"
                           "wb = xlsxwriter.Workbook(sys.argv[1])\n"
                           "ws = wb.add_worksheet('Data')\n"
                           "ws.write_column('A1', [1, 2, 3])\n"
                           "cs = wb.add_chartsheet('My Chart')\n"
                           "chart = wb.add_chart({'type': 'line'})\n"
                           "chart.add_series({'values': '=Data!$A$1:$A$3'})\n"
                           "cs.set_chart(chart)\n"
                           "cs.activate()\n"
                           "wb.close()\n";
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + script.string() + "' '" + book.string() + "'").c_str()), 0)
      << "needs Debian's python3-xlsxwriter";

  const std::string refused = "Invalid active worksheet: 0x80004002, 1373";
  // The lower-case "my chart" fails with 1 and the chart message rather than with 2 and "no sheet
  // named", so the name is found regardless of case and still refused as a chart sheet.
  for (const std::vector<std::string>& args : {std::vector<std::string>{book.string()},
                                               {book.string(), "--sheet", "my chart"},
                                               {book.string(), "--sheet", "My Chart", "--select", "A1"}}) {
    // err_ is cleared on each pass, so the check for the result code sees only this run.
    err_.str({});
    ::testing::internal::CaptureStderr();  // where the message box goes
    EXPECT_EQ(Run(args), 1) << args.size();
    std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find(refused), std::string::npos) << shown;
    EXPECT_NE(err_.str().find("result code 1378"), std::string::npos) << err_.str();
  }
  // The worksheet that holds the chart's data imports as 3 rows by 1 column.
  ASSERT_EQ(Run({book.string(), "--sheet", "Data"}), 0) << err_.str();
  EXPECT_EQ(Lines().front(), "{\"message\":\"MSG_TABLE_SIZE\",\"rows\":3,\"columns\":1}");
}

}  // namespace
}  // namespace vellicor::tool
