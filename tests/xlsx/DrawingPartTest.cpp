// Drawing objects read from the drawing part: anchors in points over the sheet's own columns and
// rows, presets, connectors, groups, pictures, charts, line, fill and text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "xlsx/DrawingFixture.h"

namespace vellicor::xlsx {
namespace {

using testing::Absolute;
using testing::DrawingBook;
using testing::Emu;
using testing::kXdrClose;
using testing::kXdrOpen;
using testing::Rel;
using testing::Shape;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::HasSubstr;
using ::testing::Pointwise;
namespace st = model::shape_type;

// Builds a "from" or "to" anchor marker naming a zero-based column and row with offsets inside
// them; the offsets are given in points and written in EMU through Emu, so each expected box can
// be stated in points.
std::string Marker(const char* tag, int col, double colOffPt, int row, double rowOffPt) {
  return std::string("<xdr:") + tag + "><xdr:col>" + std::to_string(col) + "</xdr:col><xdr:colOff>" + Emu(colOffPt) +
         "</xdr:colOff><xdr:row>" + std::to_string(row) + "</xdr:row><xdr:rowOff>" + Emu(rowOffPt) +
         "</xdr:rowOff></xdr:" + tag + ">";
}

// Checks all four edges of a loaded drawing to within 1e-6 pt; only the left check carries the
// name, narrowed one UTF-16 unit per char, which is enough to tell the ASCII-named objects apart
// in a failure message.
void ExpectBox(const model::DrawingObject& o, double left, double top, double width, double height) {
  EXPECT_NEAR(o.left, left, 1e-6) << "left of " << std::string(o.name.begin(), o.name.end());
  EXPECT_NEAR(o.top, top, 1e-6);
  EXPECT_NEAR(o.width, width, 1e-6);
  EXPECT_NEAR(o.height, height, 1e-6);
}

// The expected boxes imply column widths of 48 and 105 pt for columns 0 and 1 and row heights of
// 15, 30 and 15 pt for rows 0 to 2 of the DrawingBook sheet. For "Two" that gives left 48 + 10 =
// 58, top 15 + 5 = 20, width (105 - 10) + 20 = 115 and height (30 - 5) + 15 = 40.
TEST(DrawingAnchors, AreConvertedToPointsOverTheSheetsOwnColumnsAndRows) {
  std::string two = "<xdr:twoCellAnchor>" + Marker("from", 1, 10, 1, 5) + Marker("to", 2, 20, 3, 0) +
                    Shape("Two", "rect") + "<xdr:clientData/></xdr:twoCellAnchor>";
  // An offset past its cell stops at the cell's far edge (column A is 48 pt wide).
  std::string clamped = "<xdr:twoCellAnchor>" + Marker("from", 0, 500, 0, 0) + Marker("to", 1, 0, 1, 0) +
                        Shape("Clamped", "rect") + "<xdr:clientData/></xdr:twoCellAnchor>";
  // A one-cell anchor takes its position from the marker and its size straight from ext: rows 0
  // and 1 add up to 15 + 30 = 45 pt, so the top is 46 and the box is 100 by 50 pt.
  std::string one = "<xdr:oneCellAnchor>" + Marker("from", 0, 0, 2, 1) + R"(<xdr:ext cx=")" + Emu(100) +
                    R"(" cy=")" + Emu(50) + R"("/>)" + Shape("One", "rect") + "<xdr:clientData/></xdr:oneCellAnchor>";
  std::string absolute = Absolute(7, 9, 30, 40, Shape("Absolute", "rect"));
  DrawingBook book(kXdrOpen + two + clamped + one + absolute + kXdrClose);
  auto wb = book.Load();
  const auto& d = wb->SheetAt(0).drawings;
  ASSERT_EQ(d.size(), 4u);
  // The offset clamped to its cell edge is expected to add no warning.
  EXPECT_TRUE(wb->warnings.empty());
  ExpectBox(d[0], 48 + 10, 15 + 5, 105 - 10 + 20, 30 - 5 + 15);
  // "Clamped" starts at 48, the far edge of column A, and ends at the start of column 1, also 48,
  // so its width is 0 while its height is row 0's 15 pt.
  ExpectBox(d[1], 48, 0, 0, 15);
  ExpectBox(d[2], 0, 45 + 1, 100, 50);
  ExpectBox(d[3], 7, 9, 30, 40);
  EXPECT_EQ(d[0].name, u"Two");
  // Cell data is read along with the drawing part; the DrawingBook sheet is expected to hold 42 at
  // (1, 1).
  EXPECT_EQ(wb->SheetAt(0).Find(1, 1)->value.number, 42);
}

