// The stand-in host's conditional formats and formula evaluator as the add-in sees them through
// the object model, and the records an import makes of cells under them.
#include <gtest/gtest.h>

#include <functional>

#include "addin/host/Dispatch.h"
#include "support/Fixtures.h"

namespace vellicor::testing {
namespace {

namespace xl = vellicor::xl;
using host::Member;

HRESULT ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ComError& e) {
    return e.Error();
  }
  return hr::Ok;
}

// Rules are written straight into the active sheet's model, and each object-model helper below
// starts again from the application object, so every query reads the rules as they stand at that
// moment.
class StandInConditions : public ImportTest {
 protected:
  StandInConditions() {
    // A solid fill of colour 0x0000FF with index 3, used as the format of rules whose effect the
    // tests check.
    red.fillColor = model::ColorValue{0x0000FF, 3};
    red.pattern = xl::PatternSolid;
  }

  // Appends to the active sheet's list, so the order of AddRule calls is the priority order: the
  // first rule added is Item 1. The returned reference lets a caller set stopIfTrue or formula2,
  // and it stays valid only until the next AddRule, because push_back may reallocate the vector.
  model::ConditionalFormat& AddRule(std::u16string areas, std::int32_t type, std::u16string formula1,
                                    std::int32_t op = 0, model::DifferentialFormat format = {}) {
    model::ConditionalFormat rule;
    rule.appliesTo = *model::ParseAreas(areas);
    rule.type = type;
    rule.op = op;
    rule.formula1 = std::move(formula1);
    rule.format = std::move(format);
    Sheet().conditionalFormats.push_back(std::move(rule));
    return Sheet().conditionalFormats.back();
  }

  DispatchPtr App() { return host_->ApplicationObject(); }
  DispatchPtr Worksheet() { return App()->GetObject(Member::ActiveSheet); }
  DispatchPtr Range(std::u16string address) { return Worksheet()->GetObject(Member::Range, {Variant::String(std::move(address))}); }
  DispatchPtr Conditions(std::u16string address) { return Range(std::move(address))->GetObject(Member::FormatConditions); }

  // Searches the received records by address text and throws when none matches, so a cell the
  // import never sent fails the test instead of being read as an empty record.
  const CellRecord& RecordOf(std::u16string_view address) {
    for (const auto& r : received_.cells)
      if (FieldText(r.address) == address) return r;
    throw std::runtime_error("no record");
  }

  model::DifferentialFormat red;
};

