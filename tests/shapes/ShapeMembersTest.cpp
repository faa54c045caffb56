// Shapes and Shape members as the drawing pass reads them through the host interface.
#include <functional>
#include <optional>

#include "shapes/ShapeFixture.h"

namespace vellicor::testing {
namespace {

namespace shape_type = model::shape_type;

// Builds a drawing object whose position, size, rotation, flip, adjustments, line and fill fields
// each hold a distinct value, so every member read below can be matched to the field it comes
// from. Fields left unset (shape type, begin arrowheads, vertical flip) are expected to read back
// as the model's defaults.
model::DrawingObject Rectangle() {
  model::DrawingObject o;
  o.name = u"Rectangle 1";
  o.left = 10.1;
  o.top = 20.3;
  o.width = 100.7;
  o.height = 50.25;
  o.rotation = 30;
  o.flipH = true;
  o.adjustments = {0.25f, 0.125f};
  o.line.weight = 2.25;
  o.line.color = 0x0000FF;
  o.line.transparency = 0.5;
  o.line.dashStyle = 4;
  o.line.endArrowStyle = 2;
  o.line.endArrowLength = 3;
  o.line.endArrowWidth = 1;
  o.fill.color = 0x00FF00;
  o.fill.visible = false;
  o.fill.transparency = 0.2;
  return o;
}

double AsFloat(double v) { return static_cast<float>(v); }

TEST_F(ShapeTest, MembersOfAShapeAndItsFormats) {
  Add(Rectangle());
  DispatchPtr shape = Shape(1);
  DispatchPtr line = shape->GetObject(Member::Line);
  DispatchPtr fill = shape->GetObject(Member::Fill);
  DispatchPtr adjustments = shape->GetObject(Member::Adjustments);
  // Each case pairs a member read with the variant type and value the host must return. The reads
  // run while the array is built, so a read that throws aborts the whole test instead of failing
  // one case.
  struct Case {
    const char* what;
    Variant value;
    VARTYPE type;
    double expected;
  } cases[] = {
      {"Left", shape->Get(Member::Left), VT_R4, AsFloat(10.1)},
      {"Top", shape->Get(Member::Top), VT_R4, AsFloat(20.3)},
      {"Width", shape->Get(Member::Width), VT_R4, AsFloat(100.7)},
      {"Height", shape->Get(Member::Height), VT_R4, 50.25},
      {"Rotation", shape->Get(Member::Rotation), VT_R4, 30},
      {"Visible", shape->Get(Member::Visible), VT_I4, -1},
      {"Type", shape->Get(Member::Type), VT_I4, shape_type::kAutoShape},
      {"AutoShapeType", shape->Get(Member::AutoShapeType), VT_I4, 1},
      {"Connector", shape->Get(Member::Connector), VT_I4, 0},
      {"HorizontalFlip", shape->Get(Member::HorizontalFlip), VT_I4, -1},
      {"VerticalFlip", shape->Get(Member::VerticalFlip), VT_I4, 0},
      {"Adjustments.Count", adjustments->Get(Member::Count), VT_I4, 2},
      {"Adjustments.Item(2)", adjustments->Get(Member::Item, {Variant::Int(2)}), VT_R4, 0.125},
      {"Line.Visible", line->Get(Member::Visible), VT_I4, -1},
      {"Line.Weight", line->Get(Member::Weight), VT_R4, 2.25},
      {"Line.Transparency", line->Get(Member::Transparency), VT_R4, 0.5},
      {"Line.DashStyle", line->Get(Member::DashStyle), VT_I4, 4},
      {"Line.ForeColor.RGB", line->GetObject(Member::ForeColor)->Get(Member::RGB), VT_I4, 0x0000FF},
      {"Line.BeginArrowheadStyle", line->Get(Member::BeginArrowheadStyle), VT_I4, 1},
      {"Line.BeginArrowheadLength", line->Get(Member::BeginArrowheadLength), VT_I4, 2},
      {"Line.BeginArrowheadWidth", line->Get(Member::BeginArrowheadWidth), VT_I4, 2},
      {"Line.EndArrowheadStyle", line->Get(Member::EndArrowheadStyle), VT_I4, 2},
      {"Line.EndArrowheadLength", line->Get(Member::EndArrowheadLength), VT_I4, 3},
      {"Line.EndArrowheadWidth", line->Get(Member::EndArrowheadWidth), VT_I4, 1},
      {"Fill.Visible", fill->Get(Member::Visible), VT_I4, 0},
      {"Fill.Transparency", fill->Get(Member::Transparency), VT_R4, AsFloat(0.2)},
      {"Fill.ForeColor.RGB", fill->GetObject(Member::ForeColor)->Get(Member::RGB), VT_I4, 0x00FF00},
  };
  // SCOPED_TRACE adds the member's name to any failure inside the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Positions come back as VT_R4 and flags as VT_I4, with -1 for true and 0 for false.
    EXPECT_EQ(c.value.Type(), c.type);
    EXPECT_EQ(c.value.ToDouble(), c.expected);
  }
  EXPECT_EQ(shape->Get(Member::Name).ToString(), u"Rectangle 1");
  // Count covers the shapes of the active sheet only; one shape was added.
  EXPECT_EQ(Shapes()->Get(Member::Count).ToInt32(), 1);
  // A shape can be reached by its name too.
  EXPECT_EQ(Shapes()->GetObject(Member::Item, {Variant::String(u"rectangle 1")})->Get(Member::Top).ToDouble(), AsFloat(20.3));
}

// Each call must throw a ComError with exactly the listed HRESULT. Index and name lookups fail
// differently: Item(0) and Item(2) with one shape give DispBadIndex, and an unknown name gives
// InvalidArg. Adjustments.Item(3) on two adjustments gives InvalidArg, unlike Shapes.Item.
TEST_F(ShapeTest, MembersThatDoNotApplyRaiseAsTheHostDoes) {
  Add(Rectangle());
  DispatchPtr shape = Shape(1);
  struct Case {
    const char* what;
    // The call is held unevaluated, so it throws inside the try below and not while the array is
    // built.
    std::function<void()> call;
    HRESULT error;
  } cases[] = {
      {"Item(0)", [&] { Shapes()->Get(Member::Item, {Variant::Int(0)}); }, hr::DispBadIndex},
      {"Item(2)", [&] { Shapes()->Get(Member::Item, {Variant::Int(2)}); }, hr::DispBadIndex},
      {"Item(unknown name)", [&] { Shapes()->Get(Member::Item, {Variant::String(u"Oval 9")}); }, hr::InvalidArg},
      {"GroupItems", [&] { shape->Get(Member::GroupItems); }, hr::AccessDenied},
      {"ConnectorFormat", [&] { shape->Get(Member::ConnectorFormat); }, hr::AccessDenied},
      {"Chart", [&] { shape->Get(Member::Chart); }, hr::AccessDenied},
      {"Adjustments.Item(3)", [&] { shape->GetObject(Member::Adjustments)->Get(Member::Item, {Variant::Int(3)}); }, hr::InvalidArg},
      {"FormControlType", [&] { shape->Get(Member::FormControlType); }, hr::XlAppDefined},
      {"OLEFormat", [&] { shape->Get(Member::OLEFormat); }, hr::XlAppDefined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      // Reached only when the call returned normally, which counts as a failure.
      ADD_FAILURE() << "no error";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Error(), c.error);
    }
  }
}

