/*
 * Checks what the drawing pass sends for form controls and ActiveX controls. Control builds a type
 * 8 object whose ControlFormat holds the control's state and whose frame holds a caption; ActiveX
 * nests the control as OLEFormat.Object.Object on a type 12 object and decides by its type name.
 * Each test runs the shared pass and reads the records the collecting window received.
 */
#include <gtest/gtest.h>

#include "tests/drawing/ShapePassFixture.h"

namespace vellicor::testing {
namespace {

using M = host::Member;

FakePtr Control(std::int32_t kind, FakePtr format) {
  auto shape = MakeShape({.type = 8, .autoType = -2});
  shape->Set(M::FormControlType, kind).Set(M::ControlFormat, std::move(format));
  shape->Set(M::TextFrame, TextFrame(u"Caption"));
  return shape;
}

class FormControls : public ShapePassTest {};

TEST_F(FormControls, ValuesLimitsAndKinds) {
  struct Case {
    std::int32_t kind;
    std::int32_t sentType, value, max, min;
    bool caption;
  };
  // The format object is alike for every kind, so the table shows what the kind alone decides: a
  // value only for kinds 1, 7 and 8, limits only for the scroll bar, kind 6 sent as 13, a caption
  // only for kinds 1, 7, 0 and 5.
  const Case cases[] = {
      {1, 1, -4146, 0, 0, true},  // check box, off
      {7, 7, -4146, 0, 0, true},  // option button
      {8, 8, -4146, 90, 10, false},  // scroll bar: position and limits
      {6, 13, 0, 0, 0, false},    // list box
      {9, 9, 0, 0, 0, false},     // spinner: no value
      {0, 0, 0, 0, 0, true},      // button
      {5, 5, 0, 0, 0, true},      // label
  };
  for (const Case& c : cases) {
    auto format = Fake();
    format->Set(M::Value, -4146).Set(M::Max, 90).Set(M::Min, 10).Set(M::ListIndex, 0);
    // Cleared each round so Sent()[0] is this case's record.
    companion_.records.clear();
    Run({Control(c.kind, format)});
    ASSERT_EQ(Sent().size(), 1u) << c.kind;
    const ShapeRecord& r = Sent()[0];
    EXPECT_EQ(r.controlType, c.sentType) << c.kind;
    EXPECT_EQ(r.controlValue, c.value) << c.kind;
    EXPECT_EQ(r.controlMax, c.max) << c.kind;
    EXPECT_EQ(r.controlMin, c.min) << c.kind;
    EXPECT_EQ(Field(r.text), c.caption ? u"Caption" : u"") << c.kind;
    // The caption's font, never the frame's alignment or orientation.
    EXPECT_EQ(r.horzAlign, 0) << c.kind;
    EXPECT_EQ(Field(r.fontName), c.caption ? u"Arial" : u"") << c.kind;
  }
}

TEST_F(FormControls, DropDownSendsTheSelectedEntry) {
  std::vector<std::u16string> addresses;
  auto entry = Fake();
  entry->Set(M::Text, u"Third");
  auto range = Fake();
  // The pass asks the fill range for row ListIndex, column 1.
  range->On(M::Item, [entry](std::span<const Variant> a) {
    EXPECT_EQ(a[0].ToInt32(), 3);
    EXPECT_EQ(a[1].ToInt32(), 1);
    return Variant::Object(entry);
  });
  app_->On(M::Range, [&](std::span<const Variant> a) {
    addresses.push_back(a[0].ToString());
    return Variant::Object(range);
  });
  auto selected = Fake();
  // Only one Range call happens and it is this control's, since its entry's text comes back: the
  // sheet part before the ! is dropped from the address, and the control with ListIndex 0 asks for
  // no range.
  selected->Set(M::ListIndex, 3).Set(M::ListFillRange, u"popdowns!$A$1:$A$5");
  auto none = Fake();
  none->Set(M::ListIndex, 0).Set(M::ListFillRange, u"$A$1:$A$5");
  auto broken = Fake();
  broken->Set(M::ListIndex, 2).Fail(M::ListFillRange, hr::Fail);
  auto first = Control(2, selected), second = Control(2, none), third = Control(2, broken);
  // Different places, since objects of equal place and size are left out as repeats.
  second->Set(M::Left, 300.0);
  third->Set(M::Left, 400.0);
  Run({first, second, third});
  ASSERT_EQ(Sent().size(), 3u);
  EXPECT_EQ(Field(Sent()[0].text), u"Third");
  EXPECT_EQ(Sent()[0].controlType, 2);
  EXPECT_EQ(Field(Sent()[1].text), u"");
  EXPECT_EQ(Field(Sent()[2].text), u"");  // cannot be resolved: no text, no report
  EXPECT_EQ(addresses, (std::vector<std::u16string>{u"$A$1:$A$5"}));
  EXPECT_TRUE(sim_.ui.messages.empty());
}

// OLEFormat.Object.Object is the control; only the forms check box is imported.
FakePtr ActiveX(std::optional<std::u16string> typeName, Variant value) {
  auto control = Fake();
  control->typeName = std::move(typeName);
  control->Set(M::Value, std::move(value));
  auto object = Fake();
  object->Set(M::Object, control);
  auto ole = Fake();
  ole->Set(M::Object, object);
  // The pass reaches the control through two Object gets and reads its TypeName and Value.
  auto shape = MakeShape({.type = 12, .autoType = -2});
  shape->Set(M::OLEFormat, ole);
  return shape;
}

TEST_F(FormControls, ActiveXCheckBoxOnly) {
  auto ticked = ActiveX(u"IMdcCheckBox", Variant::Bool(true));
  auto clear = ActiveX(u"IMdcCheckBox", Variant::Bool(false));
  clear->Set(M::Left, 200.0);
  auto nullValue = ActiveX(u"IMdcCheckBox", Variant::Null());
  nullValue->Set(M::Left, 300.0);
  auto option = ActiveX(u"IMdcOptionButton", Variant::Bool(true));
  option->Set(M::Left, 400.0);
  auto untyped = ActiveX(std::nullopt, Variant::Bool(true));
  untyped->Set(M::Left, 500.0);
  auto unreadable = ActiveX(u"IMdcCheckBox", Variant::Bool(true));
  // A failing OLEFormat drops the object without a message, like the option button and the control
  // with no type name.
  unreadable->Set(M::Left, 600.0).Fail(M::OLEFormat, hr::Fail);
  Run({ticked, clear, nullValue, option, untyped, unreadable});
  ASSERT_EQ(Sent().size(), 3u);
  EXPECT_EQ(Sent()[0].controlType, 1);
  EXPECT_EQ(Sent()[0].controlValue, 1);
  EXPECT_EQ(Sent()[1].controlValue, 0);
  // A null Value is sent as 0, like false, and true as 1.
  EXPECT_EQ(Sent()[2].controlValue, 0);
  EXPECT_EQ(Sent()[0].lineWeight, 1.5);  // the common part runs
  // The ActiveX path reads no text frame at all.
  EXPECT_EQ(ticked->CallCount(M::TextFrame), 0u);
  EXPECT_TRUE(sim_.ui.messages.empty());
}

}  // namespace
}  // namespace vellicor::testing
