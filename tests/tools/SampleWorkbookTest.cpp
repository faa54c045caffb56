// The repository's own workbook, samples/sample.xlsx, through the whole path a user takes: the
// .xlsx reader, the stand-in host, the add-in's import and the companion's decoding. It needs
// nothing outside the source tree, so a fresh clone exercises the real loading and import here.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/Corpus.h"
#include "tools/vellicor/ImportCommand.h"

namespace vellicor::tool {
namespace {

namespace fs = std::filesystem;

// One cell record's fields as the companion wrote them (the JSON text of each scalar value).
using Fields = std::map<std::string, std::string>;

std::string Field(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  std::size_t at = line.find(key);
  if (at == std::string::npos) return "<absent>";
  at += key.size();
  if (line[at] == '"') {
    std::size_t end = at + 1;
    while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
    return line.substr(at + 1, end - at - 1);
  }
  return line.substr(at, line.find_first_of(",}", at) - at);
}

class SampleWorkbook : public ::testing::Test {
 protected:
  SampleWorkbook() {
    dir_ = fs::temp_directory_path() / ("vellicor-sample-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~SampleWorkbook() override { fs::remove_all(dir_); }

  // Imports the sample (whole active sheet, or `select`); the lines the companion wrote.
  std::vector<std::string> Import(const std::string& select = {}) {
    std::vector<std::string> args = {testing::SampleWorkbookPath(), "--settings", (dir_ / "registry.reg").string()};
    if (!select.empty()) args.insert(args.end(), {"--select", select});
    // Picture files of the drawing objects go below this test's folder, not the user's Documents.
    ::setenv("XDG_DOCUMENTS_DIR", dir_.c_str(), 1);
    ImportOptions options;
    std::string problem = ParseImportArguments(args, options);
    EXPECT_EQ(problem, "");
    std::ostringstream out, err;
    EXPECT_EQ(RunImport(options, out, err), 0) << err.str();
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  static std::map<std::string, std::string> ByAddress(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> cells;
    for (const auto& l : lines)
      if (Field(l, "record") == "CellRecord") cells[Field(l, "address")] = l;
    return cells;
  }

  fs::path dir_;
};

TEST_F(SampleWorkbook, WholeSheetImport) {
  std::vector<std::string> lines = Import();
  ASSERT_FALSE(lines.empty());
  // A1:G7, the hidden helper column G included; the four drawing objects; then finished and
  // unloading.
  EXPECT_EQ(lines.front(), "{\"message\":\"MSG_TABLE_SIZE\",\"rows\":7,\"columns\":7}");
  ASSERT_EQ(lines.size(), 1u + 49u + 4u + 2u);
  for (std::size_t i = 1; i <= 49; ++i) EXPECT_EQ(Field(lines[i], "record"), "CellRecord") << lines[i];
  // In the drawing part's order: the picture, the chart, the note and the label.
  const char* shapeTypes[] = {"13", "3", "17", "17"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Field(lines[50 + i], "record"), "ShapeRecord") << lines[50 + i];
    EXPECT_EQ(Field(lines[50 + i], "shapeType"), shapeTypes[i]) << lines[50 + i];
  }
  EXPECT_TRUE(fs::exists(Field(lines[50], "picturePath"))) << lines[50];
  EXPECT_TRUE(fs::exists(Field(lines[51], "picturePath"))) << lines[51];
  // Three paragraphs make MText; one line stays plain.
  EXPECT_EQ(Field(lines[52], "text").rfind("{\\\\fArial|", 0), 0u) << lines[52];
  EXPECT_EQ(Field(lines[53], "text"), "Rev. B");
  EXPECT_EQ(lines[54], "{\"message\":\"MSG_IMPORT_STATUS\",\"code\":1}");
  EXPECT_EQ(lines[55], "{\"message\":\"MSG_IMPORT_STATUS\",\"code\":2}");

  // The hidden column's cells go as blank records of no width and no address.
  int hidden = 0;
  for (std::size_t i = 1; i <= 49; ++i)
    if (Field(lines[i], "address").empty()) {
      ++hidden;
      EXPECT_EQ(Field(lines[i], "width"), "0") << lines[i];
    }
  EXPECT_EQ(hidden, 7);
  auto cells = ByAddress(lines);
  EXPECT_EQ(cells.size(), 42u + 1u);  // the blank address once
  struct Case {
    const char* address;
    const char* field;
    const char* value;
  };
  const Case cases[] = {
      // The merged title: braces escaped for the drawing's text, every cell of the block knows it.
      {"$A$1", "text", "Pipe schedule \\\\{Unit 3\\\\}"},
      {"$A$1", "mergeAddress", "$A$1:$F$1"},
      {"$C$1", "mergeAddress", "$A$1:$F$1"},
      {"$A$1", "bold", "1"},
      {"$A$1", "fontSize", "14"},
      {"$A$1", "horzAlign", "-4108"},
      // Header: grey fill; the DN header turned upwards.
      {"$A$2", "fillColor", "14277081"},
      {"$B$2", "orientation", "-4171"},
      // Numbers as their formats show them.
      {"$C$4", "text", "7.25"},
      {"$D$7", "text", "38.1"},
      // Lengths over 20 m: the conditional format's fill and font reach the record.
      {"$C$5", "text", "21.00"},
      {"$C$5", "fillColor", "13551615"},
      {"$C$5", "fontColor", "393372"},
      {"$C$4", "fillColor", "16777215"},
      // Rich text: the subscript 2 of H2O as its own run.
      {"$F$7", "text", "Flushed with H2O"},
      {"$F$7", "fontRuns", "Arial|10|b0|i0|u0|s0|13:Arial|10|b0|i0|u0|s1|14:Arial|10|b0|i0|u0|s0|15"},
      {"$F$7", "fontName", "Arial"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(cells.count(c.address)) << c.address;
    EXPECT_EQ(Field(cells[c.address], c.field), c.value) << c.address << " " << c.field;
  }
}

TEST_F(SampleWorkbook, SelectionByDefinedName) {
  // Pipes is A2:F6: the header and the four pipes, without the title, total and helper column.
  std::vector<std::string> lines = Import("Pipes");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "{\"message\":\"MSG_TABLE_SIZE\",\"rows\":5,\"columns\":6}");
  auto cells = ByAddress(lines);
  EXPECT_EQ(cells.size(), 30u);
  EXPECT_TRUE(cells.count("$A$2"));
  EXPECT_TRUE(cells.count("$F$6"));
  EXPECT_FALSE(cells.count("$A$1"));
  EXPECT_FALSE(cells.count("$G$3"));
}

}  // namespace
}  // namespace vellicor::tool