TEST_F(StandInConditions, ConditionsOfACellInPriorityOrder) {
  // C7 lies in C2:C9, in B2:D9 and in C7 itself, but not in E1:E5, so three conditions apply to
  // it, in the order they were added.
  AddRule(u"C2:C9", xl::ConditionCellValue, u"=10", xl::OpGreater, red).stopIfTrue = true;
  AddRule(u"B2:D9,F2", xl::ConditionExpression, u"=$A2>0");
  AddRule(u"E1:E5", xl::ConditionIconSets, u"");
  model::ConditionalFormat& between = AddRule(u"C7", xl::ConditionCellValue, u"=1", xl::OpBetween);
  between.formula2 = u"=5";

  DispatchPtr c7 = Conditions(u"C7");
  ASSERT_EQ(c7->Get(Member::Count).ToInt32(), 3);
  DispatchPtr first = c7->GetObject(Member::Item, {Variant::Int(1)});
  EXPECT_EQ(first->Get(Member::Type).ToInt32(), xl::ConditionCellValue);
  EXPECT_EQ(first->Get(Member::Operator).ToInt32(), xl::OpGreater);
  EXPECT_EQ(first->Get(Member::Formula1).ToString(), u"=10");
  // Only a between rule has a second formula, so a greater-than rule refuses Formula2.
  EXPECT_EQ(ErrorOf([&] { first->Get(Member::Formula2); }), hr::XlAppDefined);
  EXPECT_TRUE(first->Get(Member::StopIfTrue).ToBool());
  EXPECT_EQ(first->GetObject(Member::AppliesTo)->Get(Member::Address).ToString(), u"$C$2:$C$9");

  DispatchPtr second = c7->GetObject(Member::Item, {Variant::Int(2)});
  EXPECT_EQ(ErrorOf([&] { second->Get(Member::Operator); }), hr::XlAppDefined);  // an expression has none
  DispatchPtr applies = second->GetObject(Member::AppliesTo);
  // A rule over two areas reports them joined by a comma in one address, and its Areas collection
  // counts 2.
  EXPECT_EQ(applies->Get(Member::Address, {Variant::Missing(), Variant::Missing(), Variant::Int(1)}).ToString(), u"$B$2:$D$9,$F$2");
  EXPECT_EQ(applies->GetObject(Member::Areas)->Get(Member::Count).ToInt32(), 2);
  EXPECT_FALSE(second->Get(Member::StopIfTrue).ToBool());

  EXPECT_EQ(c7->GetObject(Member::Item, {Variant::Int(3)})->Get(Member::Formula2).ToString(), u"=5");
  // An index past Count raises an error rather than returning null.
  EXPECT_EQ(ErrorOf([&] { c7->Get(Member::Item, {Variant::Int(4)}); }), hr::XlAppDefined);

  DispatchPtr e3 = Conditions(u"E3");
  ASSERT_EQ(e3->Get(Member::Count).ToInt32(), 1);
  EXPECT_EQ(e3->GetObject(Member::Item, {Variant::Int(1)})->Get(Member::Type).ToInt32(), xl::ConditionIconSets);
  // An icon-set rule has no formula to report.
  EXPECT_EQ(ErrorOf([&] { e3->GetObject(Member::Item, {Variant::Int(1)})->Get(Member::Formula1); }), hr::XlAppDefined);
  EXPECT_EQ(Conditions(u"A1")->Get(Member::Count).ToInt32(), 0);
  // A1:F2 meets C2:C9 at C2, B2:D9,F2 at B2 and F2, and E1:E5 at E1 and E2, giving three; the C7
  // rule lies outside the block.
  EXPECT_EQ(Conditions(u"A1:F2")->Get(Member::Count).ToInt32(), 3);  // every condition the block meets
}

// Attributes a rule defines come back with their values; the rest come back as Null. A value set
// to false, such as italic here, is not Null.
TEST_F(StandInConditions, WhatARuleLeavesUndefinedIsNull) {
  model::DifferentialFormat f = red;
  f.fontColor = model::ColorValue{0x00FF00, 4};
  f.italic = false;
  *f.Side(xl::ConditionEdgeTop) = model::BorderLine{xl::LineContinuous, xl::WeightThin, 0xFF0000, 5};
  AddRule(u"A1", xl::ConditionExpression, u"=TRUE", 0, f);
  AddRule(u"A1", xl::ConditionExpression, u"=TRUE", 0, model::DifferentialFormat{});
  DispatchPtr rich = Conditions(u"A1")->GetObject(Member::Item, {Variant::Int(1)});
  DispatchPtr bare = Conditions(u"A1")->GetObject(Member::Item, {Variant::Int(2)});

  DispatchPtr interior = rich->GetObject(Member::Interior);
  EXPECT_EQ(interior->Get(Member::Color).ToDouble(), 0x0000FF);
  EXPECT_EQ(interior->Get(Member::ColorIndex).ToInt32(), 3);
  EXPECT_EQ(interior->Get(Member::Pattern).ToInt32(), xl::PatternSolid);
  EXPECT_TRUE(interior->Get(Member::PatternColorIndex).IsNull());
  DispatchPtr font = rich->GetObject(Member::Font);
  EXPECT_EQ(font->Get(Member::Color).ToDouble(), 0x00FF00);
  EXPECT_FALSE(font->Get(Member::Italic).ToBool());
  EXPECT_FALSE(font->Get(Member::Italic).IsNull());
  EXPECT_TRUE(font->Get(Member::Bold).IsNull());
  EXPECT_TRUE(font->Get(Member::Underline).IsNull());
  DispatchPtr borders = rich->GetObject(Member::Borders);
  // Conditional borders are indexed by the condition edge constants; asking with the ordinary
  // EdgeTop constant raises an error.
  DispatchPtr top = borders->GetObject(Member::Item, {Variant::Int(xl::ConditionEdgeTop)});
  EXPECT_EQ(top->Get(Member::LineStyle).ToInt32(), xl::LineContinuous);
  EXPECT_EQ(top->Get(Member::Weight).ToInt32(), xl::WeightThin);
  EXPECT_EQ(top->Get(Member::Color).ToDouble(), 0xFF0000);
  EXPECT_TRUE(borders->GetObject(Member::Item, {Variant::Int(xl::ConditionEdgeLeft)})->Get(Member::LineStyle).IsNull());
  EXPECT_EQ(ErrorOf([&] { borders->Get(Member::Item, {Variant::Int(xl::EdgeTop)}); }), hr::XlAppDefined);

  for (Member m : {Member::Color, Member::ColorIndex, Member::Pattern, Member::PatternColorIndex})
    EXPECT_TRUE(bare->GetObject(Member::Interior)->Get(m).IsNull());
  for (Member m : {Member::Bold, Member::Italic, Member::Underline, Member::Strikethrough, Member::Color})
    EXPECT_TRUE(bare->GetObject(Member::Font)->Get(m).IsNull());
}