TEST(DrawingAnchors, GroupMembersAreMappedFromTheChildSpaceNestedGroupsToo) {
  // Builds a transform from ready-made off and ext attribute strings, with optional child offset
  // and extent elements appended inside it.
  auto xfrm = [](const std::string& off, const std::string& ext, const std::string& ch = "") {
    return "<a:xfrm><a:off " + off + "/><a:ext " + ext + "/>" + ch + "</a:xfrm>";
  };
  // Builds an ellipse whose transform numbers are written raw, since a member's position is given
  // in its parent group's child units rather than in EMU.
  auto member = [](const std::string& name, int x, int y, int cx, int cy) {
    return R"(<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="3" name=")" + name + R"("/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>)"
           R"(<a:xfrm><a:off x=")" + std::to_string(x) + R"(" y=")" + std::to_string(y) + R"("/><a:ext cx=")" +
           std::to_string(cx) + R"(" cy=")" + std::to_string(cy) + R"("/></a:xfrm><a:prstGeom prst="ellipse"/></xdr:spPr></xdr:sp>)";
  };
  // Group at (100, 200) pt, 200 x 100 pt; child space 1000 x 500 units: 0.2 pt per unit.
  std::string inner = R"(<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="5" name="Inner"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr>)" +
                      xfrm(R"(x="0" y="0")", R"(cx="500" cy="250")", R"(<a:chOff x="10" y="10"/><a:chExt cx="100" cy="50"/>)") +
                      "</xdr:grpSpPr>" + member("Deep", 20, 30, 10, 10) + "</xdr:grpSp>";
  // Only the outer group's transform is in sheet space and so goes through Emu; the inner group's
  // transform, like the members', is in the outer group's child units.
  std::string group = R"(<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="4" name="Outer"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr>)" +
                      xfrm(R"(x=")" + Emu(100) + R"(" y=")" + Emu(200) + R"(")", R"(cx=")" + Emu(200) + R"(" cy=")" + Emu(100) + R"(")",
                           R"(<a:chOff x="0" y="0"/><a:chExt cx="1000" cy="500"/>)") +
                      "</xdr:grpSpPr>" + member("First", 500, 250, 250, 125) + inner + "</xdr:grpSp>";
  DrawingBook book(kXdrOpen + Absolute(100, 200, 200, 100, group) + kXdrClose);
  auto wb = book.Load();
  const auto& d = wb->SheetAt(0).drawings;
  ASSERT_EQ(d.size(), 1u);
  const auto& g = d[0];
  EXPECT_EQ(g.shapeType, st::kGroup);
  // A group carries no preset, so its code is expected to be kAutoShapeMixed, while its ellipse
  // member reports 9.
  EXPECT_EQ(g.autoShapeType, model::kAutoShapeMixed);
  ExpectBox(g, 100, 200, 200, 100);
  ASSERT_EQ(g.members.size(), 2u);
  EXPECT_EQ(g.members[0].autoShapeType, 9);
  // "First" at child (500, 250), 250 by 125 units, maps to 100 + 500 x 0.2 = 200 and 200 + 250 x
  // 0.2 = 250, sized 50 by 25 pt.
  ExpectBox(g.members[0], 200, 250, 50, 25);
  const auto& nested = g.members[1];
  EXPECT_EQ(nested.shapeType, st::kGroup);
  // "Inner" sits at child (0, 0) with 500 by 250 units, so it covers 100, 200 and 100 by 50 pt in
  // the sheet.
  ExpectBox(nested, 100, 200, 100, 50);
  ASSERT_EQ(nested.members.size(), 1u);
  // Inner's child space starts at (10, 10) and spans 100 by 50 units over 100 by 50 pt, 1 pt per
  // unit, so "Deep" at (20, 30) lands at 100 + 10 = 110 and 200 + 20 = 220 with its size
  // unchanged.
  ExpectBox(nested.members[0], 110, 220, 10, 10);
}

