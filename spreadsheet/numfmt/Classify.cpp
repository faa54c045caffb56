// What kind of value a format makes of a number, from its first section.
#include "spreadsheet/numfmt/NumberFormat.h"
#include "spreadsheet/numfmt/Sections.h"

namespace vellicor::numfmt {
namespace {

using detail::TokenKind;

// The dollar sign or one of the other listed currency signs.
bool IsCurrencySymbol(char16_t c) {
  return c == u'$' || c == u'\u20AC' || c == u'\u00A3' || c == u'\u00A5' || c == u'\u00A2';
}

bool HasCurrency(const detail::Tokens& tokens) {
  for (const auto& t : tokens) {
    if (t.kind != TokenKind::Literal) continue;
    // A literal token flagged as currency counts even when its text holds no listed sign.
    if (t.currency) return true;
    for (char16_t c : t.text)
      if (IsCurrencySymbol(c)) return true;
  }
  return false;
}

bool Has(const detail::Tokens& tokens, TokenKind kind) {
  for (const auto& t : tokens)
    if (t.kind == kind) return true;
  return false;
}

}  // namespace

// Only the first section counts. Number sections are tested in order: currency, percent, exponent,
// fraction, then digit placeholders; so a code with both a currency sign and "%" is Currency, and
// one with only literals is General.
Category Classify(std::u16string_view code) {
  const detail::Format& f = detail::ParsedFormat(code);
  if (f.sections.empty()) return Category::General;
  const detail::Section& s = f.sections[0];
  switch (s.kind) {
    case detail::SectionKind::General: return Category::General;
    case detail::SectionKind::Text: return Category::Text;
    case detail::SectionKind::Date:
      if (s.date.hasDate && s.date.hasTime) return Category::DateTime;
      return s.date.hasDate ? Category::Date : Category::Time;
    case detail::SectionKind::Number: break;
  }
  if (HasCurrency(s.body)) return Category::Currency;
  if (s.number.percent > 0) return Category::Percent;
  if (s.number.exponent != detail::NumberLayout::kNone) return Category::Scientific;
  if (s.number.fraction) return Category::Fraction;
  if (Has(s.body, TokenKind::Digit)) return Category::Number;
  return Category::General;
}

}  // namespace vellicor::numfmt
