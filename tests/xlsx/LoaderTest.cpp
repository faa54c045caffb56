// The reader on small packages made here, one behaviour of the file format each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/HostCodes.h"
#include "spreadsheet/xlsx/Styles.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "xlsx/PackageFixture.h"

namespace vellicor::xlsx {
namespace {

namespace xl = vellicor::xl;
using testing::Package;
using testing::TempFile;
using ::testing::HasSubstr;

// Zips the package into a temporary file under the given name and loads it; the name matters
// because the workbook's name and full name are taken from the file, as the structure test checks
// with "My Book.xlsm".
std::unique_ptr<model::Workbook> Load(const Package& p, const std::string& name = "book.xlsx") {
  TempFile file(name, p.Zip());
  return LoadWorkbook(file.Path());
}

// Returns the error message, or "no error" when the package loads. Because this helper is itself
// called LoadError, the exception type inside must be written as xlsx::LoadError, or the name
// would resolve to this function.
std::string LoadError(const Package& p, const Limits& limits = {}) {
  TempFile file("book.xlsx", p.Zip());
  try {
    LoadWorkbook(file.Path(), limits);
  } catch (const xlsx::LoadError& e) {
    return e.what();
  }
  return "no error";
}

// Throws instead of returning null, so a cell the reader failed to create fails the test with an
// exception rather than a null dereference.
const model::Cell& CellAt(const model::Sheet& s, int row, int col) {
  const model::Cell* c = s.Find(row, col);
  if (!c) throw std::runtime_error("no cell");
  return *c;
}

// Three shared strings, addressed by index: 0 is plain text; 1 is rich text with the runs "a" and
// "bc" plus a phonetic part; 2 keeps its leading and trailing spaces and holds an _x000D_ escape
// and a line feed.
constexpr const char* kSharedStrings =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<si><t>plain</t></si>)"
    R"(<si><r><t>a</t></r><r><rPr><b/><sz val="14"/><color rgb="FFFF0000"/><rFont val="Arial"/></rPr><t>bc</t></r>)"
    R"(<rPh sb="0" eb="1"><t>PHONETIC</t></rPh></si>)"
    R"(<si><t xml:space="preserve"> line_x000D_&#10;two </t></si>)"
    R"(</sst>)";

// Each cell of row 1 uses one value type: shared string, number, boolean, error, inline string,
// string formula, number formula, ISO date, and a formula without a cached value.
TEST(XlsxLoader, ReadsEveryKindOfCellValue) {
  Package p;
  p.parts["xl/sharedStrings.xml"] = kSharedStrings;
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(
      R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>1.5E3</v></c><c r="C1" t="b"><v>1</v></c>)"
      R"(<c r="D1" t="e"><v>#DIV/0!</v></c><c r="E1" t="inlineStr"><is><t>inline &amp; text</t></is></c>)"
      R"(<c r="F1" t="str"><f>"x"&amp;"y"</f><v>xy</v></c><c r="G1"><f>B1*2</f><v>3000</v></c>)"
      R"(<c r="H1" t="d"><v>2020-01-02T12:00:00</v></c><c r="I1"><f>NOW()</f></c></row>)"
      R"(<row><c t="s"><v>2</v></c><c><v>-0</v></c></row>)");
  auto wb = Load(p);
  const model::Sheet& s = wb->SheetAt(0);
  EXPECT_EQ(CellAt(s, 1, 1).value.text, u"plain");
  // 1.5E3 in exponent form reads as 1500.
  EXPECT_EQ(CellAt(s, 1, 2).value.number, 1500);
  EXPECT_EQ(CellAt(s, 1, 3).value.kind, model::ValueKind::Boolean);
  // A boolean keeps its value in number, with 1 for true.
  EXPECT_EQ(CellAt(s, 1, 3).value.number, 1);
  EXPECT_EQ(CellAt(s, 1, 4).value.kind, model::ValueKind::Error);
  EXPECT_EQ(CellAt(s, 1, 4).value.number, xl::ErrDiv0);
  EXPECT_EQ(CellAt(s, 1, 5).value.text, u"inline & text");
  // For t="str" the cached text xy is the value, and the formula keeps its decoded &amp; and gains
  // a leading "=".
  EXPECT_EQ(CellAt(s, 1, 6).value.text, u"xy");
  EXPECT_EQ(CellAt(s, 1, 6).Formula(), u"=\"x\"&\"y\"");
  EXPECT_EQ(CellAt(s, 1, 7).Formula(), u"=B1*2");
  EXPECT_EQ(CellAt(s, 1, 7).value.number, 3000);
  // The date 2020-01-02 is serial 43832 in the 1900 date system, and noon adds half a day, giving
  // 43832.5.
  EXPECT_DOUBLE_EQ(CellAt(s, 1, 8).value.number, 43832.5);
  EXPECT_TRUE(CellAt(s, 1, 9).value.IsEmpty());  // a formula without a cached result
  EXPECT_EQ(CellAt(s, 1, 9).Formula(), u"=NOW()");
  // Rows and cells without r follow the previous ones; _x000D_ escapes and line ends decode.
  EXPECT_EQ(CellAt(s, 2, 1).value.text, u" line\r\ntwo ");
  // "-0" still reads as a Number rather than as text.
  EXPECT_EQ(CellAt(s, 2, 2).value.kind, model::ValueKind::Number);
}