// One preset to load: its prst name, optional guide overrides, the Office shape code expected for
// it and the adjustment values expected after conversion, in guide order.
struct PresetCase {
  const char* prst;
  const char* guides;  // <a:gd> elements, or ""
  std::int32_t code;
  // Guide values are expected scaled: "val 25000" gives 0.25 and angle guides such as "val
  // 10800000" give 180 degrees; guides left out keep the preset's defaults, as rightArrow with
  // only adj2 = 30000 shows by giving 0.5, 0.3.
  std::vector<float> adjustments;
};

// Every case, including an unknown preset name, is expected to load as an auto shape; the unknown
// name gets kAutoShapeMixed as its code.
TEST(DrawingShapes, PresetsBecomeOfficeCodesWithTheirAdjustments) {
  const PresetCase cases[] = {
      {"rect", "", 1, {}},
      {"roundRect", "", 5, {0.16667f}},
      {"roundRect", R"(<a:gd name="adj" fmla="val 25000"/>)", 5, {0.25f}},
      {"octagon", "", 6, {0.29289f}},
      {"triangle", "", 7, {0.5f}},
      {"triangle", R"(<a:gd name="adj" fmla="val 0"/>)", 7, {0.0f}},
      {"ellipse", "", 9, {}},
      {"hexagon", "", 10, {0.25f, 1.1547f}},
      {"arc", "", 25, {-90.0f, 0.0f}},
      {"arc", R"(<a:gd name="adj1" fmla="val 10800000"/><a:gd name="adj2" fmla="val 5400000"/>)", 25, {180.0f, 90.0f}},
      {"rightArrow", "", 33, {0.5f, 0.5f}},
      {"rightArrow", R"(<a:gd name="adj2" fmla="val 30000"/>)", 33, {0.5f, 0.3f}},
      {"leftArrow", "", 34, {0.5f, 0.5f}},
      {"upArrow", "", 35, {0.5f, 0.5f}},
      {"downArrow", "", 36, {0.5f, 0.5f}},
      {"flowChartConnector", "", 73, {}},
      {"flowChartExtract", "", 81, {}},
      {"star5", "", 92, {}},
      {"cloud", "", 179, {}},
      {"noSuchPreset", "", model::kAutoShapeMixed, {}},
  };
  std::string xml = kXdrOpen;
  // Each case gets its own 10 pt anchor, so the drawings come back in case order and d[i] matches
  // cases[i].
  for (const auto& c : cases)
    xml += Absolute(0, 0, 10, 10,
                    R"(<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="2" name="s"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst=")" +
                        std::string(c.prst) + R"("><a:avLst>)" + c.guides + "</a:avLst></a:prstGeom></xdr:spPr></xdr:sp>");
  DrawingBook book(xml + kXdrClose);
  auto wb = book.Load();
  const auto& d = wb->SheetAt(0).drawings;
  // The count check keeps the index loop below from reading past either array.
  ASSERT_EQ(d.size(), std::size(cases));
  for (std::size_t i = 0; i < d.size(); ++i) {
    // Presets repeat with different guides, so the trace names both to tell failing rows apart.
    SCOPED_TRACE(std::string(cases[i].prst) + " " + cases[i].guides);
    EXPECT_EQ(d[i].shapeType, st::kAutoShape);
    EXPECT_EQ(d[i].autoShapeType, cases[i].code);
    // Pointwise also requires equal lengths, so a preset expected with no adjustments must produce
    // an empty list.
    EXPECT_THAT(d[i].adjustments, Pointwise(FloatNear(1e-4f), cases[i].adjustments));
  }
}

