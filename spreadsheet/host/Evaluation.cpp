/*
 * Runs the formula evaluator with the sheet's active cell as its position and the host's clock,
 * then converts the result to a Variant.
 */
#include "spreadsheet/host/Evaluation.h"

#include "spreadsheet/formula/Evaluator.h"

namespace vellicor::standin {

Variant EvaluateFormula(const AppPtr& app, model::Workbook* wb, model::Sheet* sheet, std::u16string_view text) {
  formula::Context context;
  context.workbook = wb;
  context.sheet = sheet;
  if (sheet) {
    context.row = sheet->GetSelection().activeRow;
    context.column = sheet->GetSelection().activeColumn;
  }
  context.clock = app->clock;
  formula::Value v = formula::Evaluate(text, context);
  switch (v.kind) {
    case formula::Kind::Empty: return Variant::Empty();
    case formula::Kind::Number: return Variant::Double(v.number);
    case formula::Kind::Text: return Variant::String(std::move(v.text));
    case formula::Kind::Boolean: return Variant::Bool(v.number != 0);
    // The evaluator's error code fills the low bits of 0x800A0000, so the variant carries an
    // HRESULT-style error value.
    case formula::Kind::Error: return Variant::Error(MakeHresult(0x800A0000u | static_cast<std::uint32_t>(v.error)));
    case formula::Kind::Reference:
      // The range is built on v.sheet, which may differ from the sheet the formula was evaluated
      // on.
      return Variant::Object(std::make_shared<RangeObject>(app, wb, v.sheet, std::move(v.areas)));
  }
  return Variant::Empty();
}

}  // namespace vellicor::standin
