// Small scanners shared by the parsers of formulas, names and settings.
#pragma once

#include <cstddef>
#include <string_view>

namespace vellicor::text {

// True when a and b are equal but for the case of the letters A-Z ("Calibri" = "CALIBRI").
inline bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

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