TEST(DrawingShapes, LinesAndConnectorsKeepTheirKindArrowheadsAndLine) {
  // Builds a connector element 1 pt wide (12700 EMU) and 0 high, with the given preset, line XML
  // and extra attributes on its transform.
  auto cxn = [](const std::string& name, const std::string& prst, const std::string& ln, const std::string& xfrmAttrs = "") {
    return R"(<xdr:cxnSp><xdr:nvCxnSpPr><xdr:cNvPr id="2" name=")" + name +
           R"("/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr><xdr:spPr><a:xfrm)" + xfrmAttrs + R"(><a:off x="0" y="0"/><a:ext cx="12700" cy="0"/></a:xfrm><a:prstGeom prst=")" +
           prst + R"("><a:avLst/></a:prstGeom>)" + ln + "</xdr:spPr></xdr:cxnSp>";
  };
  // Worked values: w 25400 EMU is 2 pt, alpha 50000 is 50 % opacity and so transparency 0.5, and
  // rot 1800000 in 60000ths of a degree is 30 degrees. The test expects dash as style 4, a
  // triangle head as 2 with lg width 3 and sm length 1, and a stealth tail as 4 with length 2
  // where len is left out.
  std::string line = cxn("Line", "line",
                         R"(<a:ln w="25400"><a:solidFill><a:srgbClr val="00FF00"><a:alpha val="50000"/></a:srgbClr></a:solidFill>)"
                         R"(<a:prstDash val="dash"/><a:headEnd type="triangle" w="lg" len="sm"/><a:tailEnd type="stealth"/></a:ln>)",
                         R"( rot="1800000" flipH="1")");
  std::string straight = cxn("Straight", "straightConnector1", R"(<a:ln><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:tailEnd type="arrow"/></a:ln>)");
  std::string elbow = cxn("Elbow", "bentConnector3", R"(<a:ln><a:headEnd type="diamond"/><a:tailEnd type="oval" w="sm" len="lg"/></a:ln>)");
  std::string curved = cxn("Curved", "curvedConnector3", "");
  // This connector has no transform at all and is still expected to load, hidden through its
  // hidden attribute and with no visible line because of noFill.
  std::string hiddenLine = R"(<xdr:cxnSp><xdr:nvCxnSpPr><xdr:cNvPr id="9" name="Hidden" hidden="1"/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr>)"
                           R"(<xdr:spPr><a:prstGeom prst="line"/><a:ln><a:noFill/></a:ln></xdr:spPr></xdr:cxnSp>)";
  DrawingBook book(kXdrOpen + Absolute(0, 0, 50, 0, line) + Absolute(0, 0, 50, 10, straight) +
                   Absolute(0, 0, 50, 20, elbow) + Absolute(0, 0, 50, 30, curved) + Absolute(0, 0, 50, 40, hiddenLine) + kXdrClose);
  auto wb = book.Load();
  const auto& d = wb->SheetAt(0).drawings;
  ASSERT_EQ(d.size(), 5u);

  // Although written as a connector element, the "line" preset is expected as a plain line shape
  // that is not a connector and has no auto shape code.
  EXPECT_EQ(d[0].shapeType, st::kLine);
  EXPECT_EQ(d[0].autoShapeType, model::kAutoShapeMixed);
  EXPECT_FALSE(d[0].connector);
  EXPECT_DOUBLE_EQ(d[0].rotation, 30);
  EXPECT_TRUE(d[0].flipH);
  EXPECT_FALSE(d[0].flipV);
  EXPECT_TRUE(d[0].line.visible);
  EXPECT_DOUBLE_EQ(d[0].line.weight, 2);
  EXPECT_EQ(d[0].line.color, 0x00FF00u);
  EXPECT_NEAR(d[0].line.transparency, 0.5, 1e-9);
  EXPECT_EQ(d[0].line.dashStyle, 4);
  EXPECT_EQ(d[0].line.beginArrowStyle, 2);
  EXPECT_EQ(d[0].line.beginArrowLength, 1);
  EXPECT_EQ(d[0].line.beginArrowWidth, 3);
  EXPECT_EQ(d[0].line.endArrowStyle, 4);
  EXPECT_EQ(d[0].line.endArrowLength, 2);

  // Connector presets load as auto shapes flagged as connectors, with connectorType 1, 2 and 3 for
  // the straight, bent and curved cases; with no head element the begin style is 1, and a line
  // without w is expected at 0.75 pt.
  EXPECT_EQ(d[1].shapeType, st::kAutoShape);
  EXPECT_EQ(d[1].autoShapeType, model::kAutoShapeMixed);
  EXPECT_TRUE(d[1].connector);
  EXPECT_EQ(d[1].connectorType, 1);
  EXPECT_EQ(d[1].line.beginArrowStyle, 1);
  EXPECT_EQ(d[1].line.endArrowStyle, 3);
  EXPECT_DOUBLE_EQ(d[1].line.weight, 0.75);

  EXPECT_EQ(d[2].connectorType, 2);
  EXPECT_THAT(d[2].adjustments, ElementsAre(0.5f));
  // Diamond and oval ends are expected as styles 5 and 6, and the oval's sm width and lg length as
  // 1 and 3.
  EXPECT_EQ(d[2].line.beginArrowStyle, 5);
  EXPECT_EQ(d[2].line.endArrowStyle, 6);
  EXPECT_EQ(d[2].line.endArrowWidth, 1);
  EXPECT_EQ(d[2].line.endArrowLength, 3);
  EXPECT_EQ(d[3].connectorType, 3);

  EXPECT_FALSE(d[4].visible);
  EXPECT_FALSE(d[4].line.visible);
}

