// Parses a formula into a tree by precedence climbing, with the host's precedence, highest first:
// reference operators (':' then space, and ',' inside parentheses), unary minus, '%', '^',
// '*' '/', '+' '-', '&', comparisons. All binary operators group left to right (2^3^2 = 64).
#pragma once

#include <cstddef>
#include <cstdint>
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
  Op op = Op::Add;                 // Unary, Binary
  Value constant;                  // Constant
  RefToken ref;                    // Reference
  bool hasSheet = false;           // Reference, Name
  std::u16string sheet;
  std::u16string name;             // Name; Call: the function, upper case
  std::vector<std::uint32_t> args;  // operands or arguments, by node index
};

struct Tree {
  std::vector<Node> nodes;
  std::uint32_t root = 0;
};

// A leading '=' is allowed. `maxDepth` bounds the nesting of parentheses, calls and signs.
// Throws SyntaxError.
Tree Parse(std::u16string_view formula, std::size_t maxDepth);

}  // namespace vellicor::formula
