/*
 * Splits a format code's tokens at Separator tokens into sections. For each section it pulls out
 * the first colour and condition tags, decides the kind from the remaining tokens, and hands
 * Number and Date sections to their layout stage. ParseFormat drives the split and MakeSection
 * builds each section; Condition::Matches later tests a value against a section's condition.
 */
#include "spreadsheet/numfmt/Sections.h"

#include "spreadsheet/numfmt/DateLayout.h"
#include "spreadsheet/numfmt/NumberFormat.h"
#include "spreadsheet/numfmt/NumberLayout.h"

namespace vellicor::numfmt::detail {
namespace {

bool Has(const Tokens& t, TokenKind kind) {
  for (const auto& tok : t)
    if (tok.kind == kind) return true;
  return false;
}

// The order sets the priority: General wins over date tokens, and @ counts as text only when there
// is no digit placeholder, so an empty body falls through to Number.
SectionKind KindOf(const Tokens& t) {
  if (Has(t, TokenKind::General)) return SectionKind::General;
  if (Has(t, TokenKind::Date) || Has(t, TokenKind::AmPm) || Has(t, TokenKind::Elapsed)) return SectionKind::Date;
  if (Has(t, TokenKind::At) && !Has(t, TokenKind::Digit)) return SectionKind::Text;
  return SectionKind::Number;
}

Section MakeSection(Tokens tokens) {
  Section s;
  for (auto& t : tokens) {
    if (t.kind == TokenKind::Color) {
      // Only the first colour and the first condition count; later ones are dropped.
      if (!s.color) s.color = t.color;
    } else if (t.kind == TokenKind::Condition) {
      if (!s.condition) s.condition = Condition{t.op, t.operand};
    } else if (t.kind == TokenKind::Locale) {
      // The system's long date and time formats; en-US conventions.
      if (t.text == u"F800") { s.body = Tokenize(u"dddd, mmmm d, yyyy"); break; }
      if (t.text == u"F400") { s.body = Tokenize(u"h:mm:ss AM/PM"); break; }
    } else {
      s.body.push_back(std::move(t));
    }
  }
  s.kind = KindOf(s.body);
  if (s.kind == SectionKind::Number) LayOutNumber(s);
  if (s.kind == SectionKind::Date) LayOutDate(s);
  return s;
}

}  // namespace

// When v is NaN every comparison is false except Ne, which holds.
bool Condition::Matches(double v) const {
  switch (op) {
    case CondOp::Lt: return v < operand;
    case CondOp::Le: return v <= operand;
    case CondOp::Gt: return v > operand;
    case CondOp::Ge: return v >= operand;
    case CondOp::Eq: return v == operand;
    case CondOp::Ne: return v != operand;
  }
  // Reached only if op holds none of the listed enumerators.
  return false;
}

Format ParseFormat(std::u16string_view code) {
  Format f;
  // Rendering grows faster than the code: a code longer than any the host lets one enter is
  // shown as General, which bounds the work per cell.
  if (code.empty() || code.size() > kMaxFormatCodeLength) return f;
  Tokens all = Tokenize(code);
  Tokens current;
  for (auto& t : all) {
    if (t.kind == TokenKind::Separator) {
      f.sections.push_back(MakeSection(std::move(current)));
      current.clear();
      // Excel ignores sections past the fourth.
      if (f.sections.size() == 4) return f;
    } else {
      current.push_back(std::move(t));
    }
  }
  // Runs only when fewer than four sections were closed, so any fifth section is never parsed; a
  // trailing separator, as in "0;", adds an empty Number section.
  f.sections.push_back(MakeSection(std::move(current)));
  return f;
}

}  // namespace vellicor::numfmt::detail