TEST(DrawingShapes, LineAndFillComeFromTheShapeElseFromItsStyleReferences) {
  std::string own = Shape("Own", "rect",
                          R"(<a:solidFill><a:srgbClr val="112233"><a:alpha val="25000"/></a:srgbClr></a:solidFill><a:ln w="12700"><a:noFill/></a:ln>)");
  std::string styled = Shape("Styled", "ellipse", "",
                             R"(<xdr:style><a:lnRef idx="2"><a:schemeClr val="accent1"><a:shade val="50000"/></a:schemeClr></a:lnRef>)"
                             R"(<a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef>)"
                             R"(<a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></xdr:style>)");
  std::string bare = Shape("Bare", "rect", R"(<a:noFill/>)");
  std::string tinted = Shape("Tinted", "rect", R"(<a:solidFill><a:schemeClr val="accent1"><a:lumMod val="60000"/><a:lumOff val="40000"/></a:schemeClr></a:solidFill>)");
  DrawingBook book(kXdrOpen + Absolute(0, 0, 9, 9, own) + Absolute(0, 0, 9, 9, styled) + Absolute(0, 0, 9, 9, bare) +
                   Absolute(0, 0, 9, 9, tinted) + kXdrClose);
  auto wb = book.Load();
  const auto& d = wb->SheetAt(0).drawings;
  ASSERT_EQ(d.size(), 4u);
  EXPECT_TRUE(d[0].fill.visible);
  // Colours come back as BGR, so 112233 reads 0x332211; alpha 25000 is 25 % opacity, so
  // transparency 0.75; the 1 pt line with noFill is still invisible.
  EXPECT_EQ(d[0].fill.color, 0x332211u);
  EXPECT_NEAR(d[0].fill.transparency, 0.75, 1e-9);
  EXPECT_FALSE(d[0].line.visible);

  // Office theme accent1 4F81BD; its shade of 50 % is 28415F; theme line 2 is 2 pt wide.
  EXPECT_TRUE(d[1].fill.visible);
  // "Styled" has no fill or line of its own, so both come from its fillRef and lnRef on accent1
  // and are checked as BGR: 4F81BD as 0xBD814F and 28415F as 0x5F4128.
  EXPECT_EQ(d[1].fill.color, 0xBD814Fu);
  EXPECT_TRUE(d[1].line.visible);
  EXPECT_EQ(d[1].line.color, 0x5F4128u);
  EXPECT_DOUBLE_EQ(d[1].line.weight, 2);

  // "Bare" turns its fill off and has neither a line nor a style, so neither shows.
  EXPECT_FALSE(d[2].fill.visible);
  EXPECT_FALSE(d[2].line.visible);
  // 60 % of the luminance plus 40 %: accent1 "lighter 40 %", 95B3D7.
  EXPECT_EQ(d[3].fill.color, 0xD7B395u);
}

