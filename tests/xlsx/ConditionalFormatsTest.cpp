// Conditional formats and differential formats read from small packages made here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/HostCodes.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "xlsx/PackageFixture.h"

namespace vellicor::xlsx {
namespace {

namespace xl = vellicor::xl;
using testing::Package;
using testing::TempFile;

// TempFile must outlive LoadWorkbook, which reads by path; callers use the workbook after the file
// is gone, so nothing in it depends on the file.
std::unique_ptr<model::Workbook> Load(const Package& p, const Limits& limits = {}) {
  TempFile file("book.xlsx", p.Zip());
  return LoadWorkbook(file.Path(), limits);
}

// Cells' styles do not matter here: the default style part plus the given dxfs.
std::string StylesWithDxfs(const std::string& dxfs) {
  // One font, fill, border and cell format are enough for the part to load, so only the dxfs given
  // vary between tests.
  return Package::Styles(
      R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
      R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills>)"
      R"(<borders count="1"><border/></borders><cellXfs count="1"><xf/></cellXfs>)"
      "<dxfs>" + dxfs + "</dxfs>"
      // The palette comes after the dxfs in the part; indexed 10 becomes blue here.
      R"(<colors><indexedColors><rgbColor rgb="FF000000"/><rgbColor rgb="FF000000"/><rgbColor rgb="FF000000"/>)"
      R"(<rgbColor rgb="FF000000"/><rgbColor rgb="FF000000"/><rgbColor rgb="FF000000"/><rgbColor rgb="FF000000"/>)"
      R"(<rgbColor rgb="FF000000"/><rgbColor rgb="FF000000"/><rgbColor rgb="FF000000"/><rgbColor rgb="FF0000FF"/>)"
      R"(</indexedColors></colors>)");
}

// Rules come out sorted by priority across both conditionalFormatting blocks, not in file order: 1
// expression, 2 containsText, 3 cellIs, 4 iconSet, 6 notContainsBlanks, 7 cellIs; priority 5 has
// an unknown type and is dropped, and the dataBar inside extLst adds no rule.
TEST(XlsxConditionalFormats, RulesInPriorityOrderWithTheHostsCodes) {
  Package p;
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(
      R"(<row r="2"><c r="B2"><v>1</v></c></row>)", "",
      R"(<conditionalFormatting sqref="B2:D9 F2">)"
      R"(<cfRule type="cellIs" priority="3" operator="notBetween" stopIfTrue="1"><formula>1</formula><formula>$A$1&amp;"x"</formula></cfRule>)"
      R"(<cfRule type="expression" priority="1"><formula>$A2&gt;0</formula></cfRule></conditionalFormatting>)"
      R"(<conditionalFormatting sqref="C3"><cfRule type="containsText" priority="2" operator="containsText" text="a&quot;b"/>)"
      R"(<cfRule type="iconSet" priority="4"><iconSet><cfvo type="percent" val="0"/></iconSet></cfRule>)"
      R"(<cfRule type="someFutureRule" priority="5"><formula>1</formula></cfRule>)"
      R"(<cfRule type="notContainsBlanks" priority="6"/><cfRule type="cellIs" priority="7" operator="lessThanOrEqual"><formula>2</formula></cfRule>)"
      R"(</conditionalFormatting>)"
      R"(<extLst><ext uri="{78C0D931-6437-407d-A8EE-F0AAD7539E65}" xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main">)"
      R"(<x14:conditionalFormattings><x14:conditionalFormatting><x14:cfRule type="dataBar" id="{1}"/></x14:conditionalFormatting></x14:conditionalFormattings></ext></extLst>)");
  auto wb = Load(p);
  const auto& rules = wb->SheetAt(0).conditionalFormats;
  ASSERT_EQ(rules.size(), 6u);  // the unknown type is left out

  EXPECT_EQ(rules[0].type, xl::ConditionExpression);
  // Formulas gain a leading "=", and the entity &gt; is decoded to >.
  EXPECT_EQ(rules[0].formula1, u"=$A2>0");
  // An expression rule has no operator, so op stays 0.
  EXPECT_EQ(rules[0].op, 0);
  // Rects read as {top, left, bottom, right}: B2:D9 is rows 2 to 9, columns 2 to 4, and the single
  // cell F2 becomes {2, 6, 2, 6}.
  EXPECT_EQ(rules[0].appliesTo, (std::vector<model::Rect>{{2, 2, 9, 4}, {2, 6, 2, 6}}));

  // A text rule without its formula gets the one Excel writes, from the areas' first cell.
  EXPECT_EQ(rules[1].type, xl::ConditionTextString);
  // The text a"b has its quote doubled inside the built string literal, and C3 is the top-left
  // cell of sqref C3.
  EXPECT_EQ(rules[1].formula1, u"=NOT(ISERROR(SEARCH(\"a\"\"b\",C3)))");

