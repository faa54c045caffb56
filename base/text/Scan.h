// A small scanner shared by the parsers of formulas.
#pragma once

#include <cstddef>
#include <string_view>

namespace vellicor::text {

// The end of a quoted run of a formula (a "string literal" or a 'quoted sheet' name) whose
// opening quote is at `open`: the index just past its closing quote, a doubled quote standing
// for itself; the text's size when the run is not closed.
template <class CharT>
std::size_t EndOfQuoted(std::basic_string_view<CharT> s, std::size_t open) {
  const CharT quote = s[open];
  std::size_t j = open + 1;
  while (j < s.size()) {
    if (s[j] == quote) {
      if (j + 1 < s.size() && s[j + 1] == quote) {
        j += 2;
        continue;
      }
      return j + 1;
    }
    ++j;
  }
  return s.size();
}

}  // namespace vellicor::text