// A1 shows rich shared string 1, and B1 shows plain string 0.
TEST(XlsxLoader, KeepsRichTextRunsWithTheirFonts) {
  Package p;
  p.parts["xl/sharedStrings.xml"] = kSharedStrings;
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="s"><v>0</v></c></row>)");
  auto wb = Load(p);
  const model::Cell& c = CellAt(wb->SheetAt(0), 1, 1);
  EXPECT_EQ(c.value.text, u"abc");  // the phonetic run is not text
  ASSERT_EQ(c.Runs().size(), 2u);
  // Runs are offsets and lengths into the cell text: "a" starts at 0 with length 1, and "bc"
  // starts at 1 with length 2.
  EXPECT_EQ(c.Runs()[0].start, 0u);
  EXPECT_EQ(c.Runs()[0].length, 1u);
  EXPECT_EQ(c.Runs()[0].font, wb->Style(c.style).font);  // a run without rPr shows the cell's font
  EXPECT_EQ(c.Runs()[1].start, 1u);
  EXPECT_EQ(c.Runs()[1].length, 2u);
  EXPECT_EQ(c.Runs()[1].font.name, u"Arial");
  EXPECT_EQ(c.Runs()[1].font.size, 14);
  EXPECT_TRUE(c.Runs()[1].font.bold);
  // rgb FFFF0000 is opaque red; dropping the alpha and putting red in the low byte gives 0x0000FF.
  EXPECT_EQ(c.Runs()[1].font.color, 0x0000FFu);
  // A plain shared string creates no runs.
  EXPECT_TRUE(CellAt(wb->SheetAt(0), 1, 2).Runs().empty());
}

// The master in C3 spans C3:D4; the three followers share si 0 and carry no formula text of their
// own.
TEST(XlsxLoader, ExpandsSharedFormulas) {
  Package p;
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(
      R"(<row r="3"><c r="C3"><f t="shared" ref="C3:D4" si="0">$A3*C$2</f><v>1</v></c><c r="D3"><f t="shared" si="0"/><v>2</v></c></row>)"
      R"(<row r="4"><c r="C4"><f t="shared" si="0"/><v>3</v></c><c r="D4"><f t="shared" si="0"/><v>4</v></c></row>)"
      R"(<row r="5"><c r="A5"><f t="array" ref="A5">SUM(B1:B2*C1:C2)</f><v>5</v></c></row>)");
  auto wb = Load(p);
  const model::Sheet& s = wb->SheetAt(0);
  EXPECT_EQ(CellAt(s, 3, 3).Formula(), u"=$A3*C$2");
  // Moving one column right shifts only the relative column: $A stays, and C$2 becomes D$2.
  EXPECT_EQ(CellAt(s, 3, 4).Formula(), u"=$A3*D$2");
  // Moving one row down shifts only the relative row: $A3 becomes $A4, and C$2 keeps row 2.
  EXPECT_EQ(CellAt(s, 4, 3).Formula(), u"=$A4*C$2");
  EXPECT_EQ(CellAt(s, 4, 4).Formula(), u"=$A4*D$2");
  EXPECT_EQ(CellAt(s, 4, 4).value.number, 4);
  // The array formula is kept as written, with a leading "=".
  EXPECT_EQ(CellAt(s, 5, 1).Formula(), u"=SUM(B1:B2*C1:C2)");
}