  EXPECT_EQ(rules[2].type, xl::ConditionCellValue);
  EXPECT_EQ(rules[2].op, xl::OpNotBetween);
  EXPECT_TRUE(rules[2].stopIfTrue);
  EXPECT_EQ(rules[2].formula1, u"=1");
  // The second formula keeps its quotes and has &amp; decoded to &.
  EXPECT_EQ(rules[2].formula2, u"=$A$1&\"x\"");

  EXPECT_EQ(rules[3].type, xl::ConditionIconSets);
  // An icon set gets no formula; its cfvo values do not go into formula1.
  EXPECT_TRUE(rules[3].formula1.empty());
  EXPECT_EQ(rules[4].type, xl::ConditionNoBlanks);
  // notContainsBlanks also gets a built formula, from the same first cell C3.
  EXPECT_EQ(rules[4].formula1, u"=LEN(TRIM(C3))>0");
  EXPECT_EQ(rules[5].op, xl::OpLessEqual);
}

TEST(XlsxConditionalFormats, OperatorCodes) {
  // Eight cellIs rules, one per operator name, with priorities 1 to 8 so they keep the order of
  // names; each operator's code is then checked to be its 1-based place here, e.g. between 1 and
  // lessThanOrEqual 8.
  std::string rules;
  const char* names[] = {"between", "notBetween", "equal", "notEqual", "greaterThan", "lessThan",
                         "greaterThanOrEqual", "lessThanOrEqual"};
  int priority = 1;
  for (const char* n : names)
    rules += "<cfRule type=\"cellIs\" priority=\"" + std::to_string(priority++) + "\" operator=\"" + n +
             "\"><formula>1</formula><formula>2</formula></cfRule>";
  Package p;
  // The rules go in the third argument, after empty sheet data.
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet("", "", R"(<conditionalFormatting sqref="A1">)" + rules + "</conditionalFormatting>");
  auto wb = Load(p);
  const auto& got = wb->SheetAt(0).conditionalFormats;
  ASSERT_EQ(got.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)].op, i + 1) << names[i];
}

