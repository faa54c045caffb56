/*
 * Holds the text matching behind SEARCH, FIND and COUNTIF. Pattern turns text once into literal,
 * '?' and '*' elements; MatchAll matches them with a single backtrack point and charges each step
 * to the engine, and Find retries it at each start position. Criteria reads a criterion such as
 * ">=10" or "a*" into an operator, an operand and a rule for blanks, and Matches then tests one
 * cell at a time against it.
 */
#include "spreadsheet/formula/TextMatch.h"

#include "base/text/Utf16.h"
#include "spreadsheet/formula/Engine.h"
#include "spreadsheet/model/CellValue.h"

namespace vellicor::formula {

Pattern::Pattern(std::u16string_view text, bool wildcards) {
  elements_.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // '~' escapes '*', '?' and '~'; before any other unit it stays a literal '~'.
    if (wildcards && c == u'~' && i + 1 < text.size() && (text[i + 1] == u'*' || text[i + 1] == u'?' || text[i + 1] == u'~')) {
      elements_.push_back({Element::Kind::Char, text[++i]});
    } else if (wildcards && c == u'*') {
      // Runs of '*' collapse into one: "a**b" matches as "a*b".
      if (elements_.empty() || elements_.back().kind != Element::Kind::Any) elements_.push_back({Element::Kind::Any, 0});
    } else if (wildcards && c == u'?') {
      elements_.push_back({Element::Kind::One, 0});
    } else {
      elements_.push_back({Element::Kind::Char, c});
    }
  }
}

// Greedy matching with one point to go back to, the last '*': O(text x pattern) steps at worst.
// With `prefix` set, the pattern need only match a beginning of the text.
bool Pattern::MatchAll(std::u16string_view text, bool prefix, bool ignoreCase, Engine& engine) const {
  const std::size_t n = elements_.size();
  auto same = [&](char16_t a, char16_t b) { return ignoreCase ? text::FoldCase(a) == text::FoldCase(b) : a == b; };
  std::size_t p = 0, t = 0, starP = std::u16string_view::npos, starT = 0;
  while (true) {
    // In prefix mode the text may go on once the pattern is used up.
    if (prefix && p == n) return true;
    if (t == text.size()) break;
    // Every loop step counts against the engine's step budget.
    engine.Step();
    if (p < n && elements_[p].kind == Element::Kind::Any) {
      starP = p++;
      starT = t;
      continue;
    }
    if (p < n && (elements_[p].kind == Element::Kind::One || same(elements_[p].c, text[t]))) {
      ++p;
      ++t;
      continue;
    }
    if (starP == std::u16string_view::npos) return false;
    // On a mismatch after a '*', the star takes one more unit and matching resumes behind it:
    // "a*c" on "abxc" fails at b, then at x, then matches c.
    p = starP + 1;
    t = ++starT;
  }
  while (p < n && elements_[p].kind == Element::Kind::Any) ++p;
  return p == n;
}

bool Pattern::Matches(std::u16string_view text, Engine& engine) const { return MatchAll(text, false, true, engine); }

std::size_t Pattern::Find(std::u16string_view text, std::size_t from, bool ignoreCase, Engine& engine) const {
  // pos may equal the size, where an empty pattern still matches; each start is a fresh match,
  // charged to the same budget.
  for (std::size_t pos = from; pos <= text.size(); ++pos)
    if (MatchAll(text.substr(pos), true, ignoreCase, engine)) return pos;
  return std::u16string_view::npos;
}

Criteria::Criteria(const Value& c) {
  if (c.kind != Kind::Text) {
    operand_ = c.kind == Kind::Empty ? Value::Number(0) : c;
    return;
  }
  std::u16string_view s = c.text;
  // Two-character operators come first, so "<=5" is not read as '<' followed by "=5".
  static constexpr std::pair<std::u16string_view, Op> kOps[] = {
      {u"<=", Op::LessEqual}, {u">=", Op::GreaterEqual}, {u"<>", Op::NotEqual},
      {u"<", Op::Less},       {u">", Op::Greater},       {u"=", Op::Equal}};
  bool hasOp = false;
  for (const auto& [text, op] : kOps)
    if (s.substr(0, text.size()) == text) {
      op_ = op;
      s.remove_prefix(text.size());
      hasOp = true;
      break;
    }
  if (s.empty()) {
    // "" matches empty cells and empty text, "=" only empty cells, and "<>" any non-empty cell;
    // "<" or ">" alone compares with empty text.
    blank_ = !hasOp ? Blank::EmptyOrEmptyText : op_ == Op::Equal ? Blank::EmptyOnly : op_ == Op::NotEqual ? Blank::NotEmpty : Blank::No;
    operand_ = Value::Text({});
    return;
  }
  // The rest is tried as a number, then as TRUE or FALSE, then as an error name, and only then as
  // wildcard text.
  if (auto n = ParseNumber(s)) operand_ = Value::Number(*n);
  else if (text::EqualsIgnoreCase(s, u"TRUE") || text::EqualsIgnoreCase(s, u"FALSE")) operand_ = Value::Boolean(text::EqualsIgnoreCase(s, u"TRUE"));
  else if (std::int32_t code = model::ErrorCode(text::ToUpper(s))) operand_ = Value::Error(code);
  else {
    operand_ = Value::Text(std::u16string(s));
    pattern_ = Pattern(s, true);
  }
}

bool Criteria::Matches(const Value& v, Engine& engine) const {
  switch (blank_) {
    case Blank::EmptyOrEmptyText: return v.kind == Kind::Empty || (v.kind == Kind::Text && v.text.empty());
    case Blank::EmptyOnly: return v.kind == Kind::Empty;
    case Blank::NotEmpty: return v.kind != Kind::Empty;
    case Blank::No: break;
  }
  if (op_ == Op::Equal || op_ == Op::NotEqual) {
    bool equal = false;
    switch (operand_.kind) {
      case Kind::Number:
        if (v.kind == Kind::Number) equal = Compare(v, operand_) == 0;
        else if (v.kind == Kind::Text)
          if (auto n = ParseNumber(v.text)) equal = Compare(Value::Number(*n), operand_) == 0;
        break;
      case Kind::Boolean: equal = v.kind == Kind::Boolean && v.number == operand_.number; break;
      case Kind::Error: equal = v.kind == Kind::Error && v.error == operand_.error; break;
      case Kind::Text: equal = v.kind == Kind::Text && pattern_.Matches(v.text, engine); break;
      default: break;
    }
    // '<>' negates equality, so "<>x" also matches numbers and empty cells.
    return op_ == Op::Equal ? equal : !equal;
  }
  // Ordering compares like with like only: numbers with numbers, texts with texts.
  bool comparable = (operand_.kind == Kind::Number && v.kind == Kind::Number) ||
                    (operand_.kind == Kind::Text && v.kind == Kind::Text) ||
                    (operand_.kind == Kind::Boolean && v.kind == Kind::Boolean);
  // Mixed kinds never order: ">5" never matches the text "9".
  if (!comparable) return false;
  int c = Compare(v, operand_);
  switch (op_) {
    case Op::Less: return c < 0;
    case Op::LessEqual: return c <= 0;
    case Op::Greater: return c > 0;
    case Op::GreaterEqual: return c >= 0;
    default: return false;
  }
}

}  // namespace vellicor::formula
