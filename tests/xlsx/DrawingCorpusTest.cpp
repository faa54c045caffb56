// Real workbooks with drawing objects: they load, and their objects sit where their anchors say.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text/Utf16.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "support/Corpus.h"

namespace vellicor::xlsx {
namespace {

using vellicor::testing::CorpusPath;
namespace st = model::shape_type;

// Loads real workbooks that contain text boxes, shapes, pictures, charts, form buttons and ActiveX
// check boxes, and compares chosen objects' names, types, positions in points, text and colours
// with values worked out from each file's anchors, xfrm and style references. Dump writes out
// every object and warning of a workbook as text, which is attached to assertion failures, and
// TextOf joins an object's paragraphs into one string. These are plain TESTs without a fixture, so
// each one calls VELLICOR_REQUIRE_CORPUS itself.
std::string Dump(const model::Workbook& wb) {
  std::string out;
  for (std::size_t s = 0; s < wb.SheetCount(); ++s)
    for (const auto& o : wb.SheetAt(s).drawings)
      out += text::ToUtf8(o.name) + " type " + std::to_string(o.shapeType) + "/" + std::to_string(o.autoShapeType) + " at " +
             std::to_string(o.left) + "," + std::to_string(o.top) + " " + std::to_string(o.width) + "x" +
             std::to_string(o.height) + "\n";
  for (const auto& w : wb.warnings) out += "warning: " + text::ToUtf8(w) + "\n";
  return out;
}

// Runs are joined directly, and paragraphs are joined with '\n'. An object without text gives an
// empty string.
std::u16string TextOf(const model::DrawingObject& o) {
  std::u16string t;
  if (!o.text) return t;
  for (const auto& p : o.text->paragraphs) {
    if (!t.empty()) t += u'\n';
    for (const auto& r : p.runs) t += r.text;
  }
  return t;
}

// Each listed file must hold at least one drawing object, counted across all its sheets, and must
// load with no warnings. On failure, Dump shows what did load.
TEST(DrawingCorpus, WorkbooksWithDrawingsLoadWithoutWarnings) {
  VELLICOR_REQUIRE_CORPUS();
  for (const char* name : {"xw_textbox01.xlsx", "xw_textbox03.xlsx", "xw_textbox05.xlsx", "xw_textbox06.xlsx",
                           "xw_textbox12.xlsx", "xw_textbox15.xlsx", "xw_textbox19.xlsx", "xw_textbox21.xlsx",
                           "xw_textbox24.xlsx", "xw_textbox29.xlsx", "xw_textbox33.xlsx", "xw_textbox39.xlsx",
                           "xw_textbox41.xlsx", "xw_image05.xlsx", "xw_chart_bar01.xlsx", "xw_button04.xlsx",
                           "xw_button10.xlsx", "poi_WithDrawing.xlsx", "poi_WithTextBox.xlsx", "poi_45540_form_Footer.xlsx",
                           "poi_123233_charts.xlsx", "poi_simple-monthly-budget.xlsx", "poi_ExcelWithAttachments.xlsm", "poi_50299.xlsx", "poi_56514.xlsx"}) {
    SCOPED_TRACE(name);
    auto wb = LoadWorkbook(CorpusPath(name));
    std::size_t objects = 0;
    for (std::size_t s = 0; s < wb->SheetCount(); ++s) objects += wb->SheetAt(s).drawings.size();
    EXPECT_GT(objects, 0u) << Dump(*wb);
    EXPECT_TRUE(wb->warnings.empty()) << Dump(*wb);
  }
}

// E9 is column index 4 and row index 8, so left is 4 × 48 = 192 and top is 8 × 15 = 120. H15 adds
// three columns (144) and six rows (90), which matches the file's own xfrm.
TEST(DrawingCorpus, ATextBoxSitsOnItsTwoCellAnchor) {
  VELLICOR_REQUIRE_CORPUS();
  // From E9 to H15 on default 48 x 15 pt cells; the file's own xfrm says 192, 120, 144 x 90 pt.
  auto wb = LoadWorkbook(CorpusPath("xw_textbox01.xlsx"));
  const auto& d = wb->SheetAt(0).drawings;
  ASSERT_EQ(d.size(), 1u) << Dump(*wb);
  EXPECT_EQ(d[0].name, u"TextBox 1");
  EXPECT_EQ(d[0].shapeType, st::kTextBox);
  EXPECT_EQ(d[0].autoShapeType, 1);
  EXPECT_DOUBLE_EQ(d[0].left, 192);
  EXPECT_DOUBLE_EQ(d[0].top, 120);
  EXPECT_DOUBLE_EQ(d[0].width, 144);
  EXPECT_DOUBLE_EQ(d[0].height, 90);
  EXPECT_EQ(TextOf(d[0]), u"This is some text");
  EXPECT_EQ(d[0].text->verticalAlignment, -4160);
  EXPECT_TRUE(d[0].fill.visible);
  EXPECT_EQ(d[0].fill.color, 0xFFFFFFu);
}

// Every colour checked here comes from the style references and the theme, since the shape sets
// none of its own.
TEST(DrawingCorpus, AJapaneseRectangleTakesItsColoursFromItsStyleReferences) {
  VELLICOR_REQUIRE_CORPUS();
  // No line or fill of its own: lnRef idx 2 (accent1, shade 50 %), fillRef idx 1 (accent1),
  // fontRef lt1; the file's xfrm says 291, 9.75, 78 x 38.25 pt.
  auto wb = LoadWorkbook(CorpusPath("poi_50299.xlsx"));
  const auto& d = wb->SheetAt(0).drawings;
  ASSERT_EQ(d.size(), 1u) << Dump(*wb);
  EXPECT_EQ(d[0].name, u"\u6B63\u65B9\u5F62/\u9577\u65B9\u5F62 1");
  EXPECT_EQ(d[0].shapeType, st::kAutoShape);
  EXPECT_EQ(d[0].autoShapeType, 1);
  EXPECT_DOUBLE_EQ(d[0].left, 291);
  EXPECT_DOUBLE_EQ(d[0].top, 9.75);
  EXPECT_DOUBLE_EQ(d[0].width, 78);
  EXPECT_DOUBLE_EQ(d[0].height, 38.25);
  EXPECT_EQ(TextOf(d[0]), u"\u56F3\u5F62\uFF11");
  EXPECT_EQ(d[0].fill.color, 0xBD814Fu);
  EXPECT_EQ(d[0].line.color, 0x5F4128u);
  EXPECT_DOUBLE_EQ(d[0].line.weight, 2);
  EXPECT_EQ(d[0].text->paragraphs[0].runs[0].color, 0xFFFFFFu);
  EXPECT_EQ(d[0].text->horizontalAlignment, -4108);
  EXPECT_EQ(d[0].text->verticalAlignment, -4108);
}

// Both sources agree: column index 2 gives 2 × 48 = 96, row index 1 gives 15, and one cell is 48 ×
// 15. So the position matches whichever source the reader uses.
TEST(DrawingCorpus, AButtonSitsWhereItsVmlStyleSaysToo) {
  VELLICOR_REQUIRE_CORPUS();
  // style='margin-left:96pt;margin-top:15pt;width:48pt;height:15pt', x:Anchor 2, 0, 1, 0, 3, 0, 2, 0.
  auto wb = LoadWorkbook(CorpusPath("xw_button04.xlsx"));
  const auto& d = wb->SheetAt(0).drawings;
  ASSERT_EQ(d.size(), 1u) << Dump(*wb);
  EXPECT_EQ(d[0].shapeType, st::kFormControl);
  ASSERT_TRUE(d[0].control);
  EXPECT_EQ(d[0].control->kind, 0);
  EXPECT_DOUBLE_EQ(d[0].left, 96);
  EXPECT_DOUBLE_EQ(d[0].top, 15);
  EXPECT_DOUBLE_EQ(d[0].width, 48);
  EXPECT_DOUBLE_EQ(d[0].height, 15);
  EXPECT_EQ(TextOf(d[0]), u"Button 1");
  EXPECT_EQ(d[0].name, u"Button 1");
}

// Each block loads its own workbook and releases it at the end of the block.
TEST(DrawingCorpus, ChartsPicturesAndActiveXCheckBoxes) {
  VELLICOR_REQUIRE_CORPUS();
  {
    auto wb = LoadWorkbook(CorpusPath("xw_chart_bar01.xlsx"));
    const auto& d = wb->SheetAt(0).drawings;
    ASSERT_FALSE(d.empty()) << Dump(*wb);
    EXPECT_EQ(d[0].shapeType, st::kChart);
    ASSERT_TRUE(d[0].chart);
    EXPECT_EQ(d[0].chart->kind, model::ChartData::Kind::Bar);
    ASSERT_FALSE(d[0].chart->series.empty());
    EXPECT_FALSE(d[0].chart->series[0].values.empty());
  }
  {
    auto wb = LoadWorkbook(CorpusPath("xw_image05.xlsx"));
    const auto& d = wb->SheetAt(0).drawings;
    ASSERT_FALSE(d.empty()) << Dump(*wb);
    EXPECT_EQ(d[0].shapeType, st::kPicture);
    ASSERT_TRUE(d[0].picture);
    EXPECT_FALSE(d[0].picture->bytes.empty());
    EXPECT_FALSE(d[0].picture->clipboardName.empty());
  }
  {
    // Forty ActiveX check boxes placed by their VML shapes: CheckBox28 by its anchor
    // (5, 3, 7, 9, 5, 24, 8, 6: pixels into F8 and F9), CheckBox44 inside a <v:group> by the
    // group's place and coordinate space (margin-left 7.5pt, margin-top 729pt, 416.25pt for 494).
    auto wb = LoadWorkbook(CorpusPath("poi_45540_form_Footer.xlsx"));
    const model::Sheet& sheet = wb->SheetAt(0);
    std::size_t boxes = 0;
    for (const auto& o : sheet.drawings) {
      // Objects other than ActiveX controls are skipped, so only the check boxes are counted.
      if (o.shapeType != st::kOleControl) continue;
      ++boxes;
      ASSERT_TRUE(o.activeX);
      EXPECT_EQ(o.activeX->typeName, u"IMdcCheckBox");
      EXPECT_EQ(o.activeX->value, std::optional<bool>(false));
      if (o.name == u"CheckBox28") {
        // ColumnLeft and RowTop are 1-based, so anchor column index 5 is ColumnLeft(6) and row
        // index 7 is RowTop(8). Offsets are pixels at 0.75 pt each, for example 3 px = 2.25 pt.
        EXPECT_DOUBLE_EQ(o.left, sheet.ColumnLeft(6) + 3 * 0.75);
        EXPECT_DOUBLE_EQ(o.top, sheet.RowTop(8) + 9 * 0.75);
        EXPECT_DOUBLE_EQ(o.left + o.width, sheet.ColumnLeft(6) + 24 * 0.75);
        EXPECT_DOUBLE_EQ(o.top + o.height, sheet.RowTop(9) + 6 * 0.75);
      } else if (o.name == u"CheckBox44") {
        EXPECT_DOUBLE_EQ(o.left, 7.5);
        EXPECT_DOUBLE_EQ(o.top, 729);
        // 22 units of the group's coordinate space, scaled by 416.25 pt over 494 units, give about
        // 18.54 pt.
        EXPECT_NEAR(o.width, 22 * 416.25 / 494, 1e-9);
      }
    }
    EXPECT_EQ(boxes, 40u) << Dump(*wb);
  }
}

}  // namespace
}  // namespace vellicor::xlsx
