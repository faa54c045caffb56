// Legacy form controls (VML and ctrlProps parts) and ActiveX controls of a sheet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "xlsx/DrawingFixture.h"

namespace vellicor::xlsx {
namespace {

using testing::DrawingBook;
using testing::Rel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace st = model::shape_type;

// Builds worksheets in memory whose VML part holds legacy form controls, sometimes together with
// ctrlProps and ActiveX parts, loads them through DrawingBook, and checks the resulting drawing
// objects: their kind, state, name, text and position in points. VmlShape writes one v:shape with
// its ClientData, Vml wraps the shapes in a VML document, and ControlsBook attaches that part to
// the sheet through a legacyDrawing reference and a vmlDrawing relationship. Expected positions
// follow the fixture's grid: column A 48 pt, column B 105 pt, and rows of 15, 30 and 15 pt.
std::string VmlShape(int id, const std::string& type, const std::string& anchor, const std::string& clientData,
                     const std::string& textbox = "", const std::string& style = "position:absolute") {
  // The shape id becomes "_x0000_s" followed by the number. The style goes in single quotes, the
  // textbox is written only when given, and clientData follows the eight-number anchor inside the
  // ClientData element.
  return R"(<v:shape id="_x0000_s)" + std::to_string(id) + R"(" type="#_x0000_t201" style=')" + style + R"('>)" +
         (textbox.empty() ? "" : "<v:textbox style='mso-direction-alt:auto'>" + textbox + "</v:textbox>") +
         R"(<x:ClientData ObjectType=")" + type + R"("><x:Anchor>)" + anchor + "</x:Anchor>" + clientData +
         "</x:ClientData></v:shape>";
}

std::string Vml(const std::string& shapes) {
  // As Excel writes it: not strict XML (an unclosed <br>, an unquoted attribute).
  return "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\"\n xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
         " xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n <o:shapelayout v:ext=\"edit\">\n"
         "  <o:idmap v:ext=\"edit\" data=1/>\n </o:shapelayout>" + shapes + "</xml>";
}

// Replaces the fixture's default drawing reference and relationship, so the sheet's only drawing
// part is the VML part. Its target, resolved from xl/worksheets/, lands on the part stored here.
DrawingBook ControlsBook(const std::string& vml) {
  DrawingBook book;
  book.references = R"(<legacyDrawing r:id="rId2"/>)";
  book.sheetRels = Rel("rId2", "vmlDrawing", "../drawings/vmlDrawing1.vml");
  book.package.parts["xl/drawings/vmlDrawing1.vml"] = Vml(vml);
  return book;
}

// Anchor "1, 10, 0, 4, 2, 0, 2, 0" reads as: column 1 plus 10 px, row 0 plus 4 px, to column 2 and
// row 2. That gives left 48 + 7.5 = 55.5, top 3, a right edge at 48 + 105 = 153 (so a width of
// 97.5), and a bottom edge at 15 + 30 = 45 (so a height of 42).
TEST(DrawingControls, VmlFormControlsBecomeControlsWithTheirState) {
  std::string shapes =
      VmlShape(1025, "Button", "1, 10, 0, 4, 2, 0, 2, 0", "<x:FmlaMacro>[0]!Go</x:FmlaMacro>",
               "<div style='text-align:center'><font face=\"Segoe UI\" size=\"160\" color=\"#FF0000\">Press<br>me &amp; go</font></div>") +
      VmlShape(1026, "Checkbox", "0, 0, 2, 0, 1, 0, 3, 0", "<x:Checked>1</x:Checked>",
               "<div><font face=\"Tahoma\" size=\"160\">Tick</font></div>") +
      VmlShape(1027, "Checkbox", "0, 0, 2, 0, 1, 0, 3, 0", "<x:Checked>2</x:Checked>") +
      VmlShape(1028, "Radio", "0, 0, 2, 0, 1, 0, 3, 0", "") +
      VmlShape(1029, "Drop", "0, 0, 0, 0, 1, 0, 1, 0", "<x:Sel>2</x:Sel><x:FmlaRange>$A$1:$A$5</x:FmlaRange>") +
      VmlShape(1030, "Scroll", "0, 0, 0, 0, 1, 0, 1, 0", "<x:Val>30</x:Val><x:Min>10</x:Min><x:Max>90</x:Max>") +
      VmlShape(1031, "Note", "0, 0, 0, 0, 1, 0, 1, 0", "<x:Row>0</x:Row>") +
      VmlShape(1032, "Spin", "0, 0, 0, 0, 1, 0, 1, 0", "", "", "position:absolute;visibility:hidden");
  auto book = ControlsBook(shapes);
  auto wb = book.Load();
  const auto& d = wb->SheetAt(0).drawings;
  // Dropping the Note and reading the loose markup must not produce a warning.
  EXPECT_TRUE(wb->warnings.empty());
  ASSERT_EQ(d.size(), 7u);  // the comment's note is no control
  for (const auto& o : d) {
    EXPECT_EQ(o.shapeType, st::kFormControl);
    EXPECT_EQ(o.autoShapeType, model::kAutoShapeMixed);
    ASSERT_TRUE(o.control);
  }
  // Column A 48 pt, B 105 pt; rows 15, 30, 15 pt; offsets in pixels (0.75 pt).
  EXPECT_NEAR(d[0].left, 48 + 7.5, 1e-9);
  EXPECT_NEAR(d[0].top, 3, 1e-9);
  EXPECT_NEAR(d[0].width, 105 - 7.5, 1e-9);
  EXPECT_NEAR(d[0].height, 45 - 3, 1e-9);
  // Names come from the object type and the shape number: shape 1025 gives "Button 1" and shape
  // 1029 gives "Drop Down 5".
  EXPECT_EQ(d[0].name, u"Button 1");
  EXPECT_EQ(d[4].name, u"Drop Down 5");
  EXPECT_EQ(d[0].control->kind, 0);
  ASSERT_TRUE(d[0].text);
  // The unclosed <br> splits the text into two paragraphs, and &amp; is decoded in the second one.
  ASSERT_EQ(d[0].text->paragraphs.size(), 2u);
  EXPECT_EQ(d[0].text->paragraphs[0].runs[0].text, u"Press");
  EXPECT_EQ(d[0].text->paragraphs[1].runs[0].text, u"me & go");
  EXPECT_EQ(d[0].text->paragraphs[0].runs[0].fontName, u"Segoe UI");
  // size="160" is read as 8 pt, that is, divided by 20.
  EXPECT_DOUBLE_EQ(d[0].text->paragraphs[0].runs[0].size, 8);
  // "#FF0000" is stored with its bytes reversed, so red ends up in the low byte.
  EXPECT_EQ(d[0].text->paragraphs[0].runs[0].color, 0x0000FFu);

  // Checked 1 and 2 are kept as given. A radio button with no Checked element loads as −4146.
  EXPECT_EQ(d[1].control->kind, 1);
  EXPECT_EQ(d[1].control->value, 1);
  EXPECT_EQ(d[1].text->paragraphs[0].runs[0].text, u"Tick");
  EXPECT_EQ(d[2].control->value, 2);
  EXPECT_EQ(d[3].control->kind, 7);
  EXPECT_EQ(d[3].control->value, -4146);
  // The drop-down keeps its selected index and its list range exactly as written.
  EXPECT_EQ(d[4].control->kind, 2);
  EXPECT_EQ(d[4].control->listIndex, 2);
  EXPECT_EQ(d[4].control->listFillRange, u"$A$1:$A$5");
  EXPECT_EQ(d[5].control->kind, 8);
  EXPECT_EQ(d[5].control->value, 30);
  EXPECT_EQ(d[5].control->min, 10);
  EXPECT_EQ(d[5].control->max, 90);
  // The spin control is hidden only through visibility:hidden in its VML style.
  EXPECT_EQ(d[6].control->kind, 9);
  EXPECT_FALSE(d[6].visible);
}

// The ctrlProps part's checked="Checked" gives the check box the value 1 even though its VML has
// no Checked element, and the name comes from the controls element. The ActiveX shape is matched
// through o:spid to shapeId 1026. The Fallback repeats that control, yet only two objects may
// load, so the Choice is used alone. The "Pict" shape with no control is dropped.
TEST(DrawingControls, CtrlPropsOverrideTheVmlAndActiveXCheckBoxesAreRead) {
  std::string shapes =
      VmlShape(1025, "Checkbox", "0, 0, 0, 0, 1, 0, 1, 0", "") +
      R"(<v:shape id="CheckBox1" o:spid="_x0000_s1026" type="#_x0000_t201" style='position:absolute'>)"
      R"(<v:imagedata o:relid="rId9" o:title=""/><x:ClientData ObjectType="Pict"><x:Anchor>1, 0, 1, 0, 2, 0, 2, 0</x:Anchor>)"
      R"(<x:CF>Pict</x:CF></x:ClientData></v:shape>)" +
      VmlShape(1027, "Pict", "0, 0, 0, 0, 1, 0, 1, 0", "");  // a picture of the VML part: no control
  auto book = ControlsBook(shapes);
  book.references +=
      R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><mc:Choice Requires="x14">)"
      R"(<controls><control shapeId="1025" r:id="rId3" name="Check Box 1"/><control shapeId="1026" r:id="rId4" name="CheckBox1"/></controls>)"
      R"(</mc:Choice><mc:Fallback><controls><control shapeId="1026" r:id="rId4" name="CheckBox1"/></controls></mc:Fallback></mc:AlternateContent>)";
  book.sheetRels += Rel("rId3", "ctrlProp", "../ctrlProps/ctrlProp1.xml") + Rel("rId4", "control", "../activeX/activeX1.xml");
  book.package.parts["xl/ctrlProps/ctrlProp1.xml"] =
      R"(<formControlPr xmlns="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main" objectType="CheckBox" checked="Checked" lockText="1"/>)";
  book.package.parts["xl/activeX/activeX1.xml"] =
      R"(<ax:ocx ax:classid="{8BD21D40-EC42-11CE-9E0D-00AA006002F3}" ax:persistence="persistPropertyBag" xmlns:ax="http://schemas.microsoft.com/office/2006/activeX">)"
      R"(<ax:ocxPr ax:name="Value" ax:value="1"/><ax:ocxPr ax:name="Caption" ax:value="Yes"/></ax:ocx>)";
  auto wb = book.Load();
  const auto& d = wb->SheetAt(0).drawings;
  EXPECT_TRUE(wb->warnings.empty());
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].name, u"Check Box 1");
  ASSERT_TRUE(d[0].control);
  EXPECT_EQ(d[0].control->value, 1);
  EXPECT_EQ(d[1].shapeType, st::kOleControl);
  EXPECT_EQ(d[1].autoShapeType, model::kAutoShapeMixed);
  EXPECT_EQ(d[1].name, u"CheckBox1");
  ASSERT_TRUE(d[1].activeX);
  // The type name is chosen from the ocx class id.
  EXPECT_EQ(d[1].activeX->typeName, u"IMdcCheckBox");
  EXPECT_EQ(d[1].activeX->value, std::optional<bool>(true));
  // Anchor "1, 0, 1, 0, 2, 0, 2, 0" covers exactly cell B2: left 48, top 15, width 105, height 30.
  EXPECT_NEAR(d[1].left, 48, 1e-9);
  EXPECT_NEAR(d[1].top, 15, 1e-9);
  EXPECT_NEAR(d[1].width, 105, 1e-9);
  EXPECT_NEAR(d[1].height, 30, 1e-9);
}

