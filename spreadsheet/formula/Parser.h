// Parses a formula into a tree by precedence climbing, with the host's precedence, highest first:
// reference operators (':' then space, and ',' inside parentheses), unary minus, '%', '^',
// '*' '/', '+' '-', '&', comparisons. All binary operators group left to right (2^3^2 = 64).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/formula/Tokenizer.h"
#include "spreadsheet/formula/Value.h"

namespace vellicor::formula {

enum class Op : std::uint8_t {
  Add, Subtract, Multiply, Divide, Power, Concat,
  Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
  Range, Intersect, Union,
  Negate, Plus, Percent,
};

struct Node {
  enum class Type : std::uint8_t { Constant, Reference, Name, Unary, Binary, Call, Missing };
  Type type = Type::Missing;
  Op op = Op::Add;                // Unary, Binary
  Kind kind = Kind::Empty;        // Constant: Number, Text, Boolean or Error
  bool hasSheet = false;          // Reference, Name: written with a sheet
  std::int32_t error = 0;         // Constant error
  double number = 0;              // Constant number; Boolean 0 or 1
  RefToken ref;                   // Reference
  std::u16string text;            // Constant text; Name; Call: the function, upper case
  std::u16string sheet;           // Reference, Name
  std::uint32_t firstArg = 0, argCount = 0;  // operands or arguments, in Tree::args
};

struct Tree {
  std::vector<Node> nodes;
  std::vector<std::uint32_t> args;  // node indexes of every node's operands, node by node
  std::uint32_t root = 0;

  std::span<const std::uint32_t> ArgsOf(const Node& n) const { return {args.data() + n.firstArg, n.argCount}; }
};

// A leading '=' is allowed. `maxDepth` bounds the nesting of parentheses, calls and signs.
// Throws SyntaxError.
Tree Parse(std::u16string_view formula, std::size_t maxDepth);

}  // namespace vellicor::formula
