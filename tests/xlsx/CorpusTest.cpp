// Real workbooks saved by Excel and LibreOffice: every one loads or is refused cleanly, and a
// handful are checked against the content their sources state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "base/HostCodes.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "support/Corpus.h"

namespace vellicor::xlsx {
namespace {

namespace xl = vellicor::xl;

using vellicor::testing::CorpusPath;

// Runs the reader over the .xlsx and .xlsm files found directly in the corpus folder and checks
// that each loaded workbook is structurally sound, then opens particular files and compares row
// heights, column widths, merges, defined names, rich text runs, borders, fills, sheet visibility
// and formulas with fixed expected values. CorpusFiles lists the folder, and Open and CellAt
// shorten the targeted tests. The Corpus fixture runs the corpus check before every test body. A
// file must either load and pass the checks, or throw a LoadError whose message starts with its
// name and which is listed in kRefused.
std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  // With the error_code overload, a folder that cannot be opened gives an empty list instead of an
  // exception, and the count check in EveryFileLoadsOrIsRefusedCleanly then fails.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(vellicor::testing::CorpusDir(), ec)) {
    // The comparison is case-sensitive, so a file ending in ".XLSX" is not listed.
    std::string ext = e.path().extension().string();
    // Only the bare file name is kept, because CorpusPath joins it to the folder again and the
    // test compares it with the loaded workbook's name.
    if (ext == ".xlsx" || ext == ".xlsm") files.push_back(e.path().filename().string());
  }
  // Directory iteration order is unspecified, so sorting keeps the run order and the failure
  // output the same from one machine to the next.
  std::sort(files.begin(), files.end());
  return files;
}

// Files the reader refuses on purpose, with the reason; none at present.
const std::set<std::string> kRefused = {};

// SetUp runs VELLICOR_REQUIRE_CORPUS before each TEST_F body, so the targeted tests below do not
// repeat it.
class Corpus : public ::testing::Test {
 protected:
  void SetUp() override { VELLICOR_REQUIRE_CORPUS(); }
};

// One test over the whole folder rather than one per file: the folder is found when the tests
// run, and the test list must not depend on it.
TEST_F(Corpus, EveryFileLoadsOrIsRefusedCleanly) {
  const std::vector<std::string> files = CorpusFiles();
  // A lower bound on the count catches a wrong or partly copied folder, which would otherwise pass
  // with few or no files.
  EXPECT_GE(files.size(), 80u) << "not the whole folder";
  for (const std::string& name : files) {
    // Each failure inside the loop is tagged with the file that caused it.
    SCOPED_TRACE(name);
    std::unique_ptr<model::Workbook> wb;
    try {
      // Only LoadError is caught here, so any other exception leaves the test and fails it.
      wb = LoadWorkbook(CorpusPath(name));
    } catch (const LoadError& e) {
      // A refusal must name the file first, for example "book.xlsx: ...".
      EXPECT_THAT(e.what(), ::testing::StartsWith(name + ": "));
      EXPECT_TRUE(kRefused.count(name)) << "refused: " << e.what();
      continue;
    }
    EXPECT_FALSE(kRefused.count(name)) << "expected a refusal";
    // Each byte of the file name becomes one UTF-16 unit, which matches a decoded name only when
    // the name is ASCII.
    EXPECT_EQ(wb->name, std::u16string(name.begin(), name.end()));
    EXPECT_GT(wb->SheetCount(), 0u);
    // activeSheet is a zero-based index, so it must be below the sheet count.
    EXPECT_LT(wb->activeSheet, wb->SheetCount());
    for (std::size_t i = 0; i < wb->SheetCount(); ++i) {
      const model::Sheet& sheet = wb->SheetAt(i);
      EXPECT_FALSE(sheet.Name().empty());
      sheet.ForEachCell([&](std::int32_t row, std::int32_t col, const model::Cell& cell) {
        // Rows and columns are 1-based and must lie within the model's sheet limits.
        EXPECT_TRUE(row >= 1 && row <= model::kMaxRows && col >= 1 && col <= model::kMaxColumns);
        // A cell's style is an index into the workbook's style table.
        EXPECT_LT(cell.style, wb->StyleCount());
        // A run may end exactly at the end of the text: start 3 and length 4 on "abcdefg" (7
        // units) passes.
        for (const auto& run : cell.Runs()) EXPECT_LE(run.start + run.length, cell.value.text.size());
        // Stored formula text keeps its leading '='.
        if (!cell.Formula().empty()) {
          EXPECT_EQ(cell.Formula()[0], u'=');
        }
      });
      for (const auto& area : sheet.GetSelection().areas) EXPECT_LE(area.top, area.bottom);
    }
  }
}

