// The evaluator's working state for one evaluation, shared by the operators and the functions.
#pragma once

#include <cstdint>
#include <vector>

#include "spreadsheet/formula/Evaluator.h"
#include "spreadsheet/formula/Parser.h"
#include "spreadsheet/model/Sheet.h"

namespace vellicor::formula {

// Thrown when an evaluation runs out of its step budget or nests too deeply; it ends as #VALUE!.
struct OutOfSteps {};

class Engine {
 public:
  Engine(const Context& context, const Limits& limits) : context_(context), limits_(limits), sheet_(context.sheet) {}

  Value Run(std::u16string_view formula);
  Value Eval(const Tree& tree, std::uint32_t node);

  // A single value: a reference gives its one cell, or the cell of a column (row) range in the
  // formula's row (column); anything else is #VALUE!.
  Value Deref(const Value& v);

  // Calls f(value) for every stored cell of a reference's areas (empty cells are not stored).
  template <typename F> void ForEachStored(const Value& ref, F&& f) {
    for (const model::Rect& area : ref.areas)
      ref.sheet->ForEachCellIn(area, [&](std::int32_t, std::int32_t, const model::Cell& cell) {
        Step();
        f(CellValueOf(cell));
      });
  }

  void Step(std::uint64_t n = 1) {
    steps_ += n;
    if (steps_ > limits_.maxSteps) throw OutOfSteps{};
  }

  std::int32_t Row() const { return context_.row; }
  std::int32_t Column() const { return context_.column; }
  bool Date1904() const;
  double Now() const;  // serial of the workbook's date system

  static Value CellValueOf(const model::Cell& cell);

 private:
  Value EvalReference(const Node& n);
  Value EvalName(const Node& n);
  Value EvalUnary(const Tree& tree, const Node& n);
  Value EvalBinary(const Tree& tree, const Node& n);
  Value EvalCall(const Tree& tree, const Node& n);
  Value ReferenceOperator(Op op, const Value& a, const Value& b);
  model::Sheet* SheetNamed(const Node& n);

  const Context& context_;
  const Limits& limits_;
  model::Sheet* sheet_;  // for references without a sheet; a sheet-level name's own sheet inside it
  std::int32_t rowShift_ = 0, columnShift_ = 0;  // of relative references inside defined names
  std::size_t nameDepth_ = 0;
  std::size_t evalDepth_ = 0;
  std::uint64_t steps_ = 0;
};

// The arguments of a function call, evaluated when asked for.
class Args {
 public:
  Args(Engine& engine, const Tree& tree, std::span<const std::uint32_t> nodes)
      : engine(engine), tree_(tree), nodes_(nodes) {}
  std::size_t Count() const { return nodes_.size(); }
  bool Omitted(std::size_t i) const { return i >= nodes_.size() || tree_.nodes[nodes_[i]].type == Node::Type::Missing; }
  Value Raw(std::size_t i) { return engine.Eval(tree_, nodes_[i]); }  // possibly a reference
  Value Scalar(std::size_t i) { return engine.Deref(Raw(i)); }
  Engine& engine;

 private:
  const Tree& tree_;
  std::span<const std::uint32_t> nodes_;
};

using Function = Value (*)(Args& args);
struct FunctionInfo {
  std::u16string_view name;
  std::uint8_t minArgs, maxArgs;
  Function call;
};
// The function of an upper-case name ("_xlfn." prefixes ignored); null when there is none.
const FunctionInfo* FindFunction(std::u16string_view name);

}  // namespace vellicor::formula
