/*
 * Runs the drawing pass over scripted sheets and checks all it leaves behind: records the
 * collecting window received, zoom puts on the active window, traced markers, debugger lines,
 * messages, progress dialogs and picture files in the simulated platform. The classification suite
 * gives one object with every readable part per row and checks which parts the pass sends for that
 * kind and those option bits. The other tests cover the zoom, geometry, filtering, groups, errors
 * and text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tests/drawing/ShapePassFixture.h"

namespace vellicor::testing {
namespace {

using M = host::Member;

// One object of each row of the classification, with every part the pass could read.
struct KindCase {
  const char* name;
  std::int32_t type, autoType, connector;
  std::int32_t clearedBit;  // ImportObj bit taken away for the case, 0 for none
  // Whether a record is expected; the fields after it matter only when one is.
  bool sent;
  std::int32_t sentAutoType;
  // lineAndFill expects MakeShape's line weight, fill color and flip; arrowheads and text expect
  // the line's arrowhead values and the frame's Hello.
  bool lineAndFill, arrowheads, text;
  double adjust1, adjust2;
  std::int32_t connectorType;
};

// gtest prints the parameter through this, so a failing row shows its name.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// Every object offers every part: text Hello, adjustments 0.25 and 0.5, connector type 2, form
// control 1 with value 1 and an exportable chart, so a zero in the record means the pass did not
// read that part for the kind.
FakePtr Scripted(const KindCase& c) {
  auto shape = MakeShape({.type = c.type, .autoType = c.autoType, .connector = c.connector});
  shape->Set(M::TextFrame, TextFrame(u"Hello"));
  auto adjustments = Collection({});
  // Collection({}) starts with Count 0 and an index check; both are replaced, so Item(1) gives
  // 0.25 and any other index 0.5.
  adjustments->On(M::Item, [](std::span<const Variant> a) { return Variant::Double(a[0].ToInt32() == 1 ? 0.25 : 0.5); });
  adjustments->Set(M::Count, 2);
  shape->Set(M::Adjustments, adjustments);
  auto connector = Fake();
  connector->Set(M::Type, 2);
  shape->Set(M::ConnectorFormat, connector);
  auto control = Fake();
  control->Set(M::Value, 1);
  shape->Set(M::FormControlType, 1).Set(M::ControlFormat, control);
  auto chart = Fake();
  chart->Set(M::Export, Variant::Bool(true));
  shape->Set(M::Chart, chart);
  return shape;
}

class Classification : public ShapePassTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Classification, SendsTheKindWithItsFields) {
  const KindCase& c = GetParam();
  // Without metafile support an unmatched object is sent with geometry and codes only instead of
  // as a metafile picture.
  ctx_.supportWMF = 0;
  flags_ = kAllObjects & ~c.clearedBit;
  auto shape = Scripted(c);
  // A picture copied by the pass finds PNG data, so picture rows are sent.
  shape->On(M::Copy, [this](std::span<const Variant>) {
    platform::ClipboardContent content;
    content.named.push_back({u"PNG", {9}});
    sim_.clipboard.Place(content);
    return Variant();
  });
  Run({shape});
  ASSERT_EQ(Sent().size(), c.sent ? 1u : 0u);
  if (!c.sent) return;
  const ShapeRecord& r = Sent()[0];
  // The record's own size field, matching the 5072-byte message.
  EXPECT_EQ(r.cbSize, 5072);
  EXPECT_EQ(r.shapeType, c.type);
  EXPECT_EQ(r.autoShapeType, c.sentAutoType);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.lineWeight, c.lineAndFill ? 1.5 : 0);
  EXPECT_EQ(r.fillColor, c.lineAndFill ? 0x00FF00 : 0);
  EXPECT_EQ(r.flipH, c.lineAndFill ? -1 : 0);
  EXPECT_EQ(r.beginArrowStyle, c.arrowheads ? 2 : 0);
  EXPECT_EQ(r.endArrowLength, c.arrowheads ? 3 : 0);
  EXPECT_EQ(Field(r.text), c.text ? u"Hello" : u"");
  EXPECT_EQ(r.adjust1, c.adjust1);
  EXPECT_EQ(r.adjust2, c.adjust2);
  EXPECT_EQ(r.connectorType, c.connectorType);
}

// Names each instantiated test after its row.
std::string KindName(const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; }

constexpr std::int32_t kShape = options::kImportAutoShape, kPic = options::kImportPicture,
                       kChartBit = options::kImportChart, kControl = options::kImportFormControl;

// Rows to note: FlowchartConnector is sent as 9 although the shape bit is cleared; PictureOther
// drops with the shape bit, not the picture bit; lines and the elbow connector get arrowheads, and
// the connector alone gets connector type 2; arrows and arcs get both adjustments, rounded
// rectangle, octagon and hexagon only the first.
INSTANTIATE_TEST_SUITE_P(
    Rows, Classification,
    ::testing::Values(
        //        name                 type auto conn cleared  sent  auto  l&f   arrows text  adj1  adj2 conn
        KindCase{"PictureMixed",        13, -2, 0, 0,        true,  -2,  true, false, false, 0, 0, 0},
        KindCase{"PictureWithoutBit",   13, -2, 0, kPic,     false, 0,   false, false, false, 0, 0, 0},
        KindCase{"Chart",               3, -2, 0, 0,         true,  -2,  true, false, false, 0, 0, 0},
        KindCase{"ChartWithoutBit",     3, -2, 0, kChartBit, false, 0,   false, false, false, 0, 0, 0},
        KindCase{"FormCheckBox",        8, -2, 0, 0,         true,  -2,  true, false, true, 0, 0, 0},
        KindCase{"FormWithoutBit",      8, -2, 0, kControl,  false, 0,   false, false, false, 0, 0, 0},
        KindCase{"FlowchartConnector",  1, 73, 0, kShape,    true,  9,   true, false, true, 0, 0, 0},
        KindCase{"Line",                9, -2, 0, 0,         true,  -2,  true, true, false, 0, 0, 0},
        KindCase{"LineWithoutBit",      9, -2, 0, kShape,    false, 0,   false, false, false, 0, 0, 0},
        KindCase{"ElbowConnector",      1, -2, -1, 0,        true,  -2,  true, true, false, 0.25, 0, 2},
        KindCase{"Rectangle",           1, 1, 0, 0,          true,  1,   true, false, true, 0, 0, 0},
        KindCase{"RectangleWithoutBit", 1, 1, 0, kShape,     false, 0,   false, false, false, 0, 0, 0},
        KindCase{"RoundedRectangle",    1, 5, 0, 0,          true,  5,   true, false, true, 0.25, 0, 0},
        KindCase{"Oval",                1, 9, 0, 0,          true,  9,   true, false, true, 0, 0, 0},
        KindCase{"Octagon",             1, 6, 0, 0,          true,  6,   true, false, true, 0.25, 0, 0},
        KindCase{"Hexagon",             1, 10, 0, 0,         true,  10,  true, false, true, 0.25, 0, 0},
        KindCase{"RightArrow",          1, 33, 0, 0,         true,  33,  true, false, false, 0.25, 0.5, 0},
        KindCase{"Arc",                 1, 25, 0, 0,         true,  25,  true, false, false, 0.25, 0.5, 0},
        KindCase{"FlowchartExtract",    1, 81, 0, 0,         true,  81,  true, false, false, 0, 0, 0},
        KindCase{"TextBox",             17, 1, 0, 0,         true,  1,   true, false, true, 0, 0, 0},
        KindCase{"PictureOther",        13, 1, 0, 0,         true,  1,   true, false, false, 0, 0, 0},
        KindCase{"PictureOtherNoBit",   13, 1, 0, kShape,    false, 0,   false, false, false, 0, 0, 0},
        // No row matches: with SupportWMF 0 the geometry and codes only.
        KindCase{"Star",                1, 12, 0, 0,         true,  12,  false, false, false, 0, 0, 0},
        KindCase{"MixedNotConnector",   1, -2, 0, 0,         true,  -2,  false, false, false, 0, 0, 0}),
    KindName);

TEST_F(ShapePassTest, ChartIsExportedAsPngUnderItsNumber) {
  // As the second object it is numbered 2, and Book.xlsx and Sheet1 give Book_Sheet1.
  auto chart = Scripted({"", 3, -2, 0});
  Run({MakeShape({.left = 500}), chart});
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Field(Sent()[1].picturePath), u"/docs/Vellicor Pictures/Book_Sheet1_chart2.png");
  // The chart object stored as the Chart property, to count its Export calls.
  auto exportChart = chart->props[M::Chart].RawObject();
  auto* fake = static_cast<FakeObject*>(exportChart.get());
  ASSERT_EQ(fake->CallCount(M::Export), 1u);
}

TEST_F(ShapePassTest, SheetWithoutObjectsSendsNothingAndLeavesTheZoom) {
  Run({});
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(sim_.ui.progress.empty());
  // With no objects the pass never asks for the active window, so the zoom is neither read nor
  // put.
  EXPECT_EQ(app_->CallCount(M::ActiveWindow), 0u);
  EXPECT_TRUE(window_->puts.empty());
}

TEST_F(ShapePassTest, ZoomIsHundredDuringThePassAndPutBackAfter) {
  auto shape = MakeShape({});
  double zoomWhileRead = 0;
  shape->On(M::Visible, [&](std::span<const Variant>) {
    // Sampled while the object is read, so it shows the value the pass put.
    zoomWhileRead = window_->props[M::Zoom].ToDouble();
    return Variant::Int(-1);
  });
  Run({shape});
  EXPECT_EQ(zoomWhileRead, 100);
  ASSERT_EQ(window_->puts.size(), 2u);
  // The pass puts 100 first and then the 75 it read before.
  EXPECT_EQ(window_->puts[0].second, Variant::Int(100));
  EXPECT_EQ(window_->puts[1].second, Variant::Double(75));
}

TEST_F(ShapePassTest, HostsBeforeVersion12KeepTheirZoom) {
  ctx_.version = 11;
  Run({MakeShape({})});
  EXPECT_EQ(Sent().size(), 1u);
  // The object is still sent; only the zoom handling is skipped.
  EXPECT_EQ(app_->CallCount(M::ActiveWindow), 0u);
}

TEST_F(ShapePassTest, AZoomThatCannotBeSetIsNotPutBack) {
  // Zoom fails for gets and puts alike; the object is still sent and no put is recorded.
  window_->Fail(M::Zoom, hr::Fail);
  Run({MakeShape({})});
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_TRUE(window_->puts.empty());
}

TEST_F(ShapePassTest, GeometryIsRelativeToTheRangeAndRotationInverted) {
  left_ = 4;
  top_ = 8;
  Run({MakeShape({.left = 10.5, .top = 20.25, .width = 30, .height = 40, .rotation = 30})});
  ASSERT_EQ(Sent().size(), 1u);
  const ShapeRecord& r = Sent()[0];
  // 10.5 - 4 = 6.5 and 20.25 - 8 = 12.25; the size is kept and the rotation changes sign.
  EXPECT_EQ(r.left, 6.5);
  EXPECT_EQ(r.top, 12.25);
  EXPECT_EQ(r.width, 30);
  EXPECT_EQ(r.height, 40);
  EXPECT_EQ(r.rotation, -30);
  // The pass writes shapeIndex_ back; after one object it is 1.
  EXPECT_EQ(shapeIndex_, 1);
}

TEST_F(ShapePassTest, LeavesOutHiddenSizelessAndRepeatedObjects) {
  Run({
      MakeShape({.left = 1}),                                   // sent
      MakeShape({.left = 1}),                                   // same place and size: left out
      MakeShape({.left = 2, .visible = 0}),                     // hidden
      MakeShape({.type = 9, .autoType = -2, .left = 3, .width = 0, .height = 0}),  // no size at all
      MakeShape({.type = 9, .autoType = -2, .left = 4, .height = 0}),  // a horizontal line: sent
      MakeShape({.left = 5, .height = 0}),                      // a rectangle of no height: not sent
      MakeShape({.type = 17, .left = 6, .width = 0}),           // a text box of no width: not sent
  });
  // Sent are the first object and the zero-height line; zero width or height drops the rectangle
  // and the text box, and both zero drops a line too.
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[0].left, 1);
  EXPECT_EQ(Sent()[1].left, 4);
  EXPECT_EQ(Sent()[1].shapeType, 9);
}

// The range spans 100 to 300 across and 100 to 200 down; an object is sent when its bottom-right
// corner lies in it, edges included: (250, 190), (130, 140) and (300, 200) are in, (350, 160) and
// (30, 30) out. Records stay relative to the range, so 50 - 100 = -50.
TEST_F(ShapePassTest, RangeImportTestsOnlyTheBottomRightCorner) {
  selected_ = 1;
  left_ = 100;
  top_ = 100;
  width_ = 200;
  height_ = 100;
  Run({
      MakeShape({.left = 150, .top = 150, .width = 100, .height = 40}),  // inside
      MakeShape({.left = 150, .top = 150, .width = 200, .height = 10}),  // right edge beyond the range
      MakeShape({.left = 50, .top = 120, .width = 80, .height = 20}),    // starts left, ends inside
      MakeShape({.left = 250, .top = 150, .width = 50, .height = 50}),   // ends exactly on the corner
      MakeShape({.left = 10, .top = 10, .width = 20, .height = 20}),     // wholly above and left
  });
  ASSERT_EQ(Sent().size(), 3u);
  EXPECT_EQ(Sent()[0].left, 50);
  EXPECT_EQ(Sent()[1].left, -50);
  EXPECT_EQ(Sent()[1].top, 20);
  EXPECT_EQ(Sent()[2].left, 150);
}

TEST_F(ShapePassTest, WholeSheetImportIgnoresTheRange) {
  // A selection flag of 0 imports the whole sheet, so the range size filters nothing.
  width_ = 10;
  height_ = 10;
  Run({MakeShape({.left = 500, .top = 500})});
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ShapePassTest, GroupSendsItsMembersNumberedAfterTheSheetsObjects) {
  auto group = MakeShape({.type = 6, .autoType = -2});
  auto withText = MakeShape({.left = 11});
  withText->Set(M::TextFrame, TextFrame(u"first"));
  auto withoutText = MakeShape({.left = 12});
  withoutText->Set(M::TextFrame, TextFrame(u""));
  auto picture = Picture(13);
  group->Set(M::GroupItems, Collection({withText, withoutText, picture}));
  Run({MakeShape({.left = 1}), group});
  ASSERT_EQ(Sent().size(), 4u);  // the first object and three members; never the group itself
  EXPECT_EQ(Field(Sent()[1].text), u"first");
  EXPECT_EQ(Field(Sent()[2].text), u"");
  // An empty text leaves the font name empty as well.
  EXPECT_EQ(Sent()[2].fontName[0], 0);
  // Count 2, member 3: number 2 + 3.
  EXPECT_EQ(Field(Sent()[3].picturePath), u"/docs/Vellicor Pictures/Book_Sheet1_pic5.png");
  for (const auto& r : Sent()) EXPECT_NE(r.shapeType, 6);
}

TEST_F(ShapePassTest, NestedGroupsCountFromTheirParentsCount) {
  auto inner = MakeShape({.type = 6, .autoType = -2});
  inner->Set(M::GroupItems, Collection({Picture(21), Picture(22)}));
  auto outer = MakeShape({.type = 6, .autoType = -2});
  outer->Set(M::GroupItems, Collection({Picture(11), inner}));
  Run({outer});
  ASSERT_EQ(Sent().size(), 3u);
  // Outer: count 1, members 2 and 3, their count 3. Inner (number 3, count 3): 3 + 1, 3 + 2.
  EXPECT_EQ(Field(Sent()[0].picturePath), u"/docs/Vellicor Pictures/Book_Sheet1_pic2.png");
  EXPECT_EQ(Field(Sent()[1].picturePath), u"/docs/Vellicor Pictures/Book_Sheet1_pic4.png");
  EXPECT_EQ(Field(Sent()[2].picturePath), u"/docs/Vellicor Pictures/Book_Sheet1_pic5.png");
}

TEST_F(ShapePassTest, HiddenGroupDropsAllItsMembers) {
  auto group = MakeShape({.type = 6, .autoType = -2, .visible = 0});
  group->Set(M::GroupItems, Collection({MakeShape({.left = 1}), MakeShape({.left = 2})}));
  Run({group});
  EXPECT_TRUE(Sent().empty());
  // A hidden group is dropped before its members are asked for.
  EXPECT_EQ(group->CallCount(M::GroupItems), 0u);
}

// The failing Line read ends the group after its first member: the member after it is never read,
// the error is reported once and the next sheet object is still sent.
TEST_F(ShapePassTest, FailingMemberEndsItsGroupAndThePassGoesOn) {
  auto bad = MakeShape({.left = 2});
  bad->Fail(M::Line, hr::Fail);
  auto after = MakeShape({.left = 3});
  auto group = MakeShape({.type = 6, .autoType = -2});
  group->Set(M::GroupItems, Collection({MakeShape({.left = 1}), bad, after}));
  Run({group, MakeShape({.left = 4})});
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[0].left, 1);
  EXPECT_EQ(Sent()[1].left, 4);
  EXPECT_EQ(after->CallCount(M::Left), 0u);
  EXPECT_EQ(sim_.ui.messages.size(), 1u);
}

TEST_F(ShapePassTest, ProgressDialogFromAHundredObjects) {
  // 99 objects show no dialog; 100 show one that is shown, filled to the count and destroyed.
  for (int count : {99, 100}) {
    std::vector<FakePtr> shapes;
    for (int i = 0; i < count; ++i) shapes.push_back(MakeShape({.left = static_cast<double>(i)}));
    sim_.ui.progress.clear();
    companion_.records.clear();
    Run(shapes);
    EXPECT_EQ(Sent().size(), static_cast<std::size_t>(count));
    if (count == 99) {
      EXPECT_TRUE(sim_.ui.progress.empty());
      continue;
    }
    ASSERT_EQ(sim_.ui.progress.size(), 1u);
    const auto& p = *sim_.ui.progress[0];
    EXPECT_EQ(p.templateName, u"IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F");
    EXPECT_EQ(p.text, u"Reading 100 shapes.");
    EXPECT_EQ(p.upper, 100);
    EXPECT_EQ(p.pos, 100);
    EXPECT_TRUE(p.shown);
    EXPECT_TRUE(p.destroyed);
  }
}

TEST_F(ShapePassTest, HostBusyEndsThePassClosesTheDialogAndRestoresTheZoom) {
  std::vector<FakePtr> shapes;
  for (int i = 0; i < 100; ++i) shapes.push_back(MakeShape({.left = static_cast<double>(i)}));
  // The fifth object's Visible read fails with the busy code.
  shapes[4]->Fail(M::Visible, hr::XlBusy);
  try {
    // Unlike other host errors, the busy one leaves the pass and reaches the caller.
    Run(shapes);
    FAIL() << "the busy host must end the import";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), hr::XlBusy);
  }
  EXPECT_EQ(Sent().size(), 4u);
  EXPECT_EQ(shapes[5]->CallCount(M::Left), 0u);
  // The 1-based number of the object that failed.
  EXPECT_EQ(shapeIndex_, 5);
  ASSERT_EQ(sim_.ui.progress.size(), 1u);
  EXPECT_TRUE(sim_.ui.progress[0]->destroyed);
  ASSERT_EQ(window_->puts.size(), 2u);
  EXPECT_EQ(window_->puts[1].second, Variant::Double(75));
  EXPECT_TRUE(sim_.ui.messages.empty());
  ASSERT_EQ(ctx_.debug.size(), 1u);
  // The busy exit writes a debugger line but shows no message.
  EXPECT_NE(ctx_.debug[0].find(u", 1732, 5. Throw COM error ..."), std::u16string::npos);
  // The markers of the busy exit, after the failing step.
  auto at = std::find(ctx_.markers.begin(), ctx_.markers.end(), 1246);
  ASSERT_NE(at, ctx_.markers.end());
  EXPECT_EQ(std::vector<std::int32_t>(at, ctx_.markers.end()), (std::vector<std::int32_t>{1246, 1248, 1251}));
}

TEST_F(ShapePassTest, OtherHostErrorIsReportedOnceAndThePassGoesOn) {
  // funcState 2 silences the message but not the debugger line.
  for (std::int32_t funcState : {0, 2}) {
    std::vector<FakePtr> shapes;
    for (int i = 0; i < 10; ++i) shapes.push_back(MakeShape({.left = static_cast<double>(i)}));
    shapes[4]->Fail(M::Visible, hr::Fail);
    funcState_ = funcState;
    companion_.records.clear();
    sim_.ui.messages.clear();
    ctx_.debug.clear();
    Run(shapes);
    // Only the failing object is missing.
    EXPECT_EQ(Sent().size(), 9u);
    const std::u16string expected = u"Vellicor - AutoShapes Error: Unspecified error, 1732, 5. Throw COM error ...";
    ASSERT_EQ(ctx_.debug.size(), 1u);
    EXPECT_EQ(ctx_.debug[0], expected);
    if (funcState == 2) {
      EXPECT_TRUE(sim_.ui.messages.empty());
    } else {
      ASSERT_EQ(sim_.ui.messages.size(), 1u);
      EXPECT_EQ(sim_.ui.messages[0].text, expected);
    }
  }
}

TEST_F(ShapePassTest, FailureOtherThanTheHostsIsReportedAsUnknown) {
  auto odd = MakeShape({.left = 1});
  // A standard exception rather than a ComError drops the object with the unknown-error message;
  // the next object is still sent.
  odd->On(M::Line, [](std::span<const Variant>) -> Variant { throw std::runtime_error("not a COM error"); });
  Run({odd, MakeShape({.left = 2})});
  ASSERT_EQ(Sent().size(), 1u);
  ASSERT_EQ(sim_.ui.messages.size(), 1u);
  EXPECT_EQ(sim_.ui.messages[0].text, u"Vellicor - Unknown AutoShapes Error: 1956, 1.");
}

TEST_F(ShapePassTest, TextIsCutAt2047AndReadWithItsFirstCharacter) {
  auto shape = MakeShape({});
  shape->Set(M::TextFrame, TextFrame(std::u16string(3000, u'a'), u"Cambria"));
  Run({shape});
  ASSERT_EQ(Sent().size(), 1u);
  const ShapeRecord& r = Sent()[0];
  // 3000 characters are cut to 2047 with a terminator at index 2047.
  EXPECT_EQ(Field(r.text).size(), 2047u);
  EXPECT_EQ(r.text[2047], 0);
  EXPECT_EQ(Field(r.fontName), u"Cambria");
  EXPECT_EQ(r.bold, 1);
  EXPECT_EQ(r.italic, 0);
  EXPECT_EQ(r.underline, 2);
  EXPECT_EQ(r.fontSize, 14);
  EXPECT_EQ(r.fontColor, 255);
  EXPECT_EQ(r.horzAlign, -4108);
  EXPECT_EQ(r.vertAlign, -4107);
  // The frame's Orientation 5 arrives in controlValue for a plain shape.
  EXPECT_EQ(r.controlValue, 5);
}

TEST_F(ShapePassTest, FailedTextFrameReadsFallBackOneByOne) {
  auto shape = MakeShape({});
  auto frame = TextFrame(u"x");
  frame->Fail(M::HorizontalAlignment, hr::Fail).Fail(M::Orientation, hr::Fail);
  shape->Set(M::TextFrame, frame);
  Run({shape});
  ASSERT_EQ(Sent().size(), 1u);
  // Each failed read gets its own fallback, -4131 for the horizontal alignment and 1 for the
  // orientation, while the vertical alignment, which did not fail, is still read; no message
  // appears.
  EXPECT_EQ(Sent()[0].horzAlign, -4131);
  EXPECT_EQ(Sent()[0].vertAlign, -4107);
  EXPECT_EQ(Sent()[0].controlValue, 1);
  EXPECT_TRUE(sim_.ui.messages.empty());
}

TEST_F(ShapePassTest, OnlyTextsOfSeveralLinesAskForTheParagraphModel) {
  auto oneBreak = MakeShape({.left = 1});
  oneBreak->Set(M::TextFrame, TextFrame(u"first line\nsecond line"));
  auto twoBreaks = MakeShape({.left = 2});
  twoBreaks->Set(M::TextFrame, TextFrame(u"first\nsecond\nthird"));
  Run({oneBreak, twoBreaks});
  ASSERT_EQ(Sent().size(), 2u);
  // A single line break asks nothing of TextFrame2; two breaks ask once.
  EXPECT_EQ(oneBreak->CallCount(M::TextFrame2), 0u);
  EXPECT_EQ(twoBreaks->CallCount(M::TextFrame2), 1u);
  // The scripted shape has no paragraph model: the plain text stays.
  EXPECT_EQ(Field(Sent()[1].text), u"first\nsecond\nthird");
}

TEST_F(ShapePassTest, UnknownObjectsWithMetafileSupport) {
  // A star becomes a metafile picture; one of no height becomes a plain line.
  auto star = MakeShape({.autoType = 12, .left = 1});
  star->On(M::Copy, [this](std::span<const Variant>) {
    platform::ClipboardContent c;
    c.metafile = {1, 0, 9, 0};
    sim_.clipboard.Place(c);
    return Variant();
  });
  auto flat = MakeShape({.autoType = 12, .left = 2, .height = 0});
  Run({star, flat});
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[0].shapeType, 1);
  EXPECT_EQ(Sent()[0].autoShapeType, 12);
  EXPECT_EQ(Field(Sent()[0].picturePath), u"/docs/Vellicor Pictures/Book_Sheet1_wmf1.wmf");
  EXPECT_EQ(sim_.files.contents.count(u"/docs/Vellicor Pictures/Book_Sheet1_wmf1.wmf"), 1u);
  // The metafile picture reads no line.
  EXPECT_EQ(Sent()[0].lineWeight, 0);
  const ShapeRecord& line = Sent()[1];
  // The flat object becomes a type 9 line with arrow styles 1 and widths and lengths 2, without
  // reading the object's Line.
  EXPECT_EQ(line.shapeType, 9);
  EXPECT_EQ(line.autoShapeType, -2);
  EXPECT_EQ(line.beginArrowStyle, 1);
  EXPECT_EQ(line.endArrowStyle, 1);
  EXPECT_EQ(line.beginArrowWidth, 2);
  EXPECT_EQ(line.beginArrowLength, 2);
  EXPECT_EQ(line.endArrowWidth, 2);
  EXPECT_EQ(line.endArrowLength, 2);
  EXPECT_EQ(line.lineWeight, 0);
  EXPECT_EQ(flat->CallCount(M::Line), 0u);
}

TEST_F(ShapePassTest, UnknownObjectWithoutMetafileIsLeftOut) {
  auto star = MakeShape({.autoType = 12});
  star->On(M::Copy, [](std::span<const Variant>) { return Variant(); });  // nothing on the clipboard
  Run({star});
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ShapePassTest, PictureIsNotSentWhenTheClipboardStaysEmpty) {
  sim_.clipboard.refuseOpen = true;
  Run({Picture(1)});
  EXPECT_TRUE(Sent().empty());
  // Each of the three failed clipboard opens shows a message and waits 2000 ms, and the picture is
  // not sent.
  EXPECT_EQ(sim_.ui.messages.size(), 3u);
  EXPECT_EQ(sim_.clock.sleeps, (std::vector<std::uint32_t>{2000, 2000, 2000}));
}

TEST_F(ShapePassTest, MarkersOfOneRectangle) {
  auto shape = MakeShape({});
  shape->Set(M::TextFrame, TextFrame(u"x"));
  Run({shape});
  // The whole sequence of traced steps for one rectangle with text; adding, removing or moving a
  // Trace call changes it.
  EXPECT_EQ(ctx_.markers, (std::vector<std::int32_t>{1134, 1137, 1140, 1152, 1154, 1156, 1159, 1173, 1204, 1206, 1209,
                                                     1212, 1215, 1218, 1221, 1224, 1732, 1787, 1952, 1956, 2126, 2132,
                                                     2136, 2142, 2166, 2173, 2177, 2181, 2189, 2391, 1294, 1296, 1299,
                                                     1304}));
}

TEST_F(ShapePassTest, RecordsGoOutAsOneMessageOf5072Bytes) {
  Run({MakeShape({})});
  // One CopyData message per record, of exactly 5072 bytes.
  EXPECT_EQ(companion_.sizes, (std::vector<std::size_t>{5072}));
}

}  // namespace
}  // namespace vellicor::testing