// Style 1 covers font, solid fill, borders and alignment; style 2 covers a patterned fill and
// stacked text; style 3 covers a 90-degree rotation; D1 has no style.
TEST(XlsxLoader, TurnsCellFormatsIntoHostCodes) {
  Package p;
  p.parts["xl/styles.xml"] = Package::Styles(
      R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="0.0&quot; kg&quot;"/></numFmts>)"
      R"(<fonts count="2"><font><sz val="10"/><name val="Arial"/></font>)"
      R"(<font><b/><i/><strike/><u val="doubleAccounting"/><vertAlign val="superscript"/><sz val="12"/><color theme="1" tint="0.499984740745262"/><name val="Verdana"/></font></fonts>)"
      R"(<fills count="4"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
      R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill>)"
      R"(<fill><patternFill patternType="darkTrellis"><fgColor indexed="10"/><bgColor rgb="FF00FF00"/></patternFill></fill></fills>)"
      R"(<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border>)"
      R"(<border diagonalUp="1"><left style="mediumDashDot"><color rgb="FF0000FF"/></left><right style="double"/>)"
      R"(<top style="hair"><color auto="1"/></top><bottom style="thick"><color indexed="10"/></bottom><diagonal style="dotted"/></border></borders>)"
      R"(<cellXfs count="4"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
      R"(<xf numFmtId="164" fontId="1" fillId="2" borderId="1"><alignment horizontal="centerContinuous" vertical="top" wrapText="1" indent="2" textRotation="135"/></xf>)"
      R"(<xf numFmtId="0" fontId="0" fillId="3" borderId="0"><alignment textRotation="255" horizontal="distributed" vertical="justify"/></xf>)"
      R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0"><alignment textRotation="90"/></xf></cellXfs>)");
  p.parts["xl/worksheets/sheet1.xml"] =
      Package::Worksheet(R"(<row r="1"><c r="A1" s="1"><v>1</v></c><c r="B1" s="2"/><c r="C1" s="3"/><c r="D1"><v>1</v></c></row>)");
  auto wb = Load(p);
  const model::Sheet& s = wb->SheetAt(0);

  const model::CellStyle& normal = wb->StyleOf(s, 1, 4);
  // Comparing addresses shows that an unstyled cell gets the very style object at index 0.
  EXPECT_EQ(&normal, &wb->Style(0));
  EXPECT_EQ(normal.font.name, u"Arial");  // the workbook's own default, also for empty cells
  // Cell 50,50 is never listed, yet it gets the size 10 of font 0.
  EXPECT_EQ(wb->StyleOf(s, 50, 50).font.size, 10);
  EXPECT_EQ(normal.fill.pattern, xl::None);
  EXPECT_EQ(normal.fill.color, 0xFFFFFFu);

  const model::CellStyle& a = wb->StyleOf(s, 1, 1);
  // &quot; decodes to a plain quote in the stored format.
  EXPECT_EQ(a.numberFormat, u"0.0\" kg\"");
  EXPECT_EQ(a.horizontalAlignment, xl::HAlignCenterAcrossSelection);
  EXPECT_EQ(a.verticalAlignment, xl::VAlignTop);
  EXPECT_TRUE(a.wrapText);
  EXPECT_EQ(a.indentLevel, 2);
  // textRotation 135 is 45 degrees clockwise, which the host code gives as -45.
  EXPECT_EQ(a.orientation, -45);
  EXPECT_EQ(a.font.name, u"Verdana");
  EXPECT_TRUE(a.font.bold && a.font.italic && a.font.strikethrough && a.font.superscript && !a.font.subscript);
  EXPECT_EQ(a.font.underline, xl::UnderlineDoubleAccounting);
  EXPECT_EQ(a.font.color, 0x7F7F7Fu);  // text 1 lighter 50 %
  EXPECT_EQ(a.fill.pattern, xl::PatternSolid);
  // rgb FFFFFF00 is yellow, with red FF, green FF and blue 00, stored with red in the low byte as
  // 0x00FFFF.
  EXPECT_EQ(a.fill.color, 0x00FFFFu);
  EXPECT_EQ(a.fill.colorIndex, 6);
  // bgColor indexed 64 gives the automatic pattern colour index.
  EXPECT_EQ(a.fill.patternColorIndex, xl::Automatic);
  const model::BorderLine& left = a.borders.At(xl::EdgeLeft);
  EXPECT_EQ(left.lineStyle, xl::LineDashDot);
  // mediumDashDot splits into a dash-dot line style and a medium weight.
  EXPECT_EQ(left.weight, xl::WeightMedium);
  // rgb FF0000FF, which is blue, is stored as 0xFF0000.
  EXPECT_EQ(left.color, 0xFF0000u);
  EXPECT_EQ(left.colorIndex, 5);
  EXPECT_EQ(a.borders.At(xl::EdgeRight).lineStyle, xl::LineDouble);
  // A line with no color element keeps the automatic colour index.
  EXPECT_EQ(a.borders.At(xl::EdgeRight).colorIndex, xl::Automatic);
  EXPECT_EQ(a.borders.At(xl::EdgeTop).weight, xl::WeightHairline);
  EXPECT_EQ(a.borders.At(xl::EdgeBottom).weight, xl::WeightThick);
  EXPECT_EQ(a.borders.At(xl::EdgeBottom).color, 0x0000FFu);
  // diagonalUp="1" puts the dotted diagonal on the upward edge; the downward diagonal stays
  // without a line.
  EXPECT_EQ(a.borders.At(xl::DiagonalUp).lineStyle, xl::LineDot);
  EXPECT_EQ(a.borders.At(xl::DiagonalDown).lineStyle, xl::None);

  const model::CellStyle& b = wb->StyleOf(s, 1, 2);
  EXPECT_EQ(b.fill.pattern, 10);            // darkTrellis: xlPatternSemiGray75
  EXPECT_EQ(b.fill.color, 0x00FF00u);       // the background
  EXPECT_EQ(b.fill.patternColor, 0x0000FFu);  // the pattern's foreground: indexed 10, red
  EXPECT_EQ(b.fill.patternColorIndex, 3);
  // textRotation 255 reads as vertical, stacked text.
  EXPECT_EQ(b.orientation, xl::OrientVertical);
  EXPECT_EQ(b.horizontalAlignment, xl::HAlignDistributed);
  EXPECT_EQ(b.verticalAlignment, xl::VAlignJustify);
  // C1's textRotation of 90 reads as upward.
  EXPECT_EQ(wb->StyleOf(s, 1, 3).orientation, xl::OrientUpward);
}