TEST_F(StandInConditions, EvaluateFromTheActiveCell) {
  // C7 holds 12 and A1 holds "x". The name Here refers to A1 without dollar signs, so it moves
  // with the active cell.
  SetNumber(7, 3, 12);
  SetText(1, 1, u"x");
  book_->names.push_back({u"Here", -1, u"Sheet1!A1"});  // relative: the cell the formula stands in
  host_->clock = [] { return 45000.25; };
  DispatchPtr app = App();
  auto evaluate = [&](Dispatch& on, std::u16string text) { return on.Call(Member::Evaluate, {Variant::String(std::move(text))}); };

  // Application-level Evaluate accepts a formula without a leading "=" and returns a real boolean.
  Variant test = evaluate(*app, u"$C$7>10");
  EXPECT_EQ(test.Type(), VT_BOOL);
  EXPECT_TRUE(test.ToBool());

  Range(u"C5")->Call(Member::Activate);
  DispatchPtr sheet = Worksheet();
  // With C5 active, ROW() is 5 and COLUMN() is 3, giving 5*100+3 = 503.
  EXPECT_EQ(evaluate(*sheet, u"=ROW()*100+COLUMN()").ToDouble(), 503);
  EXPECT_EQ(evaluate(*sheet, u"=ISBLANK(Here)").ToBool(), true);  // C5
  Range(u"C7")->Call(Member::Activate);
  // With C7 active, Here points at C7, which holds 12, so the result is 24.
  EXPECT_EQ(evaluate(*sheet, u"=Here*2").ToDouble(), 24);
  EXPECT_EQ(evaluate(*sheet, u"=TODAY()").ToDouble(), 45000);

  Variant ref = evaluate(*sheet, u"=A1");
  ASSERT_EQ(ref.Type(), VT_DISPATCH);  // a reference comes back as a Range
  EXPECT_EQ(ref.ToObject()->Get(Member::Address).ToString(), u"$A$1");
  // A formula error comes back as a VT_ERROR value rather than as a thrown exception.
  Variant error = evaluate(*app, u"=1/0");
  EXPECT_EQ(error.Type(), VT_ERROR);
  EXPECT_EQ(error.RawError(), MakeHresult(0x800A07D7u));
  EXPECT_EQ(evaluate(*app, u"=NOSUCH(1)").RawError(), MakeHresult(0x800A07EDu));  // #NAME?

  // An installed evaluator replaces the built-in one for every call and ignores both of its
  // arguments here.
  host_->evaluator = [](std::u16string_view, model::Sheet*) { return Variant::Int(7); };
  EXPECT_EQ(evaluate(*app, u"=1").ToInt32(), 7);  // a test's own answer still wins
}

