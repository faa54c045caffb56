// Text matching of SEARCH and COUNTIF: wildcard patterns ('?' one character, '*' any run,
// '~' before either takes it literally) and COUNTIF's criteria ("A*", ">5", "<>", "=").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/formula/Value.h"

namespace vellicor::formula {

class Engine;

class Pattern {
 public:
  // With `wildcards` off every character is literal (FIND).
  Pattern(std::u16string_view text, bool wildcards);

  // Whether the pattern matches all of `text`, ignoring case.
  bool Matches(std::u16string_view text, Engine& engine) const;
  // The first position at or after `from` where the pattern matches the beginning of the rest of
  // `text`; npos when there is none. Each step of the search is counted against the budget.
  std::size_t Find(std::u16string_view text, std::size_t from, bool ignoreCase, Engine& engine) const;

 private:
  struct Element {
    enum class Kind : unsigned char { Char, One, Any } kind;
    char16_t c;
  };
  bool MatchAll(std::u16string_view text, bool prefix, bool ignoreCase, Engine& engine) const;
  std::vector<Element> elements_;
};

class Criteria {
 public:
  explicit Criteria(const Value& criterion);
  // Whether a cell's value (Empty for an empty cell) meets the criterion.
  bool Matches(const Value& v, Engine& engine) const;

 private:
  enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual } op_ = Op::Equal;
  enum class Blank { No, EmptyOrEmptyText, EmptyOnly, NotEmpty } blank_ = Blank::No;
  Value operand_;
  Pattern pattern_{{}, true};
};

}  // namespace vellicor::formula