// Here there is no VML part at all, so the position must come from the anchor in controlPr:
// columns 1 to 2 and rows 0 to 1, which gives left 48, width 105 and height 15. An unrecognised
// class id still loads, with an empty type name.
TEST(DrawingControls, AnOptionButtonAndAnUnknownActiveXClassAreNamedAsSuch) {
  for (const auto& [classId, typeName] : {std::pair<std::string, std::u16string>{"{8BD21D50-EC42-11CE-9E0D-00AA006002F3}", u"IMdcOptionButton"},
                                          std::pair<std::string, std::u16string>{"{00000000-0000-0000-0000-000000000001}", u""}}) {
    DrawingBook book;
    book.references =
        R"(<controls><control shapeId="1025" r:id="rId4" name="Ctl"><controlPr><anchor><from><xdr:col xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">1</xdr:col>)"
        R"(<xdr:colOff xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">0</xdr:colOff><xdr:row xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">0</xdr:row>)"
        R"(<xdr:rowOff xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">0</xdr:rowOff></from>)"
        R"(<to><xdr:col xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">2</xdr:col><xdr:colOff xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">0</xdr:colOff>)"
        R"(<xdr:row xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">1</xdr:row><xdr:rowOff xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">0</xdr:rowOff></to>)"
        R"(</anchor></controlPr></control></controls>)";
    // Replacing sheetRels removes the default drawing relationship, leaving only the ActiveX part.
    book.sheetRels = Rel("rId4", "control", "../activeX/activeX1.xml");
    book.package.parts["xl/activeX/activeX1.xml"] =
        R"(<ax:ocx ax:classid=")" + classId +
        R"(" ax:persistence="persistPropertyBag" xmlns:ax="http://schemas.microsoft.com/office/2006/activeX"><ax:ocxPr ax:name="Value" ax:value="0"/></ax:ocx>)";
    auto wb = book.Load();
    const auto& d = wb->SheetAt(0).drawings;
    ASSERT_EQ(d.size(), 1u);
    ASSERT_TRUE(d[0].activeX);
    EXPECT_EQ(d[0].activeX->typeName, typeName);
    EXPECT_NEAR(d[0].left, 48, 1e-9);
    EXPECT_NEAR(d[0].width, 105, 1e-9);
    EXPECT_NEAR(d[0].height, 15, 1e-9);
  }
}

}  // namespace
}  // namespace vellicor::xlsx