// Expected codes: anchor ctr gives vertical alignment -4108 and vert270 gives orientation 2; the
// only centred horizontal setting in the body is the first paragraph's algn. The body holds ten
// paragraphs, so indexes below run 0 to 9.
TEST(DrawingText, ParagraphsRunsBulletsNumberingAndTheFrame) {
  std::string body =
      R"(<xdr:txBody><a:bodyPr anchor="ctr" vert="vert270"/>)"
      R"(<a:lstStyle><a:lvl3pPr algn="r"><a:buFont typeface="Symbol"/><a:buChar char="o"/><a:defRPr sz="900" b="1"/></a:lvl3pPr></a:lstStyle>)"
      R"(<a:p><a:pPr algn="ctr"/><a:r><a:rPr lang="en-US" sz="1400" b="1" u="sng"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"
      R"(<a:latin typeface="Arial"/></a:rPr><a:t>Title</a:t></a:r><a:br><a:rPr sz="1400"/></a:br><a:r><a:rPr i="1" u="dbl"/><a:t>second line</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr lvl="1"><a:buFont typeface="Wingdings"/><a:buChar char="&#167;"/></a:pPr><a:r><a:t>bullet</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr><a:buAutoNum type="arabicPeriod"/></a:pPr><a:r><a:t>one</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr><a:buAutoNum type="arabicPeriod"/></a:pPr><a:r><a:t>two</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr><a:buAutoNum type="arabicParenR" startAt="3"/></a:pPr><a:r><a:t>three</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr lvl="1"><a:buAutoNum type="alphaLcPeriod"/></a:pPr><a:r><a:t>deeper</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr><a:buAutoNum type="arabicParenR" startAt="3"/></a:pPr><a:r><a:t>four</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr><a:buNone/></a:pPr><a:r><a:t>plain</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr><a:buAutoNum type="arabicParenR" startAt="3"/></a:pPr><a:r><a:t>again</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr lvl="2"/><a:r><a:rPr b="0"/><a:t>from the list style</a:t></a:r></a:p>)"
      R"(</xdr:txBody>)";
  // txBox="1" makes the shape a text box, while its rect preset still gives auto shape code 1.
  std::string box = Shape("Text", "rect", "", body, R"( txBox="1")");
  DrawingBook book(kXdrOpen + Absolute(0, 0, 100, 100, box) + kXdrClose);
  auto wb = book.Load();
  const auto& d = wb->SheetAt(0).drawings;
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].shapeType, st::kTextBox);
  EXPECT_EQ(d[0].autoShapeType, 1);
  ASSERT_TRUE(d[0].text);
  const model::ShapeText& t = *d[0].text;
  EXPECT_EQ(t.horizontalAlignment, -4108);
  EXPECT_EQ(t.verticalAlignment, -4108);
  EXPECT_EQ(t.orientation, 2);
  ASSERT_EQ(t.paragraphs.size(), 10u);

  const auto& p0 = t.paragraphs[0];
  ASSERT_EQ(p0.runs.size(), 2u);
  // The a:br is folded into the run before it as a newline, so the first paragraph has two runs,
  // not three.
  EXPECT_EQ(p0.runs[0].text, u"Title\n");
  EXPECT_EQ(p0.runs[1].text, u"second line");
  EXPECT_EQ(p0.runs[0].fontName, u"Arial");
  // sz is in hundredths of a point, so 1400 is 14; u "sng" is expected as 2 and "dbl" as -4119,
  // and FF0000 comes back as BGR 0x0000FF.
  EXPECT_DOUBLE_EQ(p0.runs[0].size, 14);
  EXPECT_TRUE(p0.runs[0].bold);
  EXPECT_EQ(p0.runs[0].underline, 2);
  EXPECT_EQ(p0.runs[0].color, 0x0000FFu);
  EXPECT_EQ(p0.runs[1].underline, -4119);
  EXPECT_TRUE(p0.runs[1].italic);
  // The second run names no font or size and is expected to get Calibri 11.
  EXPECT_EQ(p0.runs[1].fontName, u"Calibri");
  EXPECT_DOUBLE_EQ(p0.runs[1].size, 11);
  // indentLevel is lvl plus one, so no lvl gives 1 and lvl 1 gives 2; bulletType 0 means no
  // bullet, 1 a character and 2 a number, as the cases below show.
  EXPECT_EQ(p0.indentLevel, 1);
  EXPECT_EQ(p0.bulletType, 0);

  const auto& p1 = t.paragraphs[1];
  EXPECT_EQ(p1.indentLevel, 2);
  EXPECT_EQ(p1.bulletType, 1);
  // The &#167; entity in the XML reads as U+00A7.
  EXPECT_EQ(p1.bulletCharacter, u'\u00A7');
  EXPECT_EQ(p1.bulletFont, u"Wingdings");

  struct Numbered {
    std::size_t paragraph;
    std::int32_t level, style, number;
  };
  // A deeper paragraph does not end the list above it; a plain one does.
  for (const Numbered& n : {Numbered{2, 1, 3, 1}, Numbered{3, 1, 3, 2}, Numbered{4, 1, 2, 3}, Numbered{5, 2, 0, 1},
                            Numbered{6, 1, 2, 4}, Numbered{8, 1, 2, 3}}) {
    SCOPED_TRACE(n.paragraph);
    const auto& p = t.paragraphs[n.paragraph];
    EXPECT_EQ(p.bulletType, 2);
    EXPECT_EQ(p.indentLevel, n.level);
    EXPECT_EQ(p.numberStyle, n.style);
    EXPECT_EQ(p.number, n.number);
  }
  EXPECT_EQ(t.paragraphs[7].bulletType, 0);

  // A paragraph that states nothing takes its level's bullet and run defaults.
  const auto& p9 = t.paragraphs[9];
  // lvl 2 gives level 3, which picks up lvl3pPr: the "o" bullet in Symbol and sz 900, that is 9
  // pt; the run's own b="0" overrides the level's bold.
  EXPECT_EQ(p9.indentLevel, 3);
  EXPECT_EQ(p9.bulletType, 1);
  EXPECT_EQ(p9.bulletCharacter, u'o');
  EXPECT_EQ(p9.bulletFont, u"Symbol");
  ASSERT_EQ(p9.runs.size(), 1u);
  EXPECT_DOUBLE_EQ(p9.runs[0].size, 9);
  EXPECT_FALSE(p9.runs[0].bold);
}