// Each of six dxfs is tied to one expression rule by dxfId with priority i + 1, so r[i] holds dxf
// i; a seventh rule points at dxfId 99, which does not exist.
TEST(XlsxConditionalFormats, DifferentialFormatsHoldOnlyWhatTheyState) {
  Package p;
  p.parts["xl/styles.xml"] = StylesWithDxfs(
      // 0: a fill colour alone is a solid fill whose colour is the background.
      R"(<dxf><fill><patternFill><bgColor rgb="FFFFFF00"/></patternFill></fill></dxf>)"
      // 1: font flags, underline and a palette colour resolved with the file's palette.
      R"(<dxf><font><b val="0"/><i/><strike/><u/><color indexed="10"/><sz val="20"/></font></dxf>)"
      // 2: a pattern with both colours; 3: a pattern without colours.
      R"(<dxf><fill><patternFill patternType="lightUp"><fgColor rgb="FF00FF00"/><bgColor rgb="FFFFFF00"/></patternFill></fill></dxf>)"
      R"(<dxf><fill><patternFill patternType="lightUp"/></fill></dxf>)"
      // 4: two sides, one of them "none"; the others say nothing.
      R"(<dxf><border><left/><right style="none"/><top style="thin"><color rgb="FF0000FF"/></top><bottom/></border></dxf>)"
      // 5: a solid fill that names only its foreground.
      R"(<dxf><fill><patternFill patternType="solid"><fgColor theme="4"/></patternFill></fill></dxf>)");
  std::string rules;
  for (int i = 0; i < 6; ++i)
    rules += "<cfRule type=\"expression\" dxfId=\"" + std::to_string(i) + "\" priority=\"" + std::to_string(i + 1) +
             "\"><formula>TRUE</formula></cfRule>";
  rules += R"(<cfRule type="expression" dxfId="99" priority="7"><formula>TRUE</formula></cfRule>)";
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet("", "", R"(<conditionalFormatting sqref="A1">)" + rules + "</conditionalFormatting>");
  auto wb = Load(p);
  const auto& r = wb->SheetAt(0).conditionalFormats;
  ASSERT_EQ(r.size(), 7u);

  const model::DifferentialFormat& solid = r[0].format;
  EXPECT_EQ(solid.pattern, xl::PatternSolid);
  // The file's ARGB FFFFFF00 (alpha FF, red FF, green FF, blue 00) is stored as 0x00FFFF: alpha
  // dropped and red and blue swapped.
  EXPECT_EQ(solid.fillColor, (model::ColorValue{0x00FFFF, 6}));
  EXPECT_FALSE(solid.patternColor);
  // Nothing the dxf does not state is set: no bold, no font colour, no border side.
  EXPECT_FALSE(solid.bold || solid.fontColor || solid.sides[0]);

  const model::DifferentialFormat& font = r[1].format;
  // <b val="0"/> gives false, while <i/> and <strike/> with no val give true, and a bare <u/> is a
  // single underline.
  EXPECT_EQ(font.bold, false);
  EXPECT_EQ(font.italic, true);
  EXPECT_EQ(font.strikethrough, true);
  EXPECT_EQ(font.underline, xl::UnderlineSingle);
  // Index 10 is looked up in this file's indexedColors, whose eleventh entry FF0000FF is stored as
  // 0xFF0000.
  EXPECT_EQ(font.fontColor, (model::ColorValue{0xFF0000, 3}));
  EXPECT_FALSE(font.pattern || font.fillColor);

  EXPECT_EQ(r[2].format.pattern, 14);
  EXPECT_EQ(r[2].format.fillColor->color, 0x00FFFFu);      // background: yellow
  EXPECT_EQ(r[2].format.patternColor->color, 0x00FF00u);   // the pattern's lines: green
  // Without colour elements the pattern is kept and both colours stay unset.
  EXPECT_EQ(r[3].format.pattern, 14);
  EXPECT_FALSE(r[3].format.fillColor || r[3].format.patternColor);

  const model::DifferentialFormat& sides = r[4].format;
  // Side yields an optional side: a side that is stated with a style, even "none", is set, while
  // <left/> and <bottom/> with no style stay unset.
  ASSERT_TRUE(*sides.Side(xl::ConditionEdgeTop));
  EXPECT_EQ((*sides.Side(xl::ConditionEdgeTop))->lineStyle, xl::LineContinuous);
  // thin maps to the continuous line style, and the ARGB FF0000FF is stored as 0xFF0000.
  EXPECT_EQ((*sides.Side(xl::ConditionEdgeTop))->color, 0xFF0000u);
  ASSERT_TRUE(*sides.Side(xl::ConditionEdgeRight));
  EXPECT_EQ((*sides.Side(xl::ConditionEdgeRight))->lineStyle, xl::None);
  EXPECT_FALSE(*sides.Side(xl::ConditionEdgeLeft));
  EXPECT_FALSE(*sides.Side(xl::ConditionEdgeBottom));

  // A solid fill naming only fgColor still puts its resolved theme colour in fillColor.
  EXPECT_EQ(r[5].format.fillColor->color, 0xBD814Fu);  // accent 1 of the Office theme
  // An unknown dxfId keeps the rule and leaves it an empty format instead of failing the load.
  EXPECT_EQ(r[6].format, model::DifferentialFormat{});  // a dxfId that does not exist
}

// Each case loads a bad sheet and returns LoadError's message, or "no error" when loading
// succeeds, so a missing error shows up as a failed substring match.
TEST(XlsxConditionalFormats, RefusesBadAreasAndTooManyRules) {
  auto error = [](const std::string& after, const Limits& limits = {}) -> std::string {
    Package p;
    p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet("", "", after);
    TempFile file("book.xlsx", p.Zip());
    try {
      LoadWorkbook(file.Path(), limits);
    } catch (const LoadError& e) {
      return e.what();
    }
    return "no error";
  };
  // XFE is one column past XFD, the last column of the format; the valid area A1 before it does
  // not save the whole sqref.
  EXPECT_THAT(error(R"(<conditionalFormatting sqref="A1 XFE1"><cfRule type="expression" priority="1"><formula>1</formula></cfRule></conditionalFormatting>)"),
              ::testing::HasSubstr("conditional format area 'XFE1' is outside the sheet"));
  Limits few;
  few.maxConditionalFormats = 2;
  std::string three = R"(<conditionalFormatting sqref="A1">)";
  for (int i = 0; i < 3; ++i) three += R"(<cfRule type="expression" priority="1"><formula>1</formula></cfRule>)";
  three += "</conditionalFormatting>";
  // Three rules in one block go over a limit of 2.
  EXPECT_THAT(error(three, few), ::testing::HasSubstr("more than 2 conditional format rules"));
  // Reset so only the area limit applies; three areas with no rules at all still trip it, so areas
  // are counted apart from rules.
  few = {};
  few.maxConditionalAreas = 2;
  EXPECT_THAT(error(R"(<conditionalFormatting sqref="A1 B2 C3"/>)", few), ::testing::HasSubstr("more than 2 areas"));
}

}  // namespace
}  // namespace vellicor::xlsx