// Throws whatever LoadWorkbook throws, so a refused file fails the calling test.
std::unique_ptr<model::Workbook> Open(const std::string& name) { return LoadWorkbook(CorpusPath(name)); }

// The reference is parsed as an area and its top-left cell is used, so "B2:C3" would find B2. A
// reference that does not parse, or an empty cell, throws, which turns into a readable test
// failure instead of a null dereference.
const model::Cell& CellAt(const model::Sheet& s, const char* a1) {
  auto r = model::ParseArea(std::u16string(a1, a1 + std::char_traits<char>::length(a1)));
  const model::Cell* c = r ? s.Find(r->top, r->left) : nullptr;
  if (!c) throw std::runtime_error(std::string("no cell ") + a1);
  return *c;
}

// Heights are in points. A hidden row reports 0 (row 21), and row 1 at 0.75 pt is one pixel at
// 0.75 pt per pixel.
TEST_F(Corpus, RowHeights) {
  auto wb = Open("xw_set_row03.xlsx");
  const model::Sheet& s = wb->SheetAt(0);
  const std::pair<int, double> heights[] = {{1, 0.75}, {2, 1.5},   {3, 2.25}, {4, 3},  {5, 15},   {12, 9},
                                            {15, 11.25}, {19, 14.25}, {20, 15}, {21, 0}, {22, 16.5}};
  for (auto [row, points] : heights) EXPECT_DOUBLE_EQ(s.RowHeight(row), points) << row;
  EXPECT_TRUE(s.RowHidden(21));
  EXPECT_DOUBLE_EQ(s.DefaultColumnWidth(), 48);
}

// Rows 1 to 10 are 24 pt each and row 11 is hidden with height 0, so its top is 10 × 24 = 240 pt.
TEST_F(Corpus, DefaultRowHeightWithUnusedRowsHidden) {
  auto wb = Open("xw_default_row03.xlsx");
  const model::Sheet& s = wb->SheetAt(0);
  EXPECT_EQ(CellAt(s, "A1").value.text, u"Foo");
  EXPECT_EQ(CellAt(s, "A10").value.text, u"Bar");
  for (int row = 1; row <= 10; ++row) EXPECT_DOUBLE_EQ(s.RowHeight(row), 24) << row;
  EXPECT_DOUBLE_EQ(s.RowHeight(11), 0);
  EXPECT_DOUBLE_EQ(s.RowTop(11), 240);
}

// Columns 1 to 5 are 48 pt and column 6 is hidden at 0, so column 7 starts at 5 × 48 = 240 pt. The
// block in rows 2 to 6 and columns 1 to 3 holds (row − 1) × col: for example row 4, column 3 holds
// 3 × 3 = 9. Find is dereferenced unchecked, so a missing cell crashes the test.
TEST_F(Corpus, HiddenRowAndColumn) {
  auto wb = Open("xw_set_column06.xlsx");
  const model::Sheet& s = wb->SheetAt(0);
  EXPECT_TRUE(s.ColumnHidden(6));
  EXPECT_DOUBLE_EQ(s.ColumnWidth(6), 0);
  EXPECT_DOUBLE_EQ(s.ColumnWidth(5), 48);
  EXPECT_DOUBLE_EQ(s.ColumnLeft(7), 5 * 48);
  EXPECT_TRUE(s.RowHidden(13));
  EXPECT_DOUBLE_EQ(s.RowHeight(13), 0);
  EXPECT_EQ(CellAt(s, "A1").value.text, u"Foo");
  for (int row = 2; row <= 6; ++row)
    for (int col = 1; col <= 3; ++col) EXPECT_EQ(s.Find(row, col)->value.number, (row - 1) * col);
}