// Builds a picture whose image is reached through relationship rid of the drawing part; each test
// maps its rids to media parts.
std::string Picture(const std::string& name, const std::string& rid) {
  return R"(<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name=")" + name +
         R"("/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=")" + rid +
         R"("/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:prstGeom prst="rect"/></xdr:spPr></xdr:pic>)";
}

TEST(DrawingPictures, CarryTheirImageBytesAndClipboardFormat) {
  // Explicit lengths fix the byte counts at 20 for the PNG and 9 for the JPEG.
  const std::string png("\x89PNG\r\n\x1a\n-rest-of-png", 20);
  const std::string jpeg("\xFF\xD8\xFF\xE0-jfif", 9);
  const std::string gif = "GIF89a...";
  const std::string emf = "\x01\x00\x00\x00 EMF";
  DrawingBook book(kXdrOpen + Absolute(0, 0, 9, 9, Picture("Png", "rId1")) + Absolute(0, 0, 9, 9, Picture("Jpeg", "rId2")) +
                   Absolute(0, 0, 9, 9, Picture("Gif", "rId3")) + Absolute(0, 0, 9, 9, Picture("Emf", "rId4")) + kXdrClose);
  book.DrawingRels(Rel("rId1", "image", "../media/image1.png") + Rel("rId2", "image", "../media/image2.jpeg") +
                   Rel("rId3", "image", "../media/image3.gif") + Rel("rId4", "image", "../media/image4.emf"));
  book.package.parts["xl/media/image1.png"] = png;
  book.package.parts["xl/media/image2.jpeg"] = jpeg;
  book.package.parts["xl/media/image3.gif"] = gif;
  book.package.parts["xl/media/image4.emf"] = emf;
  auto wb = book.Load();
  const auto& d = wb->SheetAt(0).drawings;
  ASSERT_EQ(d.size(), 4u);
  // Expected clipboard name and bytes for each picture in document order; the EMF is expected with
  // an empty name.
  const std::pair<const char16_t*, const std::string*> expected[] = {{u"PNG", &png}, {u"JFIF", &jpeg}, {u"GIF", &gif}, {u"", &emf}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(d[i].shapeType, st::kPicture);
    EXPECT_EQ(d[i].autoShapeType, model::kAutoShapeMixed);
    ASSERT_TRUE(d[i].picture);
    EXPECT_EQ(d[i].picture->clipboardName, expected[i].first);
    EXPECT_EQ(std::string(d[i].picture->bytes.begin(), d[i].picture->bytes.end()), *expected[i].second);
  }

  // Pictures beyond the limit refuse the workbook, naming the image.
  Limits small;
  // No single image here exceeds 20 bytes, so the 30-byte limit fails on the running total: 20 + 9
  // = 29 fits, and the 9-byte GIF brings it to 38, which is why image3.gif is named.
  small.maxImageBytes = 30;
  try {
    // The same book is loaded again, this time with the smaller limits.
    book.Load(small);
    ADD_FAILURE() << "no error";
  } catch (const LoadError& e) {
    EXPECT_THAT(e.what(), HasSubstr("xl/media/image3.gif"));
    EXPECT_THAT(e.what(), HasSubstr("pictures exceed the limit"));
  }
}

