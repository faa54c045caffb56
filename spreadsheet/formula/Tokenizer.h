// Splits a formula in the host's A1 syntax into tokens: numbers, strings with doubled quotes,
// TRUE/FALSE, error literals, references ($A$1, A1:B2, A:C, 3:5, Sheet1!A1, 'My sheet'!A1),
// names, function names, operators and parentheses. A space between two operands becomes the
// intersection operator.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vellicor::formula {

// Text that is no formula; the evaluator answers it with #VALUE!.
class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A reference as written: 1-based corners, each coordinate absolute ('$') or relative.
struct RefToken {
  enum class Span : std::uint8_t { Cells, Columns, Rows };
  Span span = Span::Cells;
  std::int32_t top = 0, left = 0, bottom = 0, right = 0;
  bool topAbs = false, leftAbs = false, bottomAbs = false, rightAbs = false;
};

struct Token {
  enum class Type : std::uint8_t {
    Number, String, Boolean, Error, Reference, Name, Function, Operator, LParen, RParen, Comma, Intersect, End
  };
  Type type = Type::End;
  double number = 0;        // Number; Boolean 0 or 1
  std::int32_t error = 0;   // Error: CVErr code
  std::u16string text;      // String's text, Name, Function (upper case), Operator ("<=", "%", ":")
  bool hasSheet = false;    // Reference and Name: written with a sheet ("Sheet1!A1")
  std::u16string sheet;
  RefToken ref;
};

// Throws SyntaxError.
std::vector<Token> Tokenize(std::u16string_view formula);

}  // namespace vellicor::formula
