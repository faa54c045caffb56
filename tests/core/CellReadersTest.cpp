/*
 * Tests how cell A1 of the simulated workbook is read into the CellRecord sent to the companion,
 * covering font runs, the fill and the borders. RichText builds A1 as a text cell whose base font
 * is also its style font, with runs layered on top. ImportA1 then selects A1, imports it and
 * returns the first record received. In the fontRuns field each key is
 * "name|size|bold|italic|underline|script|position", and keys are joined by ':'. A new key starts
 * wherever the font changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Fixtures.h"

namespace vellicor::testing {
namespace {

class CellReaders : public ImportTest {
 protected:
  // A text cell at A1 whose characters [start, start + length) get `change` applied to the font.
  struct Run { std::uint32_t start, length; void (*change)(model::Font&); };
  // Each run starts as a copy of `base`, and only its change is applied, so any attribute a run
  // does not touch keeps the base value. The cell style gets the same base font, so the cell-level
  // font fields describe `base`.
  void RichText(std::u16string text, std::initializer_list<Run> runs, model::Font base = {}) {
    auto& cell = Sheet().At(1, 1);
    cell.value = model::CellValue::Text(std::move(text));
    model::CellStyle style;
    style.font = base;
    cell.style = Book().AddStyle(style);
    std::vector<model::TextRun> list;
    for (const auto& r : runs) {
      model::TextRun run{r.start, r.length, base};
      r.change(run.font);
      list.push_back(run);
    }
    cell.SetRuns(std::move(list));
  }
  // Import(1) imports the current selection, so only A1 is sent. at(0) throws if no cell record
  // arrived, which keeps later checks from reading a missing record.
  const CellRecord& ImportA1() {
    Select(u"A1");
    Connect();
    EXPECT_EQ(Import(1), 0);
    return received_.cells.at(0);
  }
};

// Base font for most cases; its name and size appear in every expected key.
model::Font Arial10() {
  model::Font f;
  f.name = u"Arial";
  f.size = 10;
  return f;
}

// A run that covers all eight characters with one font gives an empty run list. The font is then
// reported only through the cell's own bold, name and size fields.
TEST_F(CellReaders, UniformFontHasNoRuns) {
  RichText(u"all bold", {{0, 8, [](model::Font& f) { f.bold = true; }}}, Arial10());
  const CellRecord& c = ImportA1();
  EXPECT_EQ(FieldText(c.fontRuns), u"");
  EXPECT_EQ(c.bold, 1);
  EXPECT_EQ(FieldText(c.fontName), u"Arial");
  EXPECT_EQ(c.fontSize, 10);
}

// Three keys at positions 0, 1 and 2, one per character. Only the key for "2" at position 1
// carries s1.
TEST_F(CellReaders, SubscriptRunsOfH2O) {
  RichText(u"H2O", {{1, 1, [](model::Font& f) { f.subscript = true; }}}, Arial10());
  EXPECT_EQ(FieldText(ImportA1().fontRuns), u"Arial|10|b0|i0|u0|s0|0:Arial|10|b0|i0|u0|s1|1:Arial|10|b0|i0|u0|s0|2");
}

// The cell's bold field follows the first character even though the second is not bold.
TEST_F(CellReaders, BoldFirstCharacterDescribesTheCell) {
  RichText(u"ab", {{0, 1, [](model::Font& f) { f.bold = true; }}}, Arial10());
  const CellRecord& c = ImportA1();
  EXPECT_EQ(FieldText(c.fontRuns), u"Arial|10|b1|i0|u0|s0|0:Arial|10|b0|i0|u0|s0|1");
  EXPECT_EQ(c.bold, 1);
}

// Positions index the escaped text, not the model text. "{x}" becomes "\{x\}", so '{' lands at 1,
// 'x' at 2 and '}' at 4.
TEST_F(CellReaders, PositionsCountTheEscapedText) {
  RichText(u"{x}", {{1, 1, [](model::Font& f) { f.bold = true; }}}, Arial10());
  const CellRecord& c = ImportA1();
  EXPECT_EQ(FieldText(c.text), u"\\{x\\}");
  EXPECT_EQ(FieldText(c.fontRuns), u"Arial|10|b0|i0|u0|s0|1:Arial|10|b1|i0|u0|s0|2:Arial|10|b0|i0|u0|s0|4");
}

// A size of 10.5 is rounded to 11 both in its key and in the cell's fontSize.
TEST_F(CellReaders, MixedSizesRoundToWholePoints) {
  model::Font base = Arial10();
  base.size = 10.5;
  RichText(u"ab", {{1, 1, [](model::Font& f) { f.size = 12; }}}, base);
  const CellRecord& c = ImportA1();
  EXPECT_EQ(FieldText(c.fontRuns), u"Arial|11|b0|i0|u0|s0|0:Arial|12|b0|i0|u0|s0|1");
  EXPECT_EQ(c.fontSize, 11);
}

TEST_F(CellReaders, AllSubscriptWithMixedBoldKeepsTheScript) {
  model::Font base = Arial10();
  base.subscript = true;
  RichText(u"ab", {{1, 1, [](model::Font& f) { f.bold = true; }}}, base);
  EXPECT_EQ(FieldText(ImportA1().fontRuns), u"Arial|10|b0|i0|u0|s1|0:Arial|10|b1|i0|u0|s1|1");
}

// 300 bold one-character runs at even positions give about 600 keys, far more than the field
// holds. A default font shows up as Calibri 11. The list is cut to at most 1023 units and still
// ends with ':', so no key is left half written.
TEST_F(CellReaders, RunListThatDoesNotFitIsCutAtAKey) {
  std::u16string text(600, u'x');
  auto& cell = Sheet().At(1, 1);
  cell.value = model::CellValue::Text(text);
  std::vector<model::TextRun> list;
  for (std::uint32_t i = 0; i < 600; i += 2) {
    model::TextRun run{i, 1, {}};
    run.font.bold = true;
    list.push_back(run);
  }
  cell.SetRuns(std::move(list));
  std::u16string runs = FieldText(ImportA1().fontRuns);
  EXPECT_LE(runs.size(), 1023u);
  EXPECT_EQ(runs.substr(0, 25), u"Calibri|11|b1|i0|u0|s0|0:");
  EXPECT_EQ(runs.back(), u':');  // keys are whole
}

// One fill case: the host version string, the style's fill colour, its palette index and its
// pattern colour index, along with the fillColor and patternColor the record must carry.
struct FillCase {
  const char* name;
  const char16_t* version;
  std::int32_t colorIndex;
  std::uint32_t color;
  std::int32_t patternColorIndex;
  std::int32_t expectedFill, expectedPatternColor;
};

class Fills : public CellReaders, public ::testing::WithParamInterface<FillCase> {};

// The version string decides whether the fill colour is looked up by index or taken from the
// style's colour. A solid pattern always reads back as fillPattern 1.
TEST_P(Fills, ColourByHostVersion) {
  const auto& p = GetParam();
  host_->version = p.version;
  model::CellStyle style;
  style.fill = {xl::PatternSolid, p.color, p.colorIndex, 0, p.patternColorIndex};
  Sheet().At(1, 1).style = Book().AddStyle(style);
  const CellRecord& c = ImportA1();
  EXPECT_EQ(c.fillColorIndex, p.colorIndex);
  EXPECT_EQ(c.fillColor, p.expectedFill);
  EXPECT_EQ(c.fillPattern, 1);
  EXPECT_EQ(c.patternColor, p.expectedPatternColor);
}

// In "palette" the colour index wins over 0x123456. In "modern" the fill colour 0xFFFFFF passes
// through, and pattern index 3 gives 0x0000FF.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fills,
    ::testing::Values(
        // Below version 12 the colour comes from the workbook palette (entry 6 is yellow).
        FillCase{"palette", u"11.0", 6, 0x123456, -4105, 0x00FFFF, 0},
        FillCase{"noFillOld", u"11.0", -4142, 0x123456, -4142, 0, 0},
        FillCase{"modern", u"16.0", -4142, 0xFFFFFF, 3, 0xFFFFFF, 0x0000FF}),
    [](const auto& info) { return std::string(info.param.name); });

// A continuous thick bottom line reads back as line style 1 with weight 4 and keeps its colour.
// The unset top edge reads back as -4142 with weight 0. The dashed diagonal reads back as -4115
// with its own colour.
TEST_F(CellReaders, ThickRedBottomLine) {
  model::CellStyle style;
  style.borders.At(xl::EdgeBottom) = {xl::LineContinuous, xl::WeightThick, 0x0000FF, 3};
  style.borders.At(xl::DiagonalUp) = {xl::LineDash, xl::WeightThin, 0x00FF00, 4};
  Sheet().At(1, 1).style = Book().AddStyle(style);
  const CellRecord& c = ImportA1();
  EXPECT_EQ(c.edgeBottom.lineStyle, 1);
  EXPECT_EQ(c.edgeBottom.weight, 4);
  EXPECT_EQ(c.edgeBottom.color, 0xFF);
  EXPECT_EQ(c.edgeTop.lineStyle, -4142);
  EXPECT_EQ(c.edgeTop.weight, 0);
  EXPECT_EQ(c.diagUp.lineStyle, -4115);
  EXPECT_EQ(c.diagUp.color, 0x00FF00);
}

}  // namespace
}  // namespace vellicor::testing