// The fault is matched by the object's type name "Shape" and by the member. As the calls below
// show, this one lets one Rotation call through, fails the next with the given HRESULT, and then
// no longer applies.
TEST_F(ShapeTest, AFaultMadeOnAShapeMemberFailsThatCallOnly) {
  Add(Rectangle());
  host_->AddFault({u"Shape", Member::Rotation, MakeHresult(0x800AC472u), u"busy", {}, 1, 1});
  DispatchPtr shape = Shape(1);
  // The first matching call is let through.
  EXPECT_NO_THROW(shape->Get(Member::Rotation));  // skipped once
  try {
    shape->Get(Member::Rotation);
    ADD_FAILURE() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), MakeHresult(0x800AC472u));
  }
  // The third call reads the model's value again.
  EXPECT_EQ(shape->Get(Member::Rotation).ToDouble(), 30);  // the fault was for one call
  // A fault on another kind of object leaves the shape alone.
  host_->AddFault({u"LineFormat", Member::Weight, hr::Fail});
  // The LineFormat fault does not touch members of the Shape object.
  EXPECT_EQ(shape->Get(Member::Left).ToDouble(), AsFloat(10.1));
  // Weight on the shape's LineFormat object does throw.
  EXPECT_THROW(shape->GetObject(Member::Line)->Get(Member::Weight), ComError);
}