TEST(DrawingCharts, ReadKindTitleAndCachedSeries) {
  std::string frame =
      R"(<xdr:graphicFrame macro=""><xdr:nvGraphicFramePr><xdr:cNvPr id="2" name="Chart 1"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>)"
      R"(<xdr:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></xdr:xfrm><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart">)"
      R"(<c:chart r:id="rId1"/></a:graphicData></a:graphic></xdr:graphicFrame>)";
  std::string chart =
      R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:chart>)"
      R"(<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Sales</a:t></a:r><a:r><a:t> 2024</a:t></a:r></a:p></c:rich></c:tx></c:title><c:plotArea>)"
      R"(<c:barChart><c:barDir val="bar"/><c:grouping val="clustered"/>)"
      R"(<c:ser><c:idx val="0"/><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount val="1"/><c:pt idx="0"><c:v>North</c:v></c:pt></c:strCache></c:strRef></c:tx>)"
      R"(<c:cat><c:strRef><c:f>Sheet1!$A$2:$A$4</c:f><c:strCache><c:ptCount val="3"/><c:pt idx="0"><c:v>Jan</c:v></c:pt><c:pt idx="1"><c:v>Feb</c:v></c:pt><c:pt idx="2"><c:v>Mar</c:v></c:pt></c:strCache></c:strRef></c:cat>)"
      R"(<c:val><c:numRef><c:f>Sheet1!$B$2:$B$4</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val="3"/><c:pt idx="0"><c:v>1.5</c:v></c:pt><c:pt idx="2"><c:v>-3</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser>)"
      R"(<c:ser><c:idx val="1"/><c:tx><c:v>South</c:v></c:tx><c:val><c:numLit><c:ptCount val="1"/><c:pt idx="0"><c:v>7</c:v></c:pt></c:numLit></c:val></c:ser>)"
      R"(</c:barChart><c:lineChart><c:ser><c:idx val="2"/></c:ser></c:lineChart></c:plotArea></c:chart></c:chartSpace>)";
  // The frame's own transform is zero-sized; the box of 10, 20, 300 by 200 pt comes from the
  // anchor around it.
  DrawingBook book(kXdrOpen + Absolute(10, 20, 300, 200, frame) + kXdrClose);
  // The chart part is reached through rId1 of the drawing's relationships, whose relative target
  // is expected to resolve to the xl/charts part set below.
  book.DrawingRels(Rel("rId1", "chart", "../charts/chart1.xml"));
  book.package.parts["xl/charts/chart1.xml"] = chart;
  auto wb = book.Load();
  const auto& d = wb->SheetAt(0).drawings;
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].shapeType, st::kChart);
  EXPECT_EQ(d[0].autoShapeType, model::kAutoShapeMixed);
  ExpectBox(d[0], 10, 20, 300, 200);
  ASSERT_TRUE(d[0].chart);
  const model::ChartData& c = *d[0].chart;
  // barDir "bar" in the bar plot gives Kind::Bar, and the title joins its two runs into "Sales
  // 2024".
  EXPECT_EQ(c.kind, model::ChartData::Kind::Bar);
  EXPECT_EQ(c.title, u"Sales 2024");
  // Series from every plot are counted, so the empty series of the line chart is the third.
  ASSERT_EQ(c.series.size(), 3u);
  EXPECT_EQ(c.series[0].name, u"North");
  EXPECT_THAT(c.series[0].categories, ElementsAre(u"Jan", u"Feb", u"Mar"));
  // The cache declares three points but holds only idx 0 and 2, so the missing idx 1 is expected
  // as 0.
  EXPECT_THAT(c.series[0].values, ElementsAre(1.5, 0, -3));
  // South's name is a literal c:v and its values a numLit, read just as the cached references are.
  EXPECT_EQ(c.series[1].name, u"South");
  EXPECT_THAT(c.series[1].values, ElementsAre(7));
}

}  // namespace
}  // namespace vellicor::xlsx
