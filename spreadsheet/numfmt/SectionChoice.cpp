/*
 * Chooses which section of a parsed format shows a number, by sign or by bracket conditions, and
 * whether the caller prefixes a minus. It reads the first section unconditionally, so the format
 * needs at least one section. Text values take a separate path that uses the fourth section or the
 * first text-kind section.
 */
#include "spreadsheet/numfmt/SectionChoice.h"

namespace vellicor::numfmt::detail {
namespace {

bool TakesOnlyNegatives(const Condition& c) {
  return (c.op == CondOp::Lt || c.op == CondOp::Le) && c.operand == 0;
}

bool TakesOnlyNonNegatives(const Condition& c) {
  return (c.op == CondOp::Gt || c.op == CondOp::Ge) && c.operand == 0;
}

}  // namespace

Choice ChooseNumberSection(const Format& f, double v) {
  const auto& s = f.sections;
  const std::size_t n = s.size();
  const bool negative = v < 0;
  // Only a condition on the first or second section switches to conditional rules; one on the
  // third alone does not.
  const bool conditional = s[0].condition || (n >= 2 && s[1].condition);

  if (!conditional) {
    if (n == 1) return {&s[0], negative};
    if (n == 2) return negative ? Choice{&s[1], false} : Choice{&s[0], false};
    if (v > 0) return {&s[0], false};
    if (negative) return {&s[1], false};
    return {&s[2], false};
  }

  // An unconditioned first section acts as [>0] when a third exists, else [>=0].
  const Condition first = s[0].condition.value_or(Condition{n >= 3 ? CondOp::Gt : CondOp::Ge, 0});
  // The minus is dropped only when the matching condition admits negatives alone, such as [<0] or
  // [<=0].
  if (first.Matches(v)) return {&s[0], negative && !TakesOnlyNegatives(first)};
  if (n == 1) return {nullptr, negative};
  if (s[1].condition) {
    if (s[1].condition->Matches(v)) return {&s[1], negative && !TakesOnlyNegatives(*s[1].condition)};
    // A third section takes every value neither condition matched, keeping the minus.
    if (n >= 3) return {&s[2], negative};
    return {nullptr, negative};
  }
  // Under "[>=0]0;0" a negative falls to the second section without a minus; under "[>5]0;0", -3
  // falls there with its minus kept.
  if (n == 2) return {&s[1], negative && !TakesOnlyNonNegatives(first)};
  if (negative) return {&s[1], false};
  return {&s[2], false};
}

const Section* ChooseTextSection(const Format& f) {
  // Four sections always reserve the fourth for text; otherwise the first text-kind section is
  // used.
  if (f.sections.size() == 4) return &f.sections[3];
  for (const auto& s : f.sections)
    if (s.kind == SectionKind::Text) return &s;
  return nullptr;
}

}  // namespace vellicor::numfmt::detail