// Group members are reached through GroupItems with 1-based indexes, and each member answers the
// same Shape members as a top-level shape.
TEST_F(ShapeTest, GroupItemsWalkTheMembersOfAGroup) {
  model::DrawingObject group;
  group.name = u"Group 3";
  group.shapeType = shape_type::kGroup;
  group.autoShapeType = model::kAutoShapeMixed;
  group.width = group.height = 80;
  model::DrawingObject line;
  line.name = u"Line 1";
  line.shapeType = shape_type::kLine;
  line.autoShapeType = model::kAutoShapeMixed;
  // No height is set, so the Height of 0 expected below is the model's default.
  line.width = 40;
  model::DrawingObject connector;
  connector.name = u"Elbow 2";
  connector.connector = true;
  // Read back through ConnectorFormat.Type.
  connector.connectorType = 2;
  connector.autoShapeType = model::kAutoShapeMixed;
  group.members = {line, connector};
  // The rectangle is added first, so the group is Shape(2), and Item counts top-level drawings,
  // not group members.
  Add(Rectangle());
  Add(group);

  DispatchPtr items = Shape(2)->GetObject(Member::GroupItems);
  // ASSERT stops the test before Item(1) and Item(2) are read if the count is wrong.
  ASSERT_EQ(items->Get(Member::Count).ToInt32(), 2);
  DispatchPtr first = items->GetObject(Member::Item, {Variant::Int(1)});
  DispatchPtr second = items->GetObject(Member::Item, {Variant::Int(2)});
  EXPECT_EQ(first->Get(Member::Name).ToString(), u"Line 1");
  EXPECT_EQ(first->Get(Member::Type).ToInt32(), shape_type::kLine);
  EXPECT_EQ(first->Get(Member::Height).ToDouble(), 0);
  // The connector flag reads -1 for true.
  EXPECT_EQ(second->Get(Member::Connector).ToInt32(), -1);
  EXPECT_EQ(second->GetObject(Member::ConnectorFormat)->Get(Member::Type).ToInt32(), 2);
  // Index 3 is past the group's two members.
  EXPECT_THROW(items->Get(Member::Item, {Variant::Int(3)}), ComError);
  // Lines and connectors hold no text frame.
  EXPECT_THROW(first->Get(Member::TextFrame), ComError);
  EXPECT_THROW(second->Get(Member::TextFrame2), ComError);
}

TEST_F(ShapeTest, FormControlsAnswerTheirControlFormat) {
  // Builds a form control of the given kind; the FormControl is default-constructed first so that
  // the control-> writes below have an object to change.
  auto control = [](std::int32_t kind) {
    model::DrawingObject o;
    o.shapeType = shape_type::kFormControl;
    o.autoShapeType = model::kAutoShapeMixed;
    o.width = o.height = 20;
    o.control = model::FormControl{};
    o.control->kind = kind;
    return o;
  };
  model::DrawingObject check = control(1);
  // The value is stored as is and expected back unchanged.
  check.control->value = -4146;
  model::DrawingObject drop = control(2);
  drop.control->listIndex = 3;
  // The list range is kept as a string and returned as written, not resolved to cells.
  drop.control->listFillRange = u"Lists!$A$1:$A$5";
  model::DrawingObject scroll = control(8);
  scroll.control->value = 40;
  scroll.control->min = 5;
  scroll.control->max = 60;
  Add(check);
  Add(drop);
  Add(scroll);

  // FormControlType reports the control's kind.
  EXPECT_EQ(Shape(1)->Get(Member::FormControlType).ToInt32(), 1);
  EXPECT_EQ(Shape(1)->GetObject(Member::ControlFormat)->Get(Member::Value).ToInt32(), -4146);
  // The kind 1 control has no list, so ListIndex throws.
  EXPECT_THROW(Shape(1)->GetObject(Member::ControlFormat)->Get(Member::ListIndex), ComError);
  DispatchPtr dropFormat = Shape(2)->GetObject(Member::ControlFormat);
  EXPECT_EQ(dropFormat->Get(Member::ListIndex).ToInt32(), 3);
  EXPECT_EQ(dropFormat->Get(Member::ListFillRange).ToString(), u"Lists!$A$1:$A$5");
  DispatchPtr scrollFormat = Shape(3)->GetObject(Member::ControlFormat);
  EXPECT_EQ(scrollFormat->Get(Member::Value).ToInt32(), 40);
  EXPECT_EQ(scrollFormat->Get(Member::Max).ToInt32(), 60);
  EXPECT_EQ(scrollFormat->Get(Member::Min).ToInt32(), 5);
  // A form control's caption is its text frame's text.
  EXPECT_EQ(Shape(1)->GetObject(Member::TextFrame)->GetObject(Member::Characters)->Get(Member::Text).ToString(), u"");
}