TEST(XlsxLoader, TextRotationReadsBackAsTheHostsOrientationCode) {
  // textRotation: 0..90 counter-clockwise, 91..180 clockwise (90 + degrees down), 255 stacked.
  const struct { std::int64_t rotation; std::int32_t code; } cases[] = {
      {0, xl::OrientHorizontal}, {255, xl::OrientVertical}, {90, xl::OrientUpward},
      {180, xl::OrientDownward}, {45, 45},  {1, 1},   {89, 89}, {91, -1}, {135, -45},
      {179, -89},  {181, xl::OrientHorizontal}, {-5, xl::OrientHorizontal},
  };
  // Traced: 45, 1 and 89 are kept as they are; 91 gives 90 - 91 = -1, 135 gives -45 and 179 gives
  // -89; 0, 90, 180 and 255 map to named codes; 181 and -5 lie outside both ranges and fall back
  // to horizontal.
  for (const auto& c : cases) EXPECT_EQ(xlsx::OrientationCode(c.rotation), c.code) << c.rotation;
}

// Font 0 uses theme 1, font 1 uses theme 4 and font 2 uses indexed 8, and each colour must come
// from this file's own theme and palette.
TEST(XlsxLoader, UsesTheThemeAndIndexedColoursOfTheFile) {
  Package p;
  // The worksheet target starts with "/", so it resolves from the package root; the theme target
  // resolves relative to xl/.
  p.parts["xl/_rels/workbook.xml.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
      R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" Target="theme/theme1.xml"/>)"
      R"(</Relationships>)";
  // dk1 gives only a system colour with lastClr 111111; accent1 is 123456.
  p.parts["xl/theme/theme1.xml"] =
      R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:themeElements><a:clrScheme name="X">)"
      R"(<a:dk1><a:sysClr val="windowText" lastClr="111111"/></a:dk1><a:lt1><a:srgbClr val="FEFEFE"/></a:lt1>)"
      R"(<a:accent1><a:srgbClr val="123456"/></a:accent1></a:clrScheme></a:themeElements></a:theme>)";
  // The indexed palette lists nine colours, the ninth being ABCDEF.
  p.parts["xl/styles.xml"] = Package::Styles(
      R"(<fonts><font><sz val="11"/><color theme="1"/><name val="Calibri"/></font><font><color theme="4"/></font><font><color indexed="8"/></font></fonts>)"
      R"(<cellXfs><xf fontId="0"/><xf fontId="1"/><xf fontId="2"/></cellXfs>)"
      R"(<colors><indexedColors><rgbColor rgb="FF000001"/><rgbColor rgb="FF000002"/><rgbColor rgb="FF000003"/><rgbColor rgb="FF000004"/>)"
      R"(<rgbColor rgb="FF000005"/><rgbColor rgb="FF000006"/><rgbColor rgb="FF000007"/><rgbColor rgb="FF000008"/><rgbColor rgb="FFABCDEF"/></indexedColors></colors>)");
  // The relationships above no longer list shared strings, and the workbook loads without that
  // part.
  p.parts.erase("xl/sharedStrings.xml");
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(R"(<row r="1"><c r="A1" s="1"/><c r="B1" s="2"/></row>)");
  auto wb = Load(p);
  const model::Sheet& s = wb->SheetAt(0);
  // Theme 1 resolves to dk1 here, through its lastClr value.
  EXPECT_EQ(wb->Style(0).font.color, 0x111111u);
  // Theme 4 is accent1: 123456 with red in the low byte becomes 0x563412.
  EXPECT_EQ(wb->StyleOf(s, 1, 1).font.color, 0x563412u);
  EXPECT_EQ(wb->StyleOf(s, 1, 2).font.color, 0xEFCDABu);
  // Indexed 8 is the ninth palette entry, ABCDEF, stored as 0xEFCDAB; its colour index is 1, so
  // file index 8 lands in palette slot 0.
  EXPECT_EQ(wb->StyleOf(s, 1, 2).font.colorIndex, 1);
  EXPECT_EQ(wb->palette[0], 0xEFCDABu);  // Workbook.Colors(1) follows the file's palette
}

