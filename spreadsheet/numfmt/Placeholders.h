// Digits into placeholders: 0 shows a digit or a zero, ? a digit or a space, # a digit or
// nothing. Text among the placeholders stays where it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "spreadsheet/numfmt/Tokenizer.h"

namespace vellicor::numfmt::detail {

// The text a non-placeholder token shows.
void AppendLiteral(const Token& t, std::u16string& out);

// Integer digits into the placeholders of tokens [begin, end), right-aligned; digits beyond
// the placeholders go into the leftmost one, and with no placeholder at all to the end of the
// range. `grouping` puts a separator after every third digit from the right. True when a digit
// (a padding zero included) was shown.
bool PlaceInteger(const Tokens& t, std::size_t begin, std::size_t end, std::string_view digits, bool grouping,
                  std::u16string& out);

// Decimals (one per placeholder, left-aligned): trailing zeros under # and ? are dropped.
void PlaceDecimals(const Tokens& t, std::size_t begin, std::size_t end, std::string_view digits, std::u16string& out);

// A fraction's denominator: padding zeros go in front, padding spaces behind, so that the
// fraction bars line up.
void PlaceDenominator(const Tokens& t, std::size_t begin, std::size_t end, std::string_view digits,
                      std::u16string& out);

std::size_t CountPlaceholders(const Tokens& t, std::size_t begin, std::size_t end);
bool HasPlaceholder(const Tokens& t, std::size_t begin, std::size_t end, char16_t which);

}  // namespace vellicor::numfmt::detail
