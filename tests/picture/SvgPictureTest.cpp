/*
 * Tests turning cell and shape records into an SVG picture. Each test builds records, passes their
 * bytes to SvgPicture::Add, parses Svg() with the test XML parser and looks for elements inside
 * groups whose class names a layer (fills, borders, texts, shapes). Further tests cover the MText
 * parser, embedding picture files under per-file and total size limits, and records with
 * out-of-range or random content. The import tool's --picture option is tested end to end, with
 * its output checked through librsvg when PNG can be written and through Chromium when it is
 * installed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/text/Utf16.h"
#include "drawing/ShapeRecord.h"
#include "import/CellRecord.h"
#include "picture/XmlTree.h"
#include "support/Corpus.h"
#include "tools/companion/MText.h"
#include "tools/companion/SvgPicture.h"
#include "tools/vellicor/ImportCommand.h"
#include "tools/vellicor/PngWriter.h"

// librsvg draws text through fontconfig, which keeps its font configuration for the life of the
// process; LeakSanitizer (the asan build) would report that as a leak of this program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace vellicor::companion {
namespace {

namespace fs = std::filesystem;
using testing::ParseXml;
using testing::XmlDocument;
using testing::XmlElement;

// NaN and infinity feed the hostile-record test; neither may reach the SVG as text.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// N comes from the array type, so the length passed to CopyToField always matches the field.
template <std::size_t N>
void Set(char16_t (&field)[N], std::u16string_view value) {
  text::CopyToField(field, N, value);
}

// A visible cell of 50 x 15 points at (10, 20), Arial 10, no fill, no borders.
CellRecord Cell() {
  CellRecord r;
  r.Reset();
  // mergeWidth and mergeHeight equal the cell's size, so a lone cell is its own merge area; the
  // merge cases change both.
  r.left = 10, r.top = 20, r.width = 50, r.height = 15, r.mergeWidth = 50, r.mergeHeight = 15;
  r.fontSize = 10;
  // With these alignments a single line starts 2 points in from the left edge (x 12 in the escapes
  // case); the cases override them to test others.
  r.horzAlign = -4131, r.vertAlign = -4107;
  r.fillColorIndex = -4142, r.fillPattern = -4142, r.fillColor = 0xFFFFFF;
  for (BorderEdge* e : {&r.edgeLeft, &r.edgeTop, &r.edgeRight, &r.edgeBottom}) e->lineStyle = -4142;
  Set(r.address, u"$B$2");
  Set(r.mergeAddress, u"$B$2");
  Set(r.fontName, u"Arial");
  return r;
}

// A shape of 40 x 20 points at (10, 20), outline and fill off.
ShapeRecord Shape(std::int32_t shapeType, std::int32_t autoShapeType) {
  ShapeRecord r;
  r.Reset();
  r.left = 10, r.top = 20, r.width = 40, r.height = 20;
  r.shapeType = shapeType, r.autoShapeType = autoShapeType;
  r.lineWeight = 1, r.fontSize = 10;
  Set(r.fontName, u"Arial");
  return r;
}

// A parse error fails the test and prints the SVG. The document is still returned, so the caller's
// lookups run and report what is missing.
XmlDocument Parse(const SvgPicture& picture) {
  XmlDocument doc = ParseXml(picture.Svg());
  EXPECT_EQ(doc.error, "") << picture.Svg();
  return doc;
}

// The elements `tag` inside <g class="layer"> of the first range.
std::vector<const XmlElement*> InLayer(const XmlDocument& doc, const std::string& layer, const std::string& tag) {
  // Collects matches from every <g> in the document whose class equals layer, not only those of
  // the first range. A document without a root gives an empty list.
  std::vector<const XmlElement*> out;
  if (!doc.root) return out;
  for (const XmlElement* g : doc.root->All("g"))
    if (g->Attr("class") == layer) g->Find(tag, out);
  return out;
}

// Only the wanted attributes are compared and extra ones are ignored. An absent attribute reads as
// empty, which the font-weight check on the rich-text line relies on.
bool HasAttributes(const XmlElement& e, const std::map<std::string, std::string>& want) {
  for (const auto& [k, v] : want)
    if (e.Attr(k) != v) return false;
  return true;
}

// Prints each element with its attributes and text, for failure messages.
std::string Describe(const std::vector<const XmlElement*>& elements) {
  std::string s;
  for (const XmlElement* e : elements) {
    s += "<" + e->name;
    for (const auto& [k, v] : e->attributes) s += " " + k + "=\"" + v + "\"";
    s += ">" + e->AllText() + "\n";
  }
  return s;
}

// One element to look for: its layer class, its tag, attributes that must all match, and
// optionally its text.
struct Expected {
  std::string layer, tag;
  std::map<std::string, std::string> attributes;
  std::string text;  // when not empty: the element's text, its runs included
};

// Passes when any element of that tag in the layer matches. Other elements are not checked, so
// this proves that an element is present, never that one is absent.
void ExpectElement(const XmlDocument& doc, const Expected& want, const std::string& name) {
  auto found = InLayer(doc, want.layer, want.tag);
  bool match = false;
  for (const XmlElement* e : found)
    match = match || (HasAttributes(*e, want.attributes) && (want.text.empty() || e->AllText() == want.text));
  EXPECT_TRUE(match) << name << ": no <" << want.tag << "> with those attributes in " << want.layer << "; found:\n"
                     << Describe(found);
}

// Each case starts from Cell(), changes some fields, adds that single record and looks for one
// element.
TEST(SvgPicture, CellsDrawTheirFillBordersAndText) {
  struct Case {
    const char* name;
    std::function<void(CellRecord&)> setup;
    Expected want;
  };
  // Colours are stored with red in the lowest byte, so 0x0000FF draws as #ff0000. Positions follow
  // the cell at (10, 20) sized 50 x 15: the bottom border runs at y 35, right-aligned text ends at
  // x 58 and centred text sits at x 35. Border weight 2 gives stroke width 0.75 and weight 4 gives
  // 2.25. Rotations turn about the centre (35, 27.5). Top-aligned 10-point lines have baselines at
  // 29.5 and 41.5, 12 apart, and superscript shrinks 10 to 7.
  const std::vector<Case> cases = {
      {"solid fill", [](CellRecord& r) { r.fillColorIndex = 3, r.fillPattern = 1, r.fillColor = 0x0000FF; },
       {"fills", "rect", {{"x", "10"}, {"y", "20"}, {"width", "50"}, {"height", "15"}, {"fill", "#ff0000"}}, ""}},
      {"pattern fill", [](CellRecord& r) { r.fillColorIndex = 6, r.fillPattern = -4125, r.fillColor = 0x00FFFF, r.patternColor = 0xFF0000; },
       {"fills", "rect", {{"fill", "url(#p1)"}}, ""}},
      {"merge area from its top-left cell",
       [](CellRecord& r) {
         // The fill covers the merge size of 100 x 30, not the cell's own 50 x 15.
         Set(r.mergeAddress, u"$B$2:$C$3");
         r.mergeWidth = 100, r.mergeHeight = 30, r.fillColorIndex = 4, r.fillPattern = 1, r.fillColor = 0x00FF00;
       },
       {"fills", "rect", {{"width", "100"}, {"height", "30"}, {"fill", "#00ff00"}}, ""}},
      {"thick red bottom", [](CellRecord& r) { r.edgeBottom = {1, 4, 0x0000FF, 0, {}}; },
       {"borders", "line", {{"x1", "10"}, {"y1", "35"}, {"x2", "60"}, {"y2", "35"}, {"stroke", "#ff0000"}, {"stroke-width", "2.25"}}, ""}},
      {"dashed thin left", [](CellRecord& r) { r.edgeLeft = {-4115, 2, 0, 0, {}}; },
       {"borders", "line", {{"x1", "10"}, {"y1", "20"}, {"x2", "10"}, {"y2", "35"}, {"stroke-dasharray", "3 1.5"}, {"stroke-width", "0.75"}}, ""}},
      {"double top is two lines", [](CellRecord& r) { r.edgeTop = {-4119, 4, 0, 0, {}}; },
       {"borders", "line", {{"y1", "19"}, {"y2", "19"}, {"stroke-width", "0.5"}}, ""}},
      {"diagonal down", [](CellRecord& r) { r.diagDown = {1, 2, 0x808080}; },
       {"borders", "line", {{"x1", "10"}, {"y1", "20"}, {"x2", "60"}, {"y2", "35"}, {"stroke", "#808080"}}, ""}},
      {"diagonal up", [](CellRecord& r) { r.diagUp = {1, -4138, 0}; },
       {"borders", "line", {{"x1", "10"}, {"y1", "35"}, {"x2", "60"}, {"y2", "20"}, {"stroke-width", "1.5"}}, ""}},
      {"right aligned number", [](CellRecord& r) { Set(r.text, u"12.5"), r.horzAlign = -4152; },
       {"texts", "text", {{"x", "58"}, {"text-anchor", "end"}}, "12.5"}},
      {"centred", [](CellRecord& r) { Set(r.text, u"x"), r.horzAlign = -4108; },
       {"texts", "text", {{"x", "35"}, {"text-anchor", "middle"}}, "x"}},
      {"escapes undone", [](CellRecord& r) { Set(r.text, u"a\\{b\\}\\\\c"); },
       {"texts", "text", {{"x", "12"}}, "a{b}\\c"}},
      {"font of the cell",
       [](CellRecord& r) {
         Set(r.text, u"F");
         Set(r.fontName, u"Liberation Serif");
         // Underline and strikethrough combine into one text-decoration value.
         r.fontSize = 14, r.bold = 1, r.italic = 1, r.strikethrough = 1, r.underline = 2, r.fontColor = 0x00FF00;
       },
       {"texts", "text",
        {{"font-family", "Liberation Serif"}, {"font-size", "14"}, {"font-weight", "bold"}, {"font-style", "italic"},
         {"text-decoration", "underline line-through"}, {"fill", "#00ff00"}},
        "F"}},
      {"double underline", [](CellRecord& r) { Set(r.text, u"u"), r.underline = -4119; },
       {"texts", "text", {{"text-decoration", "underline"}, {"style", "text-decoration-style:double"}}, "u"}},
      {"superscript", [](CellRecord& r) { Set(r.text, u"2"), r.superscript = 1; },
       {"texts", "text", {{"baseline-shift", "super"}, {"font-size", "7"}}, "2"}},
      {"upward", [](CellRecord& r) { Set(r.text, u"up"), r.orientation = -4171; },
       {"texts", "text", {{"transform", "rotate(-90 35 27.5)"}}, "up"}},
      // Turned a quarter, the cell's alignments keep their places on the page: bottom-right
      // upward text starts at the cell's bottom (the start of the turned line).
      {"upward bottom right", [](CellRecord& r) { Set(r.text, u"up"), r.orientation = -4171, r.horzAlign = -4152, r.vertAlign = -4107; },
       {"texts", "text", {{"x", "29.5"}, {"text-anchor", "start"}}, "up"}},
      {"upward top", [](CellRecord& r) { Set(r.text, u"up"), r.orientation = -4171, r.vertAlign = -4160; },
       {"texts", "text", {{"x", "40.5"}, {"text-anchor", "end"}}, "up"}},
      {"downward top", [](CellRecord& r) { Set(r.text, u"down"), r.orientation = -4170, r.vertAlign = -4160; },
       {"texts", "text", {{"x", "29.5"}, {"text-anchor", "start"}}, "down"}},
      {"45 degrees", [](CellRecord& r) { Set(r.text, u"tilt"), r.orientation = 45; },
       {"texts", "text", {{"transform", "rotate(-45 35 27.5)"}}, "tilt"}},
      {"top aligned baseline", [](CellRecord& r) { Set(r.text, u"t"), r.vertAlign = -4160; },
       {"texts", "text", {{"y", "29.5"}}, "t"}},
      {"line feed makes a second line", [](CellRecord& r) { Set(r.text, u"one\ntwo"), r.vertAlign = -4160; },
       {"texts", "text", {{"y", "41.5"}}, "two"}},
      {"wrapped at a space", [](CellRecord& r) { Set(r.text, u"alpha beta gamma delta"), r.wrapText = 1, r.vertAlign = -4160; },
       {"texts", "text", {{"y", "41.5"}}, "beta"}},
      {"indent", [](CellRecord& r) { Set(r.text, u"i"), r.indentLevel = 2; },
       {"texts", "text", {{"x", "30"}}, "i"}},
  };
  // A fresh picture per case, so each search sees only that case's elements.
  for (const Case& c : cases) {
    SvgPicture picture;
    CellRecord r = Cell();
    c.setup(r);
    picture.Add(r.Bytes());
    ExpectElement(Parse(picture), c.want, c.name);
  }
}

// Runs split the line into <tspan>s, each carrying its own font. The second run's face name holds
// a ':' and is still read whole.
TEST(SvgPicture, RichTextRunsBecomeSpansOfTheirOwnStyle) {
  SvgPicture picture;
  CellRecord r = Cell();
  // a bold, b regular; the run ends count the escaped text, so "\{" takes two positions.
  Set(r.text, u"a\\{b");
  Set(r.fontRuns, u"Arial|10|b1|i0|u0|s0|0:Odd:Name|12|b0|i1|u1|s2|3");
  // The cell is bold, yet the second run's b0 makes its span normal, and the <text> itself carries
  // no font-weight.
  r.bold = 1;
  picture.Add(r.Bytes());
  XmlDocument doc = Parse(picture);
  auto spans = InLayer(doc, "texts", "tspan");
  ASSERT_EQ(spans.size(), 2u) << Describe(spans);
  EXPECT_EQ(spans[0]->AllText(), "a");
  EXPECT_EQ(spans[0]->Attr("font-weight"), "bold");
  EXPECT_EQ(spans[1]->AllText(), "{b");
  EXPECT_EQ(spans[1]->Attr("font-family"), "Odd:Name");  // a ':' inside a face name
  EXPECT_EQ(spans[1]->Attr("font-weight"), "normal");
  EXPECT_EQ(spans[1]->Attr("font-style"), "italic");
  EXPECT_EQ(spans[1]->Attr("text-decoration"), "underline");
  EXPECT_EQ(spans[1]->Attr("baseline-shift"), "super");
  // The line itself leaves weight and decoration to its runs.
  auto texts = InLayer(doc, "texts", "text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Attr("font-weight"), "");
}

TEST(SvgPicture, HiddenCellsTakeNoSpaceAndMergedCellsDrawOnlyTheOutline) {
  SvgPicture picture;
  // A 2 x 2 merge at (0, 0), 40 x 20 each, with a full grid of thin sides, then a hidden row.
  auto cell = [](double left, double top, const char16_t* address) {
    CellRecord r = Cell();
    r.left = left, r.top = top, r.width = 40, r.height = 20, r.mergeWidth = 80, r.mergeHeight = 40;
    Set(r.address, address);
    Set(r.mergeAddress, u"$A$1:$B$2");
    for (BorderEdge* e : {&r.edgeLeft, &r.edgeTop, &r.edgeRight, &r.edgeBottom}) *e = {1, 2, 0, 0, {}};
    return r;
  };
  CellRecord a1 = cell(0, 0, u"$A$1");
  Set(a1.text, u"merged");
  a1.horzAlign = -4108;
  // Only A1 has text, and it is centred across the whole merge area.
  for (const CellRecord& r : {a1, cell(40, 0, u"$B$1"), cell(0, 20, u"$A$2"), cell(40, 20, u"$B$2")}) picture.Add(r.Bytes());
  CellRecord hidden;
  hidden.Reset();
  hidden.width = 40;  // height 0: a hidden row
  picture.Add(hidden.Bytes());
  // The zero-height record counts both as a cell and as a hidden cell.
  EXPECT_EQ(picture.cells, 5u);
  EXPECT_EQ(picture.hiddenCells, 1u);
  // The viewBox is the 80 x 40 area with 4 points of margin on each side: -4 -4 88 48.
  XmlDocument doc = Parse(picture);
  // 8 outline segments (two per cell), none inside the area.
  auto lines = InLayer(doc, "borders", "line");
  // Sides inside the area are dropped: the four quarter-cells give two outer sides each, lying on
  // x 0 or 80 and y 0 or 40.
  EXPECT_EQ(lines.size(), 8u) << Describe(lines);
  for (const XmlElement* l : lines) {
    bool vertical = l->Attr("x1") == l->Attr("x2");
    std::string at = vertical ? l->Attr("x1") : l->Attr("y1");
    EXPECT_TRUE(vertical ? (at == "0" || at == "80") : (at == "0" || at == "40")) << Describe({l});
  }
  auto texts = InLayer(doc, "texts", "text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Attr("x"), "40");  // centred in the merge area, not the cell
  // The picture is as tall as the drawn cells: the hidden row adds nothing.
  EXPECT_EQ(doc.root->Attr("viewBox"), "-4 -4 88 48");
}

// The text is top aligned, so baselines fall at 29.5 and 41.5. Of six lines only the first two are
// drawn; the rest lie further below the cell's bottom at 35.
TEST(SvgPicture, CellTextStopsAtTheCellsHeight) {
  SvgPicture picture;
  CellRecord r = Cell();  // 15 points high, 10-point text: a line and the start of another
  Set(r.text, u"1\n2\n3\n4\n5\n6");
  r.vertAlign = -4160;
  picture.Add(r.Bytes());
  XmlDocument doc = Parse(picture);
  auto texts = InLayer(doc, "texts", "text");
  ASSERT_EQ(texts.size(), 2u) << Describe(texts);
  EXPECT_EQ(texts[1]->AllText(), "2");
}

// Each TableSize call starts a new range, drawn as its own translated <g class="range">.
TEST(SvgPicture, RangesOfOneImportStackDownwards) {
  SvgPicture picture;
  picture.TableSize(1, 1);
  picture.Add(Cell().Bytes());
  picture.TableSize(1, 1);
  picture.Add(Cell().Bytes());
  XmlDocument doc = Parse(picture);
  // Each offset moves the range's top cell to its place. The first range moves from y 20 to 0
  // (translate -20) and ends at 15. The second starts 24 lower, at 39, so its offset is 39 - 20 =
  // 19.
  std::vector<std::string> offsets;
  for (const XmlElement* g : doc.root->All("g"))
    if (g->Attr("class") == "range") offsets.push_back(g->Attr("transform"));
  // The second range starts 24 points below the first one's bottom (20 + 15).
  EXPECT_EQ(offsets, (std::vector<std::string>{"translate(0 -20)", "translate(0 19)"}));
}

TEST(SvgPicture, ShapesDrawTheirOutlineLineAndFill) {
  struct Case {
    const char* name;
    std::function<void(ShapeRecord&)> setup;
    Expected want;
  };
  // Makes outline and fill visible. With red in the low byte, line colour 0x000080 draws as
  // #800000 and fill 0xFF0000 as #0000ff.
  auto visible = [](ShapeRecord& r) {
    r.lineVisible = -1, r.lineColor = 0x000080, r.fillVisible = -1, r.fillColor = 0xFF0000;
  };
  // Worked numbers for the 40 x 20 box at (10, 20) with centre (30, 30): adjust1 0.25 rounds the
  // corners by 0.25 x 20 = 5. At adjust 0.5 the arrow's shaft is 10 high (y 25 to 35) and its head
  // 10 long (x 40 to 50). Transparency t gives opacity 1 - t, and a rotation of -30 becomes
  // rotate(30 ...) about the centre. flipV draws the line from bottom-left to top-right, the elbow
  // bends at x 30, and an unknown autoshape type falls back to a dashed box.
  const std::vector<Case> cases = {
      {"rectangle", [&](ShapeRecord& r) { visible(r); },
       {"shapes", "rect",
        {{"x", "10"}, {"y", "20"}, {"width", "40"}, {"height", "20"}, {"fill", "#0000ff"}, {"stroke", "#800000"}, {"stroke-width", "1"}},
        ""}},
      {"rounded rectangle", [&](ShapeRecord& r) { visible(r), r.autoShapeType = 5, r.adjust1 = 0.25; },
       {"shapes", "rect", {{"rx", "5"}, {"ry", "5"}}, ""}},
      {"oval", [&](ShapeRecord& r) { visible(r), r.autoShapeType = 9; },
       {"shapes", "ellipse", {{"cx", "30"}, {"cy", "30"}, {"rx", "20"}, {"ry", "10"}}, ""}},
      {"isosceles triangle", [&](ShapeRecord& r) { visible(r), r.autoShapeType = 7, r.adjust1 = 0.5; },
       {"shapes", "polygon", {{"points", "30,20 50,40 10,40"}}, ""}},
      {"right arrow", [&](ShapeRecord& r) { visible(r), r.autoShapeType = 33, r.adjust1 = 0.5, r.adjust2 = 0.5; },
       {"shapes", "polygon", {{"points", "10,25 40,25 40,20 50,30 40,40 40,35 10,35"}}, ""}},
      {"transparency", [&](ShapeRecord& r) { visible(r), r.fillTransparency = 0.25, r.lineTransparency = 0.5; },
       {"shapes", "rect", {{"fill-opacity", "0.75"}, {"stroke-opacity", "0.5"}}, ""}},
      {"no outline, no fill", [](ShapeRecord&) {}, {"shapes", "rect", {{"fill", "none"}, {"stroke", "none"}}, ""}},
      {"dash style", [&](ShapeRecord& r) { visible(r), r.dashStyle = 4; },
       {"shapes", "rect", {{"stroke-dasharray", "4 3"}}, ""}},
      {"rotated 30 degrees clockwise", [&](ShapeRecord& r) { visible(r), r.rotation = -30; },
       {"shapes", "g", {{"transform", "rotate(30 30 30)"}}, ""}},
      {"flipped across", [&](ShapeRecord& r) { visible(r), r.autoShapeType = 7, r.flipH = -1; },
       {"shapes", "polygon", {{"transform", "translate(30 30) scale(-1 1) translate(-30 -30)"}}, ""}},
      {"line", [&](ShapeRecord& r) { visible(r), r.shapeType = 9, r.autoShapeType = -2; },
       {"shapes", "path", {{"d", "M10 20L50 40"}, {"fill", "none"}, {"stroke", "#800000"}}, ""}},
      {"line flipped upwards", [&](ShapeRecord& r) { visible(r), r.shapeType = 9, r.autoShapeType = -2, r.flipV = -1; },
       {"shapes", "path", {{"d", "M10 40L50 20"}}, ""}},
      {"elbow connector",
       [&](ShapeRecord& r) { visible(r), r.shapeType = 1, r.autoShapeType = -2, r.isConnector = -1, r.connectorType = 2, r.adjust1 = 0.5; },
       {"shapes", "path", {{"d", "M10 20H30V40H50"}}, ""}},
      {"end arrowhead",
       [&](ShapeRecord& r) {
         visible(r), r.shapeType = 9, r.autoShapeType = -2, r.height = 0, r.endArrowStyle = 2, r.endArrowWidth = 2, r.endArrowLength = 2;
       },
       {"shapes", "polygon", {{"points", "50,20 47,21.5 47,18.5"}, {"fill", "#800000"}}, ""}},
      {"oval arrowhead at the start",
       [&](ShapeRecord& r) { visible(r), r.shapeType = 9, r.autoShapeType = -2, r.height = 0, r.beginArrowStyle = 6; },
       {"shapes", "ellipse", {{"fill", "#800000"}}, ""}},
      {"text box, centred",
       [](ShapeRecord& r) { r.shapeType = 17, r.autoShapeType = 1, r.horzAlign = -4108, r.vertAlign = -4160, r.fontColor = 0xFF; Set(r.text, u"Hi"); },
       {"shapes", "text", {{"text-anchor", "middle"}, {"x", "30"}, {"fill", "#ff0000"}, {"font-family", "Arial"}}, "Hi"}},
      {"unknown kind as its box", [](ShapeRecord& r) { r.autoShapeType = 92; },
       {"shapes", "rect", {{"stroke-dasharray", "2 2"}}, ""}},
  };
  // Each case uses a fresh picture and starts from Shape(1, 1), with outline and fill off until
  // the setup changes them.
  for (const Case& c : cases) {
    SvgPicture picture;
    ShapeRecord r = Shape(1, 1);
    c.setup(r);
    picture.Add(r.Bytes());
    ExpectElement(Parse(picture), c.want, c.name);
  }
}

// The shape text is in MText form: \P starts a paragraph, \p sets indents and a tab stop, and each
// {\f...;text} group is a run with its own font.
TEST(SvgPicture, MTextParagraphsBulletsAndFonts) {
  SvgPicture picture;
  ShapeRecord r = Shape(1, 1);
  r.width = 200, r.height = 100;
  Set(r.text,
      u"{\\fArial|b1|i0|c1|p0;Title}\\P\\pxi-3,l3,t3;{\\fSymbol|b0|i0|c1|p0;\u2022}\t{\\fArial|b0|i0|c1|p0;\\LFirst}"
      u"\\P\\pi0,l0,tz;{\\fArial|b0|i0|c1|p0;End & <done>}");
  picture.Add(r.Bytes());
  XmlDocument doc = Parse(picture);
  auto texts = InLayer(doc, "shapes", "text");
  ASSERT_EQ(texts.size(), 4u) << Describe(texts);  // title, bullet, item, last paragraph
  EXPECT_EQ(texts[0]->AllText(), "Title");
  EXPECT_EQ(texts[0]->All("tspan").at(0)->Attr("font-weight"), "bold");
  EXPECT_EQ(texts[1]->AllText(), "\u2022");
  EXPECT_EQ(texts[1]->All("tspan").at(0)->Attr("font-family"), "Symbol");
  EXPECT_EQ(texts[2]->AllText(), "First");
  EXPECT_EQ(texts[2]->All("tspan").at(0)->Attr("text-decoration"), "underline");
  EXPECT_EQ(texts[3]->AllText(), "End & <done>");
  // The item hangs at the left indent (3 units), the bullet 3 units before it.
  double bullet = std::stod(texts[1]->Attr("x")), item = std::stod(texts[2]->Attr("x")), last = std::stod(texts[3]->Attr("x"));
  EXPECT_GT(item, bullet);
  // The last paragraph's \pi0,l0 resets the indents, so it starts where the title does.
  EXPECT_EQ(last, std::stod(texts[0]->Attr("x")));
  // The bullet is the label before the tab and shares its item's baseline.
  EXPECT_EQ(texts[1]->Attr("y"), texts[2]->Attr("y"));
}

// Each case lists the body and label text per paragraph. In a \pxi paragraph, the group before the
// tab becomes the label.
TEST(MText, Parse) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> bodies;  // per paragraph, runs joined
    std::vector<std::u16string> labels;
  };
  // Concatenates the text of a paragraph's runs, dropping their fonts.
  auto join = [](const std::vector<MTextRun>& runs) {
    std::u16string s;
    for (const auto& r : runs) s += r.text;
    return s;
  };
  const std::vector<Case> cases = {
      {u"{\\fA|b0|i0|c1|p0;one}\\P{\\fA|b0|i0|c1|p0;two}", {u"one", u"two"}, {u"", u""}},
      {u"\\P{\\fA|b0|i0|c1|p0;}", {u"", u""}, {u"", u""}},                                    // an empty first paragraph
      {u"\\pxi-3,l3,t3;{\\fA|b0|i0|c1|p0;1.}\t{\\fA|b0|i0|c1|p0;item}", {u"item"}, {u"1."}},  // number before the tab
      {u"{\\fA|b0|i0|c1|p0;a\\\\b\\{c\\}}", {u"a\\b{c}"}, {u""}},                              // escapes
      {u"{\\fA|b1|i0|c1|p0;cut in the mid", {u"cut in the mid"}, {u""}},                       // cut inside a group
      {u"{\\fA|b0|i0|c1|p0;x}}}}\\", {u"x\\"}, {u""}},                                          // stray braces, a last backslash
      {u"\\H2x;{\\C1;red}", {u"red"}, {u""}},                                                   // other codes skipped
  };
  for (const Case& c : cases) {
    auto paragraphs = ParseMText(c.text);
    ASSERT_EQ(paragraphs.size(), c.bodies.size()) << text::ToUtf8(c.text);
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
      EXPECT_EQ(text::ToUtf8(join(paragraphs[i].body)), text::ToUtf8(c.bodies[i])) << text::ToUtf8(c.text);
      EXPECT_EQ(text::ToUtf8(join(paragraphs[i].label)), text::ToUtf8(c.labels[i])) << text::ToUtf8(c.text);
    }
  }
  // \pxi-3,l6 gives first indent -3 and left indent 6, and the next paragraph's \pi0,l0 sets the
  // left indent back to 0.
  auto list = ParseMText(u"\\pxi-3,l6,tz;{\\fA|b0|i0|c1|p0;x}\\P\\pi0,l0,tz;y");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].leftIndent, 6);
  EXPECT_EQ(list[0].firstIndent, -3);
  EXPECT_EQ(list[1].leftIndent, 0);
  // Text opening with a {\f group counts as MText; plain text with a line feed does not.
  EXPECT_TRUE(LooksLikeMText(u"{\\fArial|b0|i0|c1|p0;x}"));
  EXPECT_FALSE(LooksLikeMText(u"plain\ntext"));
}

// Gives each test an empty temporary folder named by process id and test name, so concurrent runs
// don't share files. The folder is removed both before and after the test.
class PictureFiles : public ::testing::Test {
 protected:
  PictureFiles() {
    dir_ = fs::temp_directory_path() / ("vellicor-picture-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~PictureFiles() override { fs::remove_all(dir_); }
  // Writes the bytes as given and returns the file's full path.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  fs::path dir_;
};

TEST_F(PictureFiles, EmbeddedAsDataOrSkippedWithANote) {
  // The explicit length 16 makes the PNG string keep its zero bytes, which would end a plain
  // string literal early.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), gif = "GIF89a....";
  struct Case {
    std::string file;  // written with `bytes` unless empty
    std::string bytes;
    std::string hrefStart;  // empty: no <image>, a note instead
    std::string note;
  };
  const std::vector<Case> cases = {
      {"chart.png", png, "data:image/png;base64,iVBORw0KGgo", ""},
      {"pic.gif", gif, "data:image/gif;base64,", ""},
      {"missing.png", "", "", "missing or not a file"},
      {"shape.wmf", std::string("\xd7\xcd\xc6\x9a", 4), "", "not a PNG, JPEG or GIF file"},
      {"big.png", png + std::string(2000, 'x'), "", "larger than 1024 bytes"},
  };
  for (const Case& c : cases) {
    std::string path = (dir_ / c.file).string();
    // missing.png has no bytes and is never written, so its path names no file.
    if (!c.bytes.empty()) Write(c.file, c.bytes);
    // The first limit is the size allowed per file (the note names 1024 bytes). The second is the
    // budget for all pictures together, as the last part of this test shows.
    SvgPicture picture(SvgPictureLimits{1024, 4096, 10});
    ShapeRecord r = Shape(13, -2);
    Set(r.picturePath, text::FromUtf8(path));
    picture.Add(r.Bytes());
    XmlDocument doc = Parse(picture);
    auto images = InLayer(doc, "shapes", "image");
    if (c.hrefStart.empty()) {
      EXPECT_TRUE(images.empty()) << c.file;
      bool noted = false;
      // The note must name both the reason and the file.
      for (const std::string& comment : doc.comments) noted = noted || (comment.find(c.note) != std::string::npos && comment.find(c.file) != std::string::npos);
      EXPECT_TRUE(noted) << c.file << ": no comment saying " << c.note;
    } else {
      ASSERT_EQ(images.size(), 1u) << c.file;
      EXPECT_EQ(images[0]->Attr("xlink:href").rfind(c.hrefStart, 0), 0u) << images[0]->Attr("xlink:href");
      // The image fills the shape's box.
      EXPECT_TRUE(HasAttributes(*images[0], {{"x", "10"}, {"y", "20"}, {"width", "40"}, {"height", "20"}}));
    }
  }
  // The budget for all pictures together: the third file of 600 bytes no longer fits 1,500.
  SvgPicture picture(SvgPictureLimits{1024, 1500, 10});
  // Each file is 16 + 584 = 600 bytes. Two copies use 1,200 of the 1,500, and a third would need
  // 1,800.
  std::string path = Write("p.png", png + std::string(584, 'x'));
  for (int i = 0; i < 3; ++i) {
    ShapeRecord r = Shape(13, -2);
    r.left = i * 50;
    Set(r.picturePath, text::FromUtf8(path));
    picture.Add(r.Bytes());
  }
  EXPECT_EQ(InLayer(Parse(picture), "shapes", "image").size(), 2u);
}

// Records no add-in would send: the picture stays well-formed and draws nothing it cannot place.
TEST(SvgPicture, HostileRecordsGiveAWellFormedPicture) {
  // Each value goes into the same one of the four geometry fields of both a cell and a shape.
  const double bad[] = {kNaN, kInf, -kInf, -1, 1e300, -1e300, 1e7};
  for (double v : bad) {
    for (int field = 0; field < 4; ++field) {
      if (v == -1 && field < 2) continue;  // left of the range: a place like any other
      SvgPicture picture;
      CellRecord c = Cell();
      ShapeRecord s = Shape(1, 1);
      s.lineVisible = -1;
      double* cellField[] = {&c.left, &c.top, &c.width, &c.height};
      double* shapeField[] = {&s.left, &s.top, &s.width, &s.height};
      *cellField[field] = v;
      *shapeField[field] = v;
      Set(c.text, u"x");
      picture.Add(c.Bytes());
      picture.Add(s.Bytes());
      std::string svg = picture.Svg();
      XmlDocument doc = ParseXml(svg);
      ASSERT_EQ(doc.error, "") << v << " in field " << field;
      // A double printed without checks would show up as "nan" or "inf", and neither may appear
      // anywhere in the SVG.
      EXPECT_EQ(svg.find("nan"), std::string::npos);
      EXPECT_EQ(svg.find("inf"), std::string::npos);
      // The shape with bad geometry draws no rectangle.
      EXPECT_EQ(InLayer(doc, "shapes", "rect").size(), 0u) << v << " in field " << field;
    }
  }
  // Other numbers out of range are held to something drawable.
  {
    SvgPicture picture;
    CellRecord c = Cell();
    Set(c.text, u"x");
    // Every field set here is out of range. The test asks only for well-formed XML with no "nan".
    c.fontSize = kNaN, c.mergeWidth = -kInf, c.mergeHeight = 1e300, c.indentLevel = INT32_MAX, c.orientation = INT32_MIN;
    Set(c.mergeAddress, u"$B$2:$Z$99");
    ShapeRecord s = Shape(1, 5);
    s.rotation = kInf, s.adjust1 = kNaN, s.lineWeight = 1e300, s.fillTransparency = kNaN, s.lineVisible = -1, s.fillVisible = -1;
    s.fontSize = -5;
    Set(s.text, u"t");
    ShapeRecord line = Shape(9, -2);
    line.width = 0, line.height = 0, line.lineVisible = -1, line.endArrowStyle = 2, line.endArrowLength = INT32_MIN;
    picture.Add(c.Bytes());
    picture.Add(s.Bytes());
    picture.Add(line.Bytes());
    std::string svg = picture.Svg();
    EXPECT_EQ(ParseXml(svg).error, "") << svg;
    EXPECT_EQ(svg.find("nan"), std::string::npos);
  }
  // Texts with XML's own characters, controls, lone surrogates and non-characters.
  {
    SvgPicture picture;
    CellRecord c = Cell();
    // Parsed back, the XML characters come out literally, so they were escaped. \x01, \x1f, the
    // lone surrogate and U+FFFE each become U+FFFD (EF BF BD), while \x7f stays.
    const std::u16string hostile = u"<a href=\"x\">&amp;'\x01\x1f\x7f\xd800\xfffe]]>--";
    Set(c.text, hostile);
    Set(c.fontName, u"F\"o<n>t&\x02");
    Set(c.address, u"--><evil/>");
    c.left = kNaN;  // so that the address ends up in a note
    picture.Add(c.Bytes());
    CellRecord d = Cell();
    Set(d.text, hostile);
    Set(d.fontName, u"F\"o<n>t&\x02");
    // A font-run list made of empty and malformed fields.
    Set(d.fontRuns, u"|||:::|1|b9|");
    picture.Add(d.Bytes());
    ShapeRecord s = Shape(17, 1);
    // Broken MText: a control character and '<' in a face name, an empty \p code and a last
    // backslash.
    Set(s.text, u"{\\f\x01<|b1;x&y}\\P\\p;\\");
    // A missing picture whose path holds "-->" and a control character; its note must still leave
    // the document well-formed.
    Set(s.picturePath, u"/no/such/--dir-->/\x01.png");
    picture.Add(s.Bytes());
    XmlDocument doc = Parse(picture);
    auto texts = InLayer(doc, "texts", "text");
    // The NaN left keeps c's text out, so only d's text is drawn.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->AllText(), "<a href=\"x\">&amp;'\xEF\xBF\xBD\xEF\xBF\xBD\x7f\xEF\xBF\xBD\xEF\xBF\xBD]]>--");
    EXPECT_EQ(texts[0]->Attr("font-family"), "F\"o<n>t&\xEF\xBF\xBD");
  }
  // Blocks of the right lengths filled with random bytes, and blocks of other lengths.
  std::mt19937 random(20251213);
  SvgPicture picture;
  for (int i = 0; i < 300; ++i) {
    // Every third block has a shape record's size and the next one a cell record's size. The
    // others have length i.
    std::vector<std::byte> block(i % 3 == 0 ? ShapeRecord::kSize : i % 3 == 1 ? CellRecord::kSize : i);
    for (auto& b : block) b = static_cast<std::byte>(random());
    if (i % 2 == 0 && block.size() > 400)  // readable-looking numbers in the geometry, sometimes
      for (int k = 0; k < 6; ++k) {
        // v is a whole number below 1000 times a power of two from 2^-20 to 2^19, so it is always
        // finite. Six such values fill the bytes from offset 8 to 56.
        double v = std::ldexp(static_cast<double>(random() % 1000), static_cast<int>(random() % 40) - 20);
        std::memcpy(block.data() + 8 + 8 * k, &v, sizeof v);
      }
    picture.Add(block);
  }
  EXPECT_EQ(ParseXml(picture.Svg()).error, "");
}

// The tool end to end: import a workbook with --picture.
class PictureImport : public ::testing::Test {
 protected:
  // Like PictureFiles, this gives each test an empty folder named by process id and test name.
  PictureImport() {
    dir_ = fs::temp_directory_path() / ("vellicor-picture-import-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Picture files of the import go below this Documents folder, not the user's.
    ::setenv("XDG_DOCUMENTS_DIR", (dir_ / "Documents").c_str(), 1);
  }
  ~PictureImport() override {
    ::unsetenv("XDG_DOCUMENTS_DIR");
    fs::remove_all(dir_);
  }
  // Runs the import with its settings in registry.reg and its JSON Lines in out.jsonl, both inside
  // the folder. The tool's error stream is handed back when the caller asks for it.
  int Import(const std::string& workbook, const std::string& picture, std::string* errors = nullptr) {
    tool::ImportOptions o;
    o.workbook = workbook;
    o.settings = (dir_ / "registry.reg").string();
    o.picture = picture;
    o.out = (dir_ / "out.jsonl").string();
    std::ostringstream out, err;
    int rc = tool::RunImport(o, out, err);
    if (errors) *errors = err.str();
    return rc;
  }
  // Returns the whole file as bytes; a missing file gives an empty string.
  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(PictureImport, SampleWorkbookDrawsItsTableAndObjects) {
  std::string svgPath = (dir_ / "sample.svg").string(), err;
  ASSERT_EQ(Import(testing::SampleWorkbookPath(), svgPath, &err), 0) << err;
  XmlDocument doc = ParseXml(Slurp(svgPath));
  ASSERT_EQ(doc.error, "");
  std::string all = doc.root->AllText();
  // Braces and a backslash survive the trip: they are escaped in the record text and undone in the
  // picture.
  for (const char* text : {"Pipe schedule {Unit 3}", "P-101", "Stainless \\ 316L", "Total"})
    EXPECT_NE(all.find(text), std::string::npos) << text;
  EXPECT_FALSE(InLayer(doc, "borders", "line").empty());
  EXPECT_FALSE(InLayer(doc, "fills", "rect").empty());
  EXPECT_EQ(InLayer(doc, "shapes", "image").size(), 2u);  // the picture and the chart
  // The JSON Lines are written as without the picture.
  EXPECT_NE(Slurp(dir_ / "out.jsonl").find("\"record\":\"CellRecord\""), std::string::npos);
}

// Without librsvg the tool must end with code 2 and name librsvg. Otherwise the output must be a
// PNG of more than 1000 bytes.
TEST_F(PictureImport, PngThroughLibrsvgOrAClearRefusal) {
  std::string png = (dir_ / "sample.png").string(), err;
  int rc = Import(testing::SampleWorkbookPath(), png, &err);
  if (!tool::CanWritePng()) {
    EXPECT_EQ(rc, 2);
    EXPECT_NE(err.find("librsvg"), std::string::npos) << err;
    return;
  }
  ASSERT_EQ(rc, 0) << err;
  std::string bytes = Slurp(png);
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // A picture whose embedded file passes librsvg's usual limit on one attribute (10 MB).
  std::string big = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10pt\" "
                    "height=\"10pt\"><image width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64," +
                    std::string(11u << 20, 'A') + "\"/><rect width=\"5\" height=\"5\" fill=\"red\"/></svg>";
  // The data URL holds 11 x 2^20 characters. WritePng returns an empty string on success and the
  // reason otherwise.
  EXPECT_EQ(tool::WritePng(big, (dir_ / "big.png").string()), "");
  // Broken SVG is refused with librsvg's reason, not drawn.
  EXPECT_NE(tool::WritePng("<svg", (dir_ / "broken.png").string()), "");
}

// The extension check ignores case, so A.PNG passes, and a missing file name fails. An empty
// result means the arguments were accepted.
TEST(PictureOption, NeedsAnSvgOrPngFile) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  const std::vector<Case> cases = {{{"demo", "--picture", "a.svg"}, true},
                                   {{"demo", "--picture", "A.PNG"}, true},
                                   {{"demo", "--picture", "a.pdf"}, false},
                                   {{"demo", "--picture"}, false}};
  for (const Case& c : cases) {
    tool::ImportOptions o;
    EXPECT_EQ(tool::ParseImportArguments(c.args, o).empty(), c.ok) << c.args.back();
  }
}

TEST_F(PictureImport, EveryCorpusWorkbookGivesWellFormedSvg) {
  VELLICOR_REQUIRE_CORPUS();
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(testing::CorpusDir())) {
    std::string ext = entry.path().extension().string();
    // Only .xlsx and .xlsm files are imported.
    if (ext != ".xlsx" && ext != ".xlsm") continue;
    ++seen;
    std::string svgPath = (dir_ / "corpus.svg").string(), err;
    int rc = Import(entry.path().string(), svgPath, &err);
    // Code 2 with no SVG written means the reader refused the workbook.
    if (rc == 2 && !fs::exists(svgPath)) continue;  // a workbook the reader refuses
    XmlDocument doc = ParseXml(Slurp(svgPath));
    EXPECT_EQ(doc.error, "") << entry.path();
    // The SVG is removed so that a later refused workbook can't leave this file behind and be
    // mistaken for one that wrote output.
    fs::remove(svgPath);
  }
  // Ensures the corpus held at least one workbook.
  EXPECT_GT(seen, 0);
}

// Chromium reads the picture as a browser would; an SVG it cannot parse becomes a page with a
// <parsererror>. Skipped where Chromium is not installed.
std::string Chromium() {
  // Returns the first executable chromium or chromium-browser found in /usr/bin or /usr/local/bin,
  // or an empty string when there is none.
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
    for (const char* name : {"chromium", "chromium-browser"})
      if (::access((std::string(dir) + name).c_str(), X_OK) == 0) return std::string(dir) + name;
  return {};
}

// Loads the SVG headless with its own profile folder and returns the DOM that Chromium prints.
// Stderr is discarded, and a failed popen gives an empty string.
std::string DumpDom(const std::string& browser, const fs::path& svg, const fs::path& profile) {
  std::string command = browser + " --headless --disable-gpu --no-sandbox --user-data-dir='" + profile.string() +
                        "' --dump-dom 'file://" + svg.string() + "' 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

TEST_F(PictureImport, SampleSvgLoadsInChromiumWithoutErrors) {
  std::string browser = Chromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed (Debian package chromium)";
  fs::path svg = dir_ / "sample.svg", broken = dir_ / "broken.svg";
  ASSERT_EQ(Import(testing::SampleWorkbookPath(), svg.string()), 0);
  std::string dom = DumpDom(browser, svg, dir_ / "profile");
  ASSERT_NE(dom.find("<svg"), std::string::npos) << dom.substr(0, 2000);
  EXPECT_EQ(dom.find("parsererror"), std::string::npos) << dom.substr(0, 2000);
  EXPECT_NE(dom.find("P-101"), std::string::npos);
  // The screenshot script draws the same picture.
  fs::path shot = dir_ / "shot.png";
  // The script's output is discarded; only its exit code and the PNG's size are checked.
  std::string command = std::string(VELLICOR_SOURCE_DIR) + "/scripts/screenshot-picture.sh '" + svg.string() + "' '" +
                        shot.string() + "' 1 >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 1000u);
  // And the check does catch a picture Chromium cannot read.
  std::ofstream(broken) << "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>&nbsp;</text></svg>";
  EXPECT_NE(DumpDom(browser, broken, dir_ / "profile").find("parsererror"), std::string::npos);
}

}  // namespace
}  // namespace vellicor::companion
