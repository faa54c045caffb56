// Drawing parts that are malformed, incomplete or absurd: the part or the object is left out with
// a warning naming the part, the cells still load, and nothing grows without bound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text/Utf16.h"
#include "xlsx/DrawingFixture.h"

namespace vellicor::xlsx {
namespace {

using testing::Absolute;
using testing::DrawingBook;
using testing::kXdrClose;
using testing::kXdrOpen;
using testing::Rel;
using testing::Shape;
using ::testing::HasSubstr;

// Feeds the reader drawing and VML parts that are malformed, missing, oversized or out of range.
// The bad part or object must be dropped with a warning prefixed by the file name, while A1 still
// loads with 42. Warnings joins the warnings into one string for substring matching, Nested builds
// group shapes nested to a given depth, and HostileCase rows drive a table test in which each case
// expects exactly one warning. Separate tests cover the element limit, the cap on the warning
// list, and VML that is barely markup at all.
std::string Warnings(const model::Workbook& wb) {
  std::string out;
  for (const auto& w : wb.warnings) out += text::ToUtf8(w) + "\n";
  return out;
}

// Wraps one leaf shape in `depth` grpSp elements. A depth of 40 is past the 32 that the expected
// warning names.
std::string Nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"(<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="1" name="g"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr/>)";
    close += "</xdr:grpSp>";
  }
  return open + Shape("leaf", "rect") + close;
}

// Most cases pair one bad object with `good`, so objectsKept = 1 means only the good object
// survived. drawingRels, when not empty, become the drawing part's relationships.
struct HostileCase {
  const char* what;
  std::string drawing;              // the drawing part ("" for none)
  std::size_t objectsKept;
  const char* warning;              // expected in the warnings, with the part's name
  std::string drawingRels = "";
};

