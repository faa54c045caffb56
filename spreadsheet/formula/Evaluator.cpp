/*
 * Evaluates one formula string against a sheet. Evaluate checks the length, builds an Engine and
 * turns parse failures, step or nesting exhaustion and allocation failures into #VALUE!. Run
 * parses once and walks the tree recursively through Eval, which dispatches on node type to the
 * reference, name, unary, binary and call handlers. References stay as sheet-plus-rectangle values
 * until Deref reduces them to a single cell. A defined name is parsed afresh at each use and
 * evaluated with sheet_ and the row and column shifts temporarily replaced, then restored by a
 * guard object even when an exception escapes.
 */
#include "spreadsheet/formula/Evaluator.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <new>
#include <stdexcept>

#include "base/text/Utf16.h"
#include "spreadsheet/formula/Engine.h"
#include "spreadsheet/model/Workbook.h"
#include "spreadsheet/numfmt/Calendar.h"

namespace vellicor::formula {

namespace {

constexpr double k1904Offset = 1462;  // days from 1899-12-30 to 1904-01-01
constexpr std::size_t kMaxAreas = 1024;  // areas of one reference (unions)
// Nesting of evaluation: the tree's own depth is bounded by the parser, but names nest trees.
constexpr std::size_t kMaxEvalDepth = 600;

// Moves a relative coordinate, wrapping round the sheet's edge as the host does for names.
std::int32_t Shift(std::int32_t v, std::int32_t by, std::int32_t size) {
  // Works on a zero-based coordinate so the remainder wraps; C++ % keeps the dividend's sign,
  // hence the correction. With v=3, by=-5, size=10: (3-1-5)%10 is -3, plus 10 is 7, giving 8.
  std::int64_t r = (static_cast<std::int64_t>(v) - 1 + by) % size;
  if (r < 0) r += size;
  return static_cast<std::int32_t>(r + 1);
}

// Smallest rectangle covering both; the range operator folds every area of both sides through it.
model::Rect Bounding(const model::Rect& a, const model::Rect& b) {
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

bool IsFinite(double v) { return std::isfinite(v); }

}  // namespace

double SystemNow() {
  std::time_t t = std::time(nullptr);
  const std::tm* local = std::localtime(&t);  // the host runs one thread
  // When localtime fails, the serial is built from the raw second count instead, without the
  // local-time conversion.
  if (!local) return 25569 + static_cast<double>(t) / 86400;
  // The date part is taken in the 1900 system (false); Now moves it to 1904 afterwards when
  // needed. Time of day is added as a fraction, so 18:00:00 adds 0.75.
  long long days = numfmt::SerialOfDate(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, false);
  return static_cast<double>(days) + (local->tm_hour * 3600 + local->tm_min * 60 + local->tm_sec) / 86400.0;
}

Value Evaluate(std::u16string_view formula, const Context& context, const Limits& limits) {
  // Checked before parsing, counted in UTF-16 units.
  if (formula.size() > limits.maxLength) return Value::Error(xl::ErrValue);
  // Only these exception types become #VALUE!; any other kind leaves Evaluate.
  try {
    return Engine(context, limits).Run(formula);
  } catch (const SyntaxError&) {
    return Value::Error(xl::ErrValue);
  } catch (const OutOfSteps&) {
    return Value::Error(xl::ErrValue);
  } catch (const std::bad_alloc&) {
    return Value::Error(xl::ErrValue);
  } catch (const std::length_error&) {
    return Value::Error(xl::ErrValue);
  }
}

// ---- Engine ----------------------------------------------------------------------------------

Value Engine::Run(std::u16string_view formula) {
  // The tree lives on this frame and every Node reference passed down borrows from it.
  Tree tree = Parse(formula, limits_.maxDepth);
  return Eval(tree, tree.root);
}

bool Engine::Date1904() const { return context_.workbook && context_.workbook->date1904; }

double Engine::Now() const {
  double now = context_.clock ? context_.clock() : SystemNow();
  // With the workbook in the 1904 system, serial 45000 becomes 43538.
  return Date1904() ? now - k1904Offset : now;
}

Value Engine::CellValueOf(const model::Cell& cell) {
  const model::CellValue& v = cell.value;
  switch (v.kind) {
    case model::ValueKind::Empty: return Value{};
    case model::ValueKind::Number: return Value::Number(v.number);
    case model::ValueKind::Text: return Value::Text(v.text);
    // Booleans are stored as numbers; any nonzero value is TRUE, and an error keeps its code in
    // the number field.
    case model::ValueKind::Boolean: return Value::Boolean(v.number != 0);
    case model::ValueKind::Error: return Value::Error(static_cast<std::int32_t>(v.number));
  }
  return Value{};
}

Value Engine::Deref(const Value& v) {
  if (v.kind != Kind::Reference) return v;
  // A union of several areas cannot reduce to one value.
  if (v.areas.size() != 1) return Value::Error(xl::ErrValue);
  const model::Rect& r = v.areas.front();
  std::int32_t row, col;
  if (r.Count() == 1) {
    row = r.top;
    col = r.left;
  } else if (r.left == r.right && r.top <= Row() && Row() <= r.bottom) {
    row = Row();
    col = r.left;
  } else if (r.top == r.bottom && r.left <= Column() && Column() <= r.right) {
    row = r.top;
    col = Column();
  } else {
    return Value::Error(xl::ErrValue);
  }
  // Each single-cell read counts one step toward limits_.maxSteps.
  Step();
  const model::Cell* cell = v.sheet->Find(row, col);
  // A cell that is not stored reads as empty, not zero; callers convert as they need.
  return cell ? CellValueOf(*cell) : Value{};
}

Value Engine::Eval(const Tree& tree, std::uint32_t index) {
  // Checked before entering; reaching the limit throws OutOfSteps, which ends the whole evaluation
  // as #VALUE!.
  if (evalDepth_ >= kMaxEvalDepth) throw OutOfSteps{};
  // The guard undoes the increment on every exit, exceptions included, so evalDepth_ matches the
  // live recursion.
  struct Nest {
    std::size_t& depth;
    explicit Nest(std::size_t& d) : depth(d) { ++depth; }
    ~Nest() { --depth; }
  } nest(evalDepth_);
  const Node& n = tree.nodes[index];
  switch (n.type) {
    case Node::Type::Constant:
      switch (n.kind) {
        case Kind::Number: return Value::Number(n.number);
        case Kind::Boolean: return Value::Boolean(n.number != 0);
        case Kind::Text: return Value::Text(n.text);
        // Any other kind is taken as an error constant carrying its code in n.error.
        default: return Value::Error(n.error);
      }
    case Node::Type::Missing: return Value{};
    case Node::Type::Reference: return EvalReference(n);
    case Node::Type::Name: return EvalName(n);
    case Node::Type::Unary: return EvalUnary(tree, n);
    case Node::Type::Binary: return EvalBinary(tree, n);
    case Node::Type::Call: return EvalCall(tree, n);
  }
  return Value::Error(xl::ErrValue);
}

model::Sheet* Engine::SheetNamed(const Node& n) {
  // An unknown sheet name gives null, which the callers turn into #REF!.
  if (!n.hasSheet) return sheet_;
  return context_.workbook ? context_.workbook->FindWorksheet(n.sheet) : nullptr;
}

Value Engine::EvalReference(const Node& n) {
  model::Sheet* sheet = SheetNamed(n);
  if (!sheet) return Value::Error(xl::ErrRef);
  const RefToken& t = n.ref;
  // Only relative parts move, and only inside a name; a zero shift skips Shift entirely.
  auto row = [&](std::int32_t v, bool fixed) { return fixed || !rowShift_ ? v : Shift(v, rowShift_, model::kMaxRows); };
  auto col = [&](std::int32_t v, bool fixed) {
    return fixed || !columnShift_ ? v : Shift(v, columnShift_, model::kMaxColumns);
  };
  model::Rect r;
  switch (t.span) {
    case RefToken::Span::Cells:
      r = {row(t.top, t.topAbs), col(t.left, t.leftAbs), row(t.bottom, t.bottomAbs), col(t.right, t.rightAbs)};
      break;
    case RefToken::Span::Columns:
      r = {1, col(t.left, t.leftAbs), model::kMaxRows, col(t.right, t.rightAbs)};
      break;
    case RefToken::Span::Rows:
      r = {row(t.top, t.topAbs), 1, row(t.bottom, t.bottomAbs), model::kMaxColumns};
      break;
  }
  // Both a written order such as B5:A1 and wrapping can leave corners reversed; swapping restores
  // top<=bottom and left<=right.
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (r.left > r.right) std::swap(r.left, r.right);
  return Value::Reference(sheet, {r});
}

// A defined name: its formula evaluated where it is used, its relative references counted from
// the formula's cell (a name stores them as seen from A1).
Value Engine::EvalName(const Node& n) {
  model::Workbook* wb = context_.workbook;
  if (!wb) return Value::Error(xl::ErrName);
  model::Sheet* scope = SheetNamed(n);
  if (n.hasSheet && !scope) return Value::Error(xl::ErrRef);
  auto scopeIndex = scope ? wb->IndexOf(*scope) : std::nullopt;
  const model::DefinedName* found = nullptr;
  // A sheet-level name of the scope sheet wins and ends the search; otherwise the first
  // workbook-level name with matching text, ignoring case, is kept.
  for (const auto& dn : wb->names) {
    if (!text::EqualsIgnoreCase(dn.name, n.text)) continue;
    if (dn.sheetIndex >= 0 && scopeIndex && static_cast<std::size_t>(dn.sheetIndex) == *scopeIndex) { found = &dn; break; }
    if (dn.sheetIndex < 0 && !found) found = &dn;
  }
  if (!found) return Value::Error(xl::ErrName);
  if (nameDepth_ >= limits_.maxNameDepth) return Value::Error(xl::ErrName);  // a name that uses itself

  Tree tree;
  try {
    // Parsed again at every use; a stored formula that does not parse reads as #NAME?, not
    // #VALUE!.
    tree = Parse(found->refersTo, limits_.maxDepth);
  } catch (const SyntaxError&) {
    return Value::Error(xl::ErrName);
  }
  model::Sheet* savedSheet = sheet_;
  std::int32_t savedRow = rowShift_, savedColumn = columnShift_;
  // An out-of-range sheet index leaves sheet_ as it is.
  if (found->sheetIndex >= 0 && static_cast<std::size_t>(found->sheetIndex) < wb->SheetCount())
    sheet_ = &wb->SheetAt(static_cast<std::size_t>(found->sheetIndex));
  // Relative references are stored as seen from A1, so the shift is the formula cell's offset from
  // A1: used in C5, a name's relative B2 becomes D6.
  rowShift_ = Row() - 1;
  columnShift_ = Column() - 1;
  ++nameDepth_;
  // Restores both shifts, the sheet and the depth on every exit, throws included, so a name's
  // shifts never reach the caller's own references.
  struct Restore {
    Engine& e; model::Sheet* sheet; std::int32_t row, column;
    ~Restore() { e.sheet_ = sheet; e.rowShift_ = row; e.columnShift_ = column; --e.nameDepth_; }
  } restore{*this, savedSheet, savedRow, savedColumn};
  return Eval(tree, tree.root);
}

Value Engine::EvalUnary(const Tree& tree, const Node& n) {
  // Dereferenced first, so a range operand reduces to one cell before the sign applies: -A1:A3 in
  // row 2 negates A2.
  Value v = Deref(Eval(tree, tree.args[n.firstArg]));
  if (n.op == Op::Plus) return v;  // unary plus changes nothing, not even text
  v = ToNumber(v);
  if (v.IsError()) return v;
  // Only negation and percent remain here: 50% gives 0.5.
  return Value::Number(n.op == Op::Negate ? -v.number : v.number / 100);
}

Value Engine::ReferenceOperator(Op op, const Value& a, const Value& b) {
  if (a.IsError()) return a;
  if (b.IsError()) return b;
  // References on different sheets cannot be combined.
  if (!a.IsReference() || !b.IsReference() || a.sheet != b.sheet) return Value::Error(xl::ErrValue);
  std::vector<model::Rect> areas;
  switch (op) {
    case Op::Range: {
      // The box covers every area of both sides: A1:B2 ranged with D4 gives A1:D4.
      model::Rect box = a.areas.front();
      for (const auto& r : a.areas) box = Bounding(box, r);
      for (const auto& r : b.areas) box = Bounding(box, r);
      areas.push_back(box);
      break;
    }
    case Op::Intersect:
      // Each pair of areas contributes its overlap, so the area count can multiply; A1:C3
      // intersected with B2:D4 gives B2:C3, and no overlap at all gives #NULL!.
      for (const auto& x : a.areas)
        for (const auto& y : b.areas)
          if (x.Intersects(y))
            areas.push_back({std::max(x.top, y.top), std::max(x.left, y.left), std::min(x.bottom, y.bottom),
                             std::min(x.right, y.right)});
      if (areas.empty()) return Value::Error(xl::ErrNull);
      break;
    default:  // union
      areas = a.areas;
      areas.insert(areas.end(), b.areas.begin(), b.areas.end());
      break;
  }
  // Intersecting a union of 40 areas with another of 40 can give 1600 areas, which exceeds
  // kMaxAreas and becomes #VALUE!.
  if (areas.size() > kMaxAreas) return Value::Error(xl::ErrValue);
  return Value::Reference(a.sheet, std::move(areas));
}

Value Engine::EvalBinary(const Tree& tree, const Node& n) {
  Value a = Eval(tree, tree.args[n.firstArg]);
  Value b = Eval(tree, tree.args[n.firstArg + 1]);
  // Reference operators take the raw operands; every other operator works on dereferenced scalars.
  if (n.op == Op::Range || n.op == Op::Intersect || n.op == Op::Union) return ReferenceOperator(n.op, a, b);
  a = Deref(a);
  b = Deref(b);
  // An error on the left wins over one on the right.
  if (a.IsError()) return a;
  if (b.IsError()) return b;
  switch (n.op) {
    case Op::Equal: return Value::Boolean(Compare(a, b) == 0);
    case Op::NotEqual: return Value::Boolean(Compare(a, b) != 0);
    case Op::Less: return Value::Boolean(Compare(a, b) < 0);
    case Op::LessEqual: return Value::Boolean(Compare(a, b) <= 0);
    case Op::Greater: return Value::Boolean(Compare(a, b) > 0);
    case Op::GreaterEqual: return Value::Boolean(Compare(a, b) >= 0);
    case Op::Concat: {
      Value x = ToText(a), y = ToText(b);
      if (x.IsError()) return x;
      if (y.IsError()) return y;
      // Checked before the strings are joined, so an oversized result is never built.
      if (x.text.size() + y.text.size() > kMaxTextLength) return Value::Error(xl::ErrValue);
      return Value::Text(x.text + y.text);
    }
    default: break;
  }
  Value x = ToNumber(a), y = ToNumber(b);
  if (x.IsError()) return x;
  if (y.IsError()) return y;
  double r = 0;
  switch (n.op) {
    case Op::Add: r = x.number + y.number; break;
    case Op::Subtract: r = x.number - y.number; break;
    case Op::Multiply: r = x.number * y.number; break;
    case Op::Divide:
      if (y.number == 0) return Value::Error(xl::ErrDiv0);
      r = x.number / y.number;
      break;
    case Op::Power:
      // 0^0 gives #NUM! and zero to a negative power #DIV/0!, both decided before pow is called.
      if (x.number == 0 && y.number == 0) return Value::Error(xl::ErrNum);
      if (x.number == 0 && y.number < 0) return Value::Error(xl::ErrDiv0);
      r = std::pow(x.number, y.number);
      break;
    default: return Value::Error(xl::ErrValue);
  }
  // Overflow or NaN from any arithmetic, such as 1E308*10, becomes #NUM!.
  if (!IsFinite(r)) return Value::Error(xl::ErrNum);
  return Value::Number(r);
}

Value Engine::EvalCall(const Tree& tree, const Node& n) {
  const FunctionInfo* f = FindFunction(n.text);
  if (!f) return Value::Error(xl::ErrName);
  // The count is checked against the table before any argument is evaluated; arguments are then
  // evaluated only when the function asks through Args.
  if (n.argCount < f->minArgs || n.argCount > f->maxArgs) return Value::Error(xl::ErrValue);
  Args args(*this, tree, tree.ArgsOf(n));
  return f->call(args);
}

}  // namespace vellicor::formula