// Widths and heights are read into points, at 0.75 point per pixel.
TEST(XlsxLoader, ReadsGeometryInPoints) {
  Package p;
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(
      R"(<row r="2" ht="30" customHeight="1"/><row r="3" hidden="1"/><row r="4" s="1" customFormat="1"/>)",
      R"(<sheetFormatPr defaultRowHeight="15" baseColWidth="10"/><cols><col min="2" max="3" width="13.7109375" customWidth="1"/>)"
      R"(<col min="4" max="4" width="9.140625" hidden="1"/><col min="5" max="5" width="9.140625" style="1"/></cols>)");
  p.parts["xl/styles.xml"] = Package::Styles(
      R"(<fonts><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts>)"
      R"(<cellXfs><xf fontId="0"/><xf fontId="1"/></cellXfs>)");
  auto wb = Load(p);
  const model::Sheet& s = wb->SheetAt(0);
  // 80 px at 0.75 point per pixel gives 60 points.
  EXPECT_DOUBLE_EQ(s.DefaultColumnWidth(), 60);  // 10 characters: 75 -> 80 px
  // Column 1 has no col entry and takes the default width.
  EXPECT_DOUBLE_EQ(s.ColumnWidth(1), 60);
  EXPECT_DOUBLE_EQ(s.ColumnWidth(2), 96 * 0.75);  // 13.7109375 -> 96 px
  // Columns 2 and 3 share one col element spanning min 2 to max 3.
  EXPECT_DOUBLE_EQ(s.ColumnWidth(3), 96 * 0.75);
  EXPECT_TRUE(s.ColumnHidden(4));
  // A hidden column reports a width of 0.
  EXPECT_DOUBLE_EQ(s.ColumnWidth(4), 0);
  // Row 1 is not listed and takes defaultRowHeight 15.
  EXPECT_DOUBLE_EQ(s.RowHeight(1), 15);
  EXPECT_DOUBLE_EQ(s.RowHeight(2), 30);
  EXPECT_TRUE(s.RowHidden(3));
  // Rows 1 to 4 give 15 + 30 + 0 + 15 = 60: the hidden row 3 adds nothing, and row 4, which has no
  // ht, takes the default.
  EXPECT_DOUBLE_EQ(s.RowTop(5), 15 + 30 + 0 + 15);
  // Row 4, with s="1" and customFormat, gives style 1, which is bold, to any cell in the row, here
  // column 9.
  EXPECT_TRUE(wb->StyleOf(s, 4, 9).font.bold);   // row style
  EXPECT_TRUE(wb->StyleOf(s, 9, 5).font.bold);   // column style
  // Column 6 lies outside every col element, so no column style applies.
  EXPECT_FALSE(wb->StyleOf(s, 9, 6).font.bold);
}

// With zeroHeight set, rows listed in the file keep the default height and every unlisted row is
// hidden.
TEST(XlsxLoader, HidesUnlistedRowsWhenTheSheetSaysZeroHeight) {
  Package p;
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(R"(<row r="1" ht="24" customHeight="1"/><row r="2"/>)",
                                                           R"(<sheetFormatPr defaultRowHeight="24" customHeight="1" zeroHeight="1"/>)");
  auto wb = Load(p);
  const model::Sheet& s = wb->SheetAt(0);
  EXPECT_DOUBLE_EQ(s.RowHeight(1), 24);
  // Row 2 is listed without ht, so it takes defaultRowHeight 24 instead of 0.
  EXPECT_DOUBLE_EQ(s.RowHeight(2), 24);
  EXPECT_DOUBLE_EQ(s.RowHeight(3), 0);
  // Rows 1 and 2 give 24 + 24 = 48, and rows 3 to 9 add nothing.
  EXPECT_DOUBLE_EQ(s.RowTop(10), 48);
}