TEST(DrawingHostile, BadPartsAndObjectsAreLeftOutWithTheCellsLoaded) {
  // A valid 5 × 5 pt rectangle at (1, 1) pt, which must survive beside each bad object.
  const std::string good = Absolute(1, 1, 5, 5, Shape("Good", "rect"));
  const HostileCase cases[] = {
      {"malformed XML", std::string(kXdrOpen) + "<xdr:twoCellAnchor>" + kXdrClose, 0, "xl/drawings/drawing1.xml: malformed XML"},
      {"no drawing part", "", 0, "xl/drawings/drawing1.xml: the part is missing"},
      {"not a drawing", "<worksheet/>", 0, "xl/drawings/drawing1.xml: not a drawing part"},
      {"negative size", kXdrOpen + good +
           R"(<xdr:absoluteAnchor><xdr:pos x="0" y="0"/><xdr:ext cx="-5" cy="10"/>)" + Shape("Bad", "rect") + "</xdr:absoluteAnchor>" + kXdrClose,
       1, "drawing1.xml: a drawing object was left out: a position or size of -5 EMU"},
      {"huge offset", kXdrOpen + Absolute(0, 0, 1, 1, Shape("Huge", "rect", R"(<a:xfrm><a:off x="99999999999999999" y="0"/><a:ext cx="1" cy="1"/></a:xfrm>)")) +
           good + kXdrClose,
       1, "99999999999999999 EMU is outside"},
      {"cell outside the sheet", kXdrOpen + good +
           R"(<xdr:twoCellAnchor><xdr:from><xdr:col>16384</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>)"
           R"(<xdr:to><xdr:col>16385</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>)" +
           Shape("Far", "rect") + "<xdr:clientData/></xdr:twoCellAnchor>" + kXdrClose,
       1, "outside the sheet"},
      {"deep nesting", kXdrOpen + Absolute(0, 0, 1, 1, Nested(40)) + good + kXdrClose, 1, "nested more than 32 deep"},
      {"missing image", kXdrOpen + good +
           Absolute(0, 0, 1, 1, R"(<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="3" name="Lost"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed="rId7"/></xdr:blipFill><xdr:spPr/></xdr:pic>)") +
           kXdrClose,
       1, "picture 'Lost': its image xl/media/gone.png is missing", Rel("rId7", "image", "../media/gone.png")},
      {"unknown image relationship", kXdrOpen +
           Absolute(0, 0, 1, 1, R"(<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="3" name="NoRel"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed="rId9"/></xdr:blipFill><xdr:spPr/></xdr:pic>)") +
           good + kXdrClose,
       1, "relationship rId9, which does not exist"},
      {"malformed chart", kXdrOpen + good +
           Absolute(0, 0, 1, 1, R"(<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id="4" name="Broken"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm/>)"
                                R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart r:id="rId3"/></a:graphicData></a:graphic></xdr:graphicFrame>)") +
           kXdrClose,
       1, "chart 'Broken': xl/charts/chart1.xml: malformed XML", Rel("rId3", "chart", "../charts/chart1.xml")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty drawing leaves the part absent while the sheet still refers to it, which produces
    // the "part is missing" case.
    DrawingBook book(c.drawing);
    if (!c.drawingRels.empty()) book.DrawingRels(c.drawingRels);
    // A chart part that is never closed is written for every case, but only the "malformed chart"
    // case refers to it.
    book.package.parts["xl/charts/chart1.xml"] = "<c:chartSpace xmlns:c=\"urn:c\"><c:chart>";
    auto wb = book.Load();
    EXPECT_EQ(wb->SheetAt(0).Find(1, 1)->value.number, 42);
    EXPECT_EQ(wb->SheetAt(0).drawings.size(), c.objectsKept);
    // Exactly one warning per case: the good object and the rest of loading must add none.
    ASSERT_EQ(wb->warnings.size(), 1u) << Warnings(*wb);
    // For example "book.xlsx: xl/drawings/drawing1.xml: malformed XML".
    EXPECT_THAT(Warnings(*wb), HasSubstr("book.xlsx: "));
    EXPECT_THAT(Warnings(*wb), HasSubstr(c.warning));
  }
}

// With a limit of 3, five shapes push the whole part out rather than keeping the first three, and
// the cells still load.
TEST(DrawingHostile, TheElementBudgetRefusesThePartNotTheWorkbook) {
  std::string xml = kXdrOpen;
  for (int i = 0; i < 5; ++i) xml += Absolute(0, 0, 1, 1, Shape("s", "rect"));
  DrawingBook book(xml + kXdrClose);
  Limits limits;
  limits.maxDrawingElements = 3;
  auto wb = book.Load(limits);
  EXPECT_TRUE(wb->SheetAt(0).drawings.empty());
  EXPECT_EQ(wb->SheetAt(0).Find(1, 1)->value.number, 42);
  EXPECT_THAT(Warnings(*wb), HasSubstr("xl/drawings/drawing1.xml: the workbook's drawing objects"));
}

// 1500 refused objects must give a bounded list of 1001 warnings, with the last one summarising
// what was left out, instead of 1500 warnings.
TEST(DrawingHostile, ManyRefusedObjectsGiveABoundedListOfWarnings) {
  std::string xml = kXdrOpen;
  const std::string bad = R"(<xdr:absoluteAnchor><xdr:pos x="0" y="0"/><xdr:ext cx="-1" cy="1"/>)" + Shape("Bad", "rect") + "</xdr:absoluteAnchor>";
  for (int i = 0; i < 1500; ++i) xml += bad;
  DrawingBook book(xml + kXdrClose);
  auto wb = book.Load();
  EXPECT_TRUE(wb->SheetAt(0).drawings.empty());
  ASSERT_EQ(wb->warnings.size(), 1001u);
  EXPECT_THAT(text::ToUtf8(wb->warnings.back()), HasSubstr("more parts and objects were left out"));
}

TEST(DrawingHostile, VmlGarbageNeverCrashesAndStaysBounded) {
  const std::string garbage[] = {
      "",
      "<<<<>>>>",
      "<v:shape",
      "</v:shape></v:shape><v:shape>",
      "<v:shape id='a' style=\"unterminated",
      "<v:shape><x:ClientData ObjectType=\"Checkbox\"><x:Anchor>1,2,3</x:Anchor></x:ClientData></v:shape>",
      "<v:shape><x:ClientData ObjectType=\"Checkbox\"><x:Anchor>-1, 0, 0, 0, 1, 0, 1, 0</x:Anchor></x:ClientData></v:shape>",
      "<v:shape><v:textbox>&#xD800;&#99999999;&bogus; \xff\xfe</v:textbox><x:ClientData ObjectType=\"Button\"><x:Anchor>0,0,0,0,1,0,1,0</x:Anchor></x:ClientData>",
      std::string(100000, '<'),
  };
  for (const auto& vml : garbage) {
    DrawingBook book;
    book.references = R"(<legacyDrawing r:id="rId2"/>)";
    book.sheetRels = Rel("rId2", "vmlDrawing", "../drawings/vmlDrawing1.vml");
    // An empty entry is stored as one space, so the part exists but holds no markup.
    book.package.parts["xl/drawings/vmlDrawing1.vml"] = vml.empty() ? " " : vml;
    auto wb = book.Load();
    EXPECT_EQ(wb->SheetAt(0).Find(1, 1)->value.number, 42);
    // At most one object may survive, and none may sit at a negative position, including the one
    // whose anchor column is −1. The 100000 '<' entry checks that the parse stays bounded.
    EXPECT_LE(wb->SheetAt(0).drawings.size(), 1u);
    for (const auto& o : wb->SheetAt(0).drawings) EXPECT_GE(o.left, 0);
  }
}

}  // namespace
}  // namespace vellicor::xlsx
