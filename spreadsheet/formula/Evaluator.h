// The stand-in host's formula evaluator (Application.Evaluate, Worksheet.Evaluate): evaluates
// a formula in A1 syntax over the workbook model, as if it stood in one cell of one sheet.
//
// Cells give their stored values; a formula cell gives the result cached with it (nothing is
// recalculated). Text that is no formula gives #VALUE!, unknown functions and names #NAME?;
// nothing throws. Time and memory are bounded by the limits below: a formula that would
// exceed them gives #VALUE!.
//
//   formula::Context at{&book, &sheet, 5, 3};   // as if in C5 of `sheet`
//   formula::Value v = formula::Evaluate(u"=AND($A$5>0, ISTEXT(B5))", at);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "spreadsheet/formula/Value.h"

namespace vellicor::model {
class Workbook;
class Sheet;
}

namespace vellicor::formula {

struct Limits {
  std::size_t maxLength = 8192;           // UTF-16 units of a formula, the host's own limit
  std::size_t maxDepth = 64;              // nesting of parentheses, function calls and signs
  std::uint64_t maxSteps = 20'000'000;    // stored cells read and text-matching steps
  std::size_t maxNameDepth = 16;          // defined names used inside defined names
};

struct Context {
  model::Workbook* workbook = nullptr;  // defined names and sheet-qualified references
  model::Sheet* sheet = nullptr;        // references without a sheet; sheet-level names
  // The cell the formula stands in (1-based): ROW() and COLUMN() without arguments, the
  // relative references of defined names, and the one cell a column or row range gives where
  // a single value is wanted.
  std::int32_t row = 1, column = 1;
  // The local date and time as an automation date (days since 1899-12-30) for TODAY and NOW;
  // empty: the system clock.
  std::function<double()> clock;
};

// A leading '=' is optional. The result is a single value, or a reference (A1, Sheet2!B2:C3,
// a defined name) for a formula that is one.
Value Evaluate(std::u16string_view formula, const Context& context, const Limits& limits = {});

// The system clock's local date and time as an automation date.
double SystemNow();

}  // namespace vellicor::formula