TEST_F(ShapeTest, ApplicationRangeResolvesAgainstTheActiveSheetOrTheNamedOne) {
  // Both sheets get different text at row 3, column 1, so the returned text shows which sheet an
  // address resolved to.
  sheet_->At(3, 1).value = model::CellValue::Text(u"active A3");
  other_->At(3, 1).value = model::CellValue::Text(u"lists A3");
  // Resolves an address and reads the text at row 3, column 1 of the range, which is A3 for every
  // address used here.
  auto entry = [&](std::u16string address) {
    DispatchPtr range = App()->GetObject(Member::Range, {Variant::String(std::move(address))});
    return range->GetObject(Member::Item, {Variant::Int(3), Variant::Int(1)})->Get(Member::Text).ToString();
  };
  EXPECT_EQ(entry(u"$A$1:$A$5"), u"active A3");
  EXPECT_EQ(entry(u"Lists!$A$1:$A$5"), u"lists A3");
  // A quoted sheet name and relative references resolve to the same cells as the absolute form.
  EXPECT_EQ(entry(u"'Lists'!A1:A5"), u"lists A3");
  // An unknown sheet name and text that is no address both throw.
  EXPECT_THROW(App()->Get(Member::Range, {Variant::String(u"Nowhere!A1")}), ComError);
  EXPECT_THROW(App()->Get(Member::Range, {Variant::String(u"not an address")}), ComError);
}

TEST_F(ShapeTest, AnActiveXControlIsReachedThroughItsOleObject) {
  model::DrawingObject box;
  box.shapeType = shape_type::kOleControl;
  box.autoShapeType = model::kAutoShapeMixed;
  // The type name and value are read back by the innermost Object below.
  box.activeX = model::ActiveXControl{u"IMdcCheckBox", true};
  // Copies the shape fields of box, then replaces only the ActiveX control.
  model::DrawingObject button = box;
  button.activeX = model::ActiveXControl{u"ICommandButton", std::nullopt};
  Add(box);
  Add(button);

  // The control sits two Object steps below OLEFormat.
  DispatchPtr control = Shape(1)->GetObject(Member::OLEFormat)->GetObject(Member::Object)->GetObject(Member::Object);
  // ASSERT stops the test before a null control is used.
  ASSERT_TRUE(control);
  EXPECT_EQ(control->TypeName(), std::optional<std::u16string>(u"IMdcCheckBox"));
  Variant value = control->Get(Member::Value);
  EXPECT_EQ(value.Type(), VT_BOOL);
  EXPECT_TRUE(value.ToBool());
  DispatchPtr other = Shape(2)->GetObject(Member::OLEFormat)->GetObject(Member::Object)->GetObject(Member::Object);
  EXPECT_EQ(other->TypeName(), std::optional<std::u16string>(u"ICommandButton"));
  // A control without a value returns VT_EMPTY.
  EXPECT_EQ(other->Get(Member::Value).Type(), VT_EMPTY);
  // The OLE object itself is no control.
  EXPECT_EQ(Shape(1)->GetObject(Member::OLEFormat)->GetObject(Member::Object)->TypeName(), std::nullopt);
}

TEST_F(ShapeTest, WindowZoomKeepsEveryValuePut) {
  DispatchPtr window = App()->GetObject(Member::ActiveWindow);
  // The host's current zoom, set before any put.
  host_->windowZoom = 85;
  window->Put(Member::Zoom, Variant::Int(100));
  window->Put(Member::Zoom, Variant::Double(85));
  // Both puts are logged in order as doubles, whether an Int or a Double was passed.
  EXPECT_EQ(host_->windowZoomLog, (std::vector<double>{100, 85}));
  // Get returns the value of the last put.
  EXPECT_EQ(window->Get(Member::Zoom).ToDouble(), 85);
}

}  // namespace
}  // namespace vellicor::testing