// The collapsed outline hides rows 2 to 11 and leaves row 12 visible. The SUBTOTAL formula in B6
// keeps its cached result of 4300.
TEST_F(Corpus, OutlineRowsCollapsed) {
  auto wb = Open("xw_outline02.xlsx");
  const model::Sheet& s = wb->SheetAt(0);
  for (int row = 2; row <= 11; ++row) EXPECT_TRUE(s.RowHidden(row)) << row;
  EXPECT_FALSE(s.RowHidden(12));
  EXPECT_EQ(CellAt(s, "B6").Formula(), u"=SUBTOTAL(9,B2:B5)");
  EXPECT_EQ(CellAt(s, "B6").value.number, 4300);
}

// C4 (row 4, column 3) lies inside the block, so MergeAreaOf returns the whole block. B2 holds the
// text, and D6 is empty but carries the same style as B2.
TEST_F(Corpus, MergedBlock) {
  auto wb = Open("xw_merge_range02.xlsx");
  const model::Sheet& s = wb->SheetAt(0);
  ASSERT_EQ(s.Merges().size(), 1u);
  EXPECT_EQ(s.Merges()[0], (model::Rect{2, 2, 6, 4}));
  EXPECT_EQ(s.MergeAreaOf(4, 3), (model::Rect{2, 2, 6, 4}));
  EXPECT_EQ(CellAt(s, "B2").value.text, u"Foo");
  EXPECT_TRUE(CellAt(s, "D6").value.IsEmpty());
  EXPECT_EQ(CellAt(s, "D6").style, CellAt(s, "B2").style);
}

// The print area is kept as reference text with its $ signs and without a sheet prefix.
TEST_F(Corpus, PrintArea) {
  auto wb = Open("xw_print_area02.xlsx");
  EXPECT_EQ(wb->SheetAt(0).printArea, u"$A$1:$G$1");
}

// Names must come out in the order the file lists them. sheetIndex is −1 for a name not tied to a
// sheet, and otherwise the zero-based sheet it belongs to, so the three "Bar" entries differ only
// by scope.
TEST_F(Corpus, DefinedNames) {
  auto wb = Open("xw_defined_name01.xlsx");
  ASSERT_EQ(wb->SheetCount(), 3u);
  EXPECT_EQ(wb->SheetAt(2).Name(), u"Sheet 3");
  EXPECT_EQ(wb->SheetAt(0).printArea, u"$A$1:$E$6");
  struct Expected {
    std::u16string name;
    std::int32_t sheet;
    std::u16string refersTo;
    bool hidden;
  };
  const std::vector<Expected> expected = {
      {u"_Egg", -1, u"Sheet1!$A$1", false},    {u"_xlnm._FilterDatabase", 0, u"Sheet1!$F$1:$G$1", true},
      {u"_Fog", -1, u"Sheet1!$A$1", false},    {u"aaa", 1, u"Sheet2!$A$1", false},
      {u"Abc", -1, u"Sheet1!$A$1", false},     {u"Bar", 2, u"'Sheet 3'!$A$1", false},
      {u"Bar", 0, u"Sheet1!$A$1", false},      {u"Bar", 1, u"Sheet2!$A$1", false},
      {u"Baz", -1, u"0.98", false},            {u"_xlnm.Print_Area", 0, u"Sheet1!$A$1:$E$6", false},
  };
  // The size is asserted first because the loop below indexes both vectors.
  ASSERT_EQ(wb->names.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(wb->names[i].name, expected[i].name) << i;
    EXPECT_EQ(wb->names[i].sheetIndex, expected[i].sheet) << i;
    EXPECT_EQ(wb->names[i].refersTo, expected[i].refersTo) << i;
    EXPECT_EQ(wb->names[i].hidden, expected[i].hidden) << i;
  }
  // Resolving "Bar" from the third sheet must choose that sheet's own Bar ('Sheet 3'!$A$1), not
  // the Bar of Sheet1 or Sheet2.
  auto bar = wb->ResolveName(u"Bar", &wb->SheetAt(2));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->sheet, &wb->SheetAt(2));
}