TEST(XlsxLoader, ReadsWorkbookStructureNamesAndViews) {
  Package p;
  // The print areas use localSheetId 2 and 1, zero-based positions among the four sheets.
  p.parts["xl/workbook.xml"] =
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<workbookPr date1904="1"/><bookViews><workbookView activeTab="3"/></bookViews><sheets>)"
      R"(<sheet name="First" sheetId="1" r:id="rId1"/><sheet name="Chart" sheetId="2" r:id="rId9"/>)"
      R"(<sheet name="It's hidden" sheetId="3" state="hidden" r:id="rId5"/><sheet name="Last" sheetId="4" r:id="rId6"/></sheets>)"
      R"(<definedNames><definedName name="_xlnm.Print_Area" localSheetId="2">'It''s hidden'!$A$1:$B$2,'It''s hidden'!$D:$D</definedName>)"
      R"(<definedName name="_xlnm.Print_Area" localSheetId="1">Chart!$A$1</definedName>)"
      R"(<definedName name="Prices">First!$B$2:$D$9</definedName><definedName name="Local" localSheetId="3" hidden="1">Last!$A$1</definedName>)"
      R"(</definedNames></workbook>)";
  // rId9 maps to a chart sheet, and rId6 maps to a target with %20, which must decode to the
  // "sheet 3.xml" part set below.
  p.parts["xl/_rels/workbook.xml.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/hidden.xml"/>)"
      R"(<Relationship Id="rId6" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%203.xml"/>)"
      R"(</Relationships>)";
  p.parts["xl/worksheets/hidden.xml"] = Package::Worksheet("", "", R"(<printOptions gridLines="1"/>)");
  p.parts["xl/worksheets/sheet 3.xml"] = Package::Worksheet(
      "",
      R"(<sheetViews><sheetView workbookViewId="0"><pane xSplit="1" ySplit="1" activePane="bottomRight" state="frozen"/>)"
      R"(<selection pane="topRight" activeCell="B1" sqref="B1"/><selection pane="bottomRight" activeCell="C4" sqref="B2:C4 E5 F1:F3"/>)"
      R"(</sheetView></sheetViews>)",
      R"(<mergeCells count="2"><mergeCell ref="B2:D6"/><mergeCell ref="A1:A1"/></mergeCells>)");
  p.parts.erase("xl/sharedStrings.xml");
  p.parts.erase("xl/styles.xml");
  // The .xlsm extension is accepted, and the given name becomes the workbook's name.
  auto wb = Load(p, "My Book.xlsm");

  EXPECT_EQ(wb->name, u"My Book.xlsm");
#ifdef _WIN32
  const char16_t separator = u'\\';
#else
  const char16_t separator = u'/';
#endif
  EXPECT_EQ(wb->pathSeparator, separator);
  EXPECT_FALSE(wb->path.empty());
  // "My Book.xlsm" is 12 characters, so the last 13 characters of the full name are the separator
  // and the file name.
  EXPECT_EQ(wb->FullName().substr(wb->FullName().size() - 13), separator + std::u16string(u"My Book.xlsm"));
  EXPECT_TRUE(wb->date1904);
  ASSERT_EQ(wb->SheetCount(), 4u);  // the chart sheet keeps its place among the sheets
  EXPECT_EQ(wb->SheetAt(1).Name(), u"Chart");
  EXPECT_EQ(wb->SheetAt(1).Kind(), model::SheetKind::Chart);
  EXPECT_EQ(wb->SheetAt(1).CellCount(), 0u);
  // The lowercase lookup finds "Chart" with FindSheet but not with FindWorksheet, so the search
  // ignores case and FindWorksheet skips chart sheets.
  EXPECT_EQ(wb->FindWorksheet(u"chart"), nullptr);
  EXPECT_EQ(wb->FindSheet(u"chart"), &wb->SheetAt(1));
  EXPECT_EQ(wb->SheetAt(2).Name(), u"It's hidden");
  EXPECT_TRUE(wb->SheetAt(2).IsWorksheet());
  EXPECT_TRUE(wb->SheetAt(2).hidden);
  // activeTab 3 is kept as the zero-based index of "Last".
  EXPECT_EQ(wb->activeSheet, 3u);
  // The sheet prefix 'It''s hidden'! is removed from both areas of the print area, leaving only
  // the ranges.
  EXPECT_EQ(wb->SheetAt(2).printArea, u"$A$1:$B$2,$D:$D");
  EXPECT_TRUE(wb->SheetAt(2).printGridlines);
  EXPECT_TRUE(wb->SheetAt(0).printArea.empty());

  // Names keep file order, with both print areas included, so Prices is third and Local is fourth.
  ASSERT_EQ(wb->names.size(), 4u);
  EXPECT_EQ(wb->names[2].name, u"Prices");
  // A name without localSheetId gets sheet index -1, which is workbook scope.
  EXPECT_EQ(wb->names[2].sheetIndex, -1);
  EXPECT_EQ(wb->names[2].refersTo, u"First!$B$2:$D$9");
  EXPECT_EQ(wb->names[3].sheetIndex, 3);
  EXPECT_TRUE(wb->names[3].hidden);
  // Resolved from sheet "Last", the workbook-wide name still points at sheet "First".
  auto prices = wb->ResolveName(u"Prices", &wb->SheetAt(3));
  ASSERT_TRUE(prices);
  EXPECT_EQ(prices->sheet, &wb->SheetAt(0));

  const model::Sheet& last = wb->SheetAt(3);
  const model::Selection& sel = last.GetSelection();  // the selection of the active pane
  // The pane is frozen with bottomRight active, so that pane's three-area sqref is used rather
  // than topRight's B1.
  ASSERT_EQ(sel.areas.size(), 3u);
  // Rect is top row, left column, bottom row, right column: B2:C4 covers rows 2 to 4 and columns 2
  // to 3.
  EXPECT_EQ(sel.areas[0], (model::Rect{2, 2, 4, 3}));
  EXPECT_EQ(sel.areas[1], (model::Rect{5, 5, 5, 5}));
  // activeCell C4 is row 4, column 3.
  EXPECT_EQ(sel.activeRow, 4);
  EXPECT_EQ(sel.activeColumn, 3);
  // The single-cell merge A1:A1 is dropped, and only B2:D6 remains.
  ASSERT_EQ(last.Merges().size(), 1u);
  // Cell C4 lies inside B2:D6 and yields the whole area, rows 2 to 6 and columns 2 to 4.
  EXPECT_EQ(last.MergeAreaOf(4, 3), (model::Rect{2, 2, 6, 4}));
}