// The whole import over the stand-in: satisfied conditions write their format over the cell's,
// unsatisfied ones leave the cell as it is, undefined attributes keep the cell's own.
TEST_F(StandInConditions, ImportWritesSatisfiedFormatsOnly) {
  // Column C's own style: a solid green fill with index 4, bold, font colour 0x123456 and a thick
  // top side. The rules' results are checked against these.
  model::CellStyle own;
  own.fill = {xl::PatternSolid, 0x00FF00, 4, 0, xl::Automatic};
  own.font.bold = true;
  own.font.color = 0x123456;
  own.borders.At(xl::EdgeTop) = {xl::LineContinuous, xl::WeightThick, 0x00FF00, 4};
  std::uint32_t style = book_->AddStyle(own);
  // Column A is 1 in odd rows and -1 in even rows; column C holds its row number.
  for (int row = 2; row <= 9; ++row) {
    SetNumber(row, 1, row % 2 ? 1 : -1);  // A: positive in odd rows
    SetNumber(row, 3, row);               // C: the row number
    Sheet().At(row, 3).style = style;
  }
  model::DifferentialFormat lines;
  *lines.Side(xl::ConditionEdgeBottom) = model::BorderLine{xl::LineDash, xl::WeightThin, 0x0000FF, 3};
  lines.fontColor = model::ColorValue{0xFF0000, 5};
  // Satisfied in C7, C8 and C9 only, where the value is greater than 6.
  AddRule(u"C2:C9", xl::ConditionCellValue, u"=6", xl::OpGreater, red);
  // The row in $A2 is relative, so at row r the rule reads A r. It holds in rows 3, 5, 7 and 9
  // across B to D.
  AddRule(u"B2:D9", xl::ConditionExpression, u"=$A2>0", 0, lines);
  Connect();
  ASSERT_EQ(Import(), 0);

  const CellRecord& c8 = RecordOf(u"$C$8");  // 8 > 6 only
  EXPECT_EQ(c8.fillColor, 0x0000FF);
  EXPECT_EQ(c8.fillColorIndex, 3);
  EXPECT_EQ(c8.fontColor, 0x123456);
  // fromCondition marks a side drawn by a satisfied rule; C8 meets no rule that defines borders.
  EXPECT_EQ(c8.edgeBottom.fromCondition, 0);

  const CellRecord& c7 = RecordOf(u"$C$7");  // 7 > 6, and A7 positive
  EXPECT_EQ(c7.fillColor, 0x0000FF);
  EXPECT_EQ(c7.fontColor, 0xFF0000);          // the expression's colour
  EXPECT_EQ(c7.bold, 1);                      // the cell's own: the rule leaves it undefined
  EXPECT_EQ(c7.edgeBottom.lineStyle, xl::LineDash);
  EXPECT_EQ(c7.edgeBottom.fromCondition, 1);
  EXPECT_EQ(c7.edgeTop.weight, xl::WeightThick);  // the cell's own side
  EXPECT_EQ(c7.edgeTop.fromCondition, 0);

  const CellRecord& c4 = RecordOf(u"$C$4");  // neither
  EXPECT_EQ(c4.fillColor, 0x00FF00);
  EXPECT_EQ(c4.fillColorIndex, 4);
  EXPECT_EQ(c4.fontColor, 0x123456);
  EXPECT_EQ(c4.edgeBottom.lineStyle, xl::None);

  const CellRecord& b5 = RecordOf(u"$B$5");  // the expression, moved to row 5
  EXPECT_EQ(b5.fontColor, 0xFF0000);
  EXPECT_EQ(b5.edgeBottom.fromCondition, 1);
  // Row 4 fails the expression, and B4 has no style of its own, so its font colour stays 0.
  EXPECT_EQ(RecordOf(u"$B$4").fontColor, 0);
}

}  // namespace
}  // namespace vellicor::testing