// "abcdefg" splits into runs of 1, 2 and 4 units that cover the text without gaps: "a" and "defg"
// use the cell's own font, and "bc" is bold Calibri 11. A1 and A2 are formatted as whole cells, so
// A1 has no runs.
TEST_F(Corpus, RichStringRuns) {
  auto wb = Open("xw_rich_string01.xlsx");
  const model::Sheet& s = wb->SheetAt(0);
  const model::Cell& c = CellAt(s, "A3");
  EXPECT_EQ(c.value.text, u"abcdefg");
  ASSERT_EQ(c.Runs().size(), 3u);
  const model::Font& cellFont = wb->Style(c.style).font;
  EXPECT_EQ(c.Runs()[0].start, 0u);
  EXPECT_EQ(c.Runs()[0].length, 1u);
  EXPECT_EQ(c.Runs()[0].font, cellFont);
  EXPECT_EQ(c.Runs()[1].start, 1u);
  EXPECT_EQ(c.Runs()[1].length, 2u);
  EXPECT_TRUE(c.Runs()[1].font.bold);
  EXPECT_EQ(c.Runs()[1].font.name, u"Calibri");
  EXPECT_EQ(c.Runs()[1].font.size, 11);
  EXPECT_EQ(c.Runs()[2].start, 3u);
  EXPECT_EQ(c.Runs()[2].length, 4u);
  EXPECT_EQ(c.Runs()[2].font, cellFont);
  EXPECT_TRUE(wb->StyleOf(s, 1, 1).font.bold);
  EXPECT_TRUE(wb->StyleOf(s, 2, 1).font.italic);
  EXPECT_TRUE(CellAt(s, "A1").Runs().empty());
}

TEST_F(Corpus, PartialBorders) {
  auto wb = Open("xw_format12.xlsx");
  const model::Sheet& s = wb->SheetAt(0);
  // Builds one letter for each drawn edge, in left, top, right, bottom order. Every drawn edge
  // must be thin, continuous and automatic, with colour 0.
  auto sides = [&](const char* a1) {
    const model::Borders& b = wb->Style(CellAt(s, a1).style).borders;
    std::string out;
    for (auto [index, letter] : {std::pair{xl::EdgeLeft, 'L'}, {xl::EdgeTop, 'T'}, {xl::EdgeRight, 'R'}, {xl::EdgeBottom, 'B'}}) {
      const model::BorderLine& line = b.At(index);
      if (line.lineStyle == xl::None) continue;
      EXPECT_EQ(line.lineStyle, xl::LineContinuous);
      EXPECT_EQ(line.weight, xl::WeightThin);
      EXPECT_EQ(line.colorIndex, xl::Automatic);
      EXPECT_EQ(line.color, 0u);
      out += letter;
    }
    return out;
  };
  EXPECT_EQ(sides("B2"), "LTB");
  EXPECT_EQ(sides("D2"), "LT");
  EXPECT_EQ(sides("F2"), "TB");
}

// A pattern fill that names no colours loads with a white background and an automatic pattern
// colour.
TEST_F(Corpus, PatternFillWithoutColours) {
  auto wb = Open("xw_format16.xlsx");
  const model::Fill& f = wb->Style(CellAt(wb->SheetAt(0), "A1").style).fill;
  EXPECT_EQ(f.pattern, -4125);  // mediumGray: xlPatternGray50
  EXPECT_EQ(f.color, 0xFFFFFFu);
  EXPECT_EQ(f.patternColorIndex, xl::Automatic);
  EXPECT_EQ(f.patternColor, 0u);
}

// Column A of rows 1 to 6 has solid fills whose loaded colours must match the listed values, one
// value per row.
TEST_F(Corpus, ThemeColourFills) {
  auto wb = Open("xw_theme_color01.xlsx");
  const model::Sheet& s = wb->SheetAt(0);
  const std::uint32_t expected[] = {0xFFFFFF, 0xF2F2F2, 0xD9D9D9, 0xBFBFBF, 0xA6A6A6, 0x808080};
  for (int row = 1; row <= 6; ++row) {
    const model::Fill& f = wb->Style(s.Find(row, 1)->style).fill;
    EXPECT_EQ(f.pattern, xl::PatternSolid) << row;
    EXPECT_EQ(f.color, expected[row - 1]) << row;
  }
  EXPECT_EQ(wb->Style(0).font.colorIndex, 1);  // theme 1: black text
}

