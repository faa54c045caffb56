// First stage of the number-format pipeline: the format code as a flat list of tokens.
// Later stages give meaning to tokens whose role depends on their neighbours (a comma groups
// thousands or scales, an "m" is a month or a minute, a slash makes a fraction or is text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellicor::numfmt::detail {

enum class TokenKind : std::uint8_t {
  Literal,     // text shown as it is: "..." \x _x (one space), and any other character
  Fill,        // *x: the repeated character, shown once
  Digit,       // 0 # ?
  Point,       // .
  Comma,       // , (role set by the number stage)
  Percent,     // %
  Slash,       // /
  At,          // @
  Exponent,    // E+ E- (ch holds the sign character)
  General,     // the word General
  Date,        // a run of y m d h s (ch: the lower-case letter, 'n' once resolved to minutes)
  AmPm,        // AM/PM or A/P (text holds the spelling)
  Elapsed,     // [h] [mm] [ss]... (ch: 'h', 'n' or 's')
  FracSecond,  // .0 .00 .000 after seconds (made by the date stage; count = digits)
  Color,       // [Red], [Color12]
  Condition,   // [<10], [>=100]
  Locale,      // [$-409]: text holds the locale id, upper case; the symbol is a Literal before it
  Separator,   // ; between sections
};

enum class CondOp : std::uint8_t { Lt, Le, Gt, Ge, Eq, Ne };

enum class CommaRole : std::uint8_t { Text, Group, Scale };

struct Token {
  TokenKind kind = TokenKind::Literal;
  char16_t ch = 0;
  int count = 0;            // Date, Elapsed: run length; FracSecond: digits
  std::u16string text;      // Literal, Fill, AmPm, Exponent ("E" or "e"), Locale
  bool currency = false;    // Literal: the symbol of a [$sym-...] tag
  CommaRole comma = CommaRole::Text;
  std::uint32_t color = 0;  // Color: 0x00BBGGRR
  CondOp op = CondOp::Eq;   // Condition
  double operand = 0;       // Condition
};

using Tokens = std::vector<Token>;

// The tokens of a whole format code, sections split by Separator tokens. Never fails: what
// is not understood becomes literal text or is dropped (unknown [...] tags).
Tokens Tokenize(std::u16string_view code);

}  // namespace vellicor::numfmt::detail