// Strict namespaces and x: prefixes are used throughout, so elements must be matched by namespace
// rather than by prefix.
TEST(XlsxLoader, ReadsStrictOpenXmlAndPrefixedElements) {
  Package p;
  p.parts["_rels/.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument" Target="/xl/workbook.xml"/>)"
      R"(</Relationships>)";
  p.parts["xl/workbook.xml"] =
      R"(<x:workbook xmlns:x="http://purl.oclc.org/ooxml/spreadsheetml/main" xmlns:r="http://purl.oclc.org/ooxml/officeDocument/relationships">)"
      R"(<x:sheets><x:sheet name="S" sheetId="1" r:id="rId1"/></x:sheets></x:workbook>)";
  p.parts["xl/_rels/workbook.xml.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(</Relationships>)";
  // B1 is written as a c element in another namespace and must be ignored.
  p.parts["xl/worksheets/sheet1.xml"] =
      R"(<x:worksheet xmlns:x="http://purl.oclc.org/ooxml/spreadsheetml/main"><x:sheetData><x:row r="1"><x:c r="A1"><x:v>7</x:v></x:c>)"
      R"(<ext:c xmlns:ext="urn:other" r="B1"><ext:v>8</ext:v></ext:c></x:row></x:sheetData></x:worksheet>)";
  auto wb = Load(p);
  EXPECT_EQ(wb->SheetAt(0).Name(), u"S");
  EXPECT_EQ(CellAt(wb->SheetAt(0), 1, 1).value.number, 7);
  EXPECT_EQ(wb->SheetAt(0).Find(1, 2), nullptr);  // foreign elements are not cells
}

// Each case replaces one part of a default package and checks that the message names the file, the
// part and, in several cases, the line.
TEST(XlsxLoader, RefusesBadContentNamingFileAndPart) {
  struct Case {
    const char* part;
    std::string xml;
    const char* message;
  };
  // XFE1 is one column past XFD, the last column, and 1048577 is one row past row 1048576. Bad
  // bytes in a reference show as '?', one per byte, so \xFF gives one and the five bytes of the
  // overlong slash and the surrogate give five. The literals are split after \xFF and \x80 so the
  // hex escape does not swallow the digit 1. An empty part gives the "missing" message.
  const Case cases[] = {
      {"xl/worksheets/sheet1.xml", Package::Worksheet(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"),
       "book.xlsx: xl/worksheets/sheet1.xml: line 1: cell reference 'XFE1' is outside the sheet"},
      {"xl/worksheets/sheet1.xml", Package::Worksheet(R"(<row r="1048577"/>)"), "row number '1048577' is outside the sheet"},
      {"xl/worksheets/sheet1.xml", Package::Worksheet("", R"(<dimension ref="A1:A2000000"/>)"), "dimension 'A1:A2000000' is outside the sheet"},
      {"xl/worksheets/sheet1.xml", Package::Worksheet(R"(<row r="1"><c r="A1" t="s"><v>5</v></c></row>)"), "shared string index '5' does not exist"},
      {"xl/worksheets/sheet1.xml", Package::Worksheet(R"(<row r="1"><c r="A1"><v>1.2.3</v></c></row>)"), "bad number '1.2.3'"},
      {"xl/worksheets/sheet1.xml", Package::Worksheet("<row r=\"1\"><c r=\"A\xFF" "1\"/></row>"), "cell reference 'A?1' is outside the sheet"},
      // An overlong form of '/' and a lone surrogate: well-formed in shape, not UTF-8.
      {"xl/worksheets/sheet1.xml", Package::Worksheet("<row r=\"1\"><c r=\"A\xC0\xAF\xED\xA0\x80" "1\"/></row>"),
       "cell reference 'A?????1' is outside the sheet"},
      {"xl/worksheets/sheet1.xml", Package::Worksheet("", "", R"(<mergeCells><mergeCell ref="A1:B99999999"/></mergeCells>)"), "merged area"},
      {"xl/worksheets/sheet1.xml", Package::Worksheet("", R"(<cols><col min="0" max="3"/></cols>)"), "column range outside the sheet"},
      {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>", "book.xlsx: xl/worksheets/sheet1.xml: malformed XML at line 1: the document ends inside <sheetData>"},
      {"xl/worksheets/sheet1.xml", "", "book.xlsx: xl/worksheets/sheet1.xml: the part is missing from the package"},
      {"xl/workbook.xml", "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>", "xl/workbook.xml: the workbook has no sheets"},
      {"_rels/.rels", "", "book.xlsx: _rels/.rels: the part is missing from the package"},
      {"[Content_Types].xml", "", "book.xlsx: [Content_Types].xml: the part is missing: the zip archive is no Office Open XML package"},
      {"xl/sharedStrings.xml", "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>\xC3\x28</t></si></sst>",
       "xl/sharedStrings.xml: invalid UTF-8 text"},
  };
  for (const auto& c : cases) {
    Package p;
    // Each case starts from a fresh Package, so only one part is wrong at a time.
    p.parts[c.part] = c.xml;
    // The part and the XML are streamed into the failure message so that a failing row can be
    // found.
    EXPECT_THAT(LoadError(p), HasSubstr(c.message)) << c.part << " " << c.xml;
  }
}

// The main part's content type decides the outcome: a word-processing type gets the "no workbook"
// error, and the binary macro-enabled type gets the .xlsb message.
TEST(XlsxLoader, RefusesWhatIsNoWorkbook) {
  Package word;
  word.parts["[Content_Types].xml"] =
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)";
  EXPECT_THAT(LoadError(word), HasSubstr("xl/workbook.xml: the main part is no workbook"));
  Package binary;
  binary.parts["[Content_Types].xml"] =
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.ms-excel.sheet.binary.macroEnabled.main"/></Types>)";
  EXPECT_THAT(LoadError(binary), HasSubstr("binary workbooks (.xlsb) are not supported"));
}

TEST(XlsxLoader, EnforcesModelLimits) {
  Package p;
  p.parts["xl/worksheets/sheet1.xml"] =
      Package::Worksheet(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c><c r="C1"><v>3</v></c></row>)");
  // Each check resets the limits, so only one limit is low at a time.
  Limits limits;
  // Three cells against a limit of 2.
  limits.maxCells = 2;
  EXPECT_THAT(LoadError(p, limits), HasSubstr("the workbook has more than 2 cells and rows"));

  // One long shared string shown by many cells: each cell holds its own copy.
  p.parts["xl/sharedStrings.xml"] = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>abcdef</t></si></sst>)";
  p.parts["xl/worksheets/sheet1.xml"] =
      Package::Worksheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>0</v></c><c r="C1" t="s"><v>0</v></c></row>)");
  limits = {};
  // Three copies of the 6-character string count as 18 units, above 15, even though the string is
  // stored only once.
  limits.maxTextUnits = 15;
  EXPECT_THAT(LoadError(p, limits), HasSubstr("the cells' texts and formulas exceed the limit of 15 characters"));

  // Restores the default shared strings so that the earlier override does not carry over.
  p.parts["xl/sharedStrings.xml"] = Package().parts["xl/sharedStrings.xml"];
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet("", "", R"(<mergeCells><mergeCell ref="A1:J10"/><mergeCell ref="A20:J29"/></mergeCells>)");
  limits = {};
  // A1:J10 and A20:J29 each cover 100 cells, and together their 200 cells exceed 150.
  limits.maxMergedCells = 150;
  EXPECT_THAT(LoadError(p, limits), HasSubstr("merged areas cover more than 150 cells"));

  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>abcdef</t></is></c></row>)");
  limits = {};
  // The inline string has 6 characters, one more than the limit.
  limits.maxStringLength = 5;
  EXPECT_THAT(LoadError(p, limits), HasSubstr("text of 6 characters, longer than the limit of 5"));
}

}  // namespace
}  // namespace vellicor::xlsx