TEST_F(Corpus, HiddenAndActiveSheets) {
  auto hide = Open("xw_hide01.xlsx");
  ASSERT_EQ(hide->SheetCount(), 3u);
  EXPECT_FALSE(hide->SheetAt(0).hidden);
  EXPECT_TRUE(hide->SheetAt(1).hidden);
  auto many = Open("xw_firstsheet01.xlsx");
  ASSERT_EQ(many->SheetCount(), 20u);
  // activeSheet is zero-based, so 19 is the last of the 20 sheets.
  EXPECT_EQ(many->activeSheet, 19u);
}

// Each cell of a shared formula gets its own text with the relative parts shifted. From B3 to C7,
// $A3 becomes $A7 (only its row moves) and B$2 becomes C$2 (only its column moves). The file holds
// 13176 formulas in all.
TEST_F(Corpus, SharedFormulasAsExcelShowsThem) {
  auto wb = Open("poi_51710.xlsx");
  const model::Sheet& s = wb->SheetAt(0);
  EXPECT_EQ(CellAt(s, "B3").Formula(), u"=$A3*B$2");
  EXPECT_EQ(CellAt(s, "C7").Formula(), u"=$A7*C$2");
  EXPECT_EQ(CellAt(s, "I44").Formula(), u"=$A44*I$2");
  EXPECT_EQ(CellAt(s, "I419").Formula(), u"=$A419*I$2");
  std::size_t formulas = 0;
  // The bool adds 1 for each cell whose formula text is not empty.
  s.ForEachCell([&](std::int32_t, std::int32_t, const model::Cell& c) { formulas += !c.Formula().empty(); });
  EXPECT_EQ(formulas, 13176u);
}

// A Strict Open XML file must give the same content as the usual form: sheet names, text, a
// formula and its cached value of 4995.
TEST_F(Corpus, StrictOpenXml) {
  auto wb = Open("poi_sample.strict.xlsx");
  ASSERT_EQ(wb->SheetCount(), 3u);
  EXPECT_EQ(wb->SheetAt(1).Name(), u"rich test");
  const model::Sheet& s = wb->SheetAt(0);
  EXPECT_EQ(CellAt(s, "A1").value.text, u"Lorem");
  EXPECT_EQ(CellAt(s, "B10").Formula(), u"=SUM(B1:B9)");
  EXPECT_EQ(CellAt(s, "B10").value.number, 4995);
}

// Widths are pixels converted at 0.75 pt each and depend on the default font: 151 px is 113.25 pt
// and 72 px is 54 pt. The LibreOffice file with Arial 10 gives 163 px, which is 122.25 pt, and a
// 12.75 pt default row height.
TEST_F(Corpus, ColumnWidthsOfOtherDefaultFonts) {
  auto japanese = Open("poi_50299.xlsx");  // MS PGothic 11: 8 pixels per digit
  const model::Sheet& s = japanese->SheetAt(0);
  EXPECT_DOUBLE_EQ(s.ColumnWidth(1), 151 * 0.75);
  EXPECT_DOUBLE_EQ(s.ColumnWidth(2), 72 * 0.75);
  EXPECT_DOUBLE_EQ(s.DefaultColumnWidth(), 72 * 0.75);
  EXPECT_DOUBLE_EQ(s.DefaultRowHeight(), 13.5);
  auto libre = Open("poi_60384.xlsx");  // saved by LibreOffice, Arial 10
  EXPECT_DOUBLE_EQ(libre->SheetAt(0).ColumnWidth(1), 163 * 0.75);
  EXPECT_DOUBLE_EQ(libre->SheetAt(0).DefaultRowHeight(), 12.75);
  EXPECT_EQ(libre->Style(0).font.name, u"Arial");
}

// Part names whose case differs from the relationship targets must still resolve, so all five
// sheets load, with the fifth hidden and the first active.
TEST_F(Corpus, PartNamesAreCaseInsensitive) {
  auto wb = Open("poi_123233_charts.xlsx");  // worksheets/Sheet1.xml and friends
  ASSERT_EQ(wb->SheetCount(), 5u);
  EXPECT_TRUE(wb->SheetAt(4).hidden);
  EXPECT_EQ(wb->activeSheet, 0u);
}

}  // namespace
}  // namespace vellicor::xlsx
