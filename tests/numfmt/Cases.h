// Table-driven checks of the number-format renderer: format code, value, expected text.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "base/text/Utf16.h"
#include "spreadsheet/numfmt/NumberFormat.h"

namespace vellicor::numfmt::testing {

// One row of a rendering table: a format code, the number to format, and the exact text
// FormatNumber must produce.
struct Case {
  std::u16string_view code;
  double value;
  std::u16string_view expected;
};

// Only the text is compared, never the colour. Both sides are converted to UTF-8 so that a failure
// prints readable strings along with the code and value. The date system is 1900 unless date1904
// is true.
inline void ExpectRendered(std::initializer_list<Case> cases, bool date1904 = false) {
  for (const auto& c : cases) {
    EXPECT_EQ(text::ToUtf8(FormatNumber(c.code, c.value, date1904).text), text::ToUtf8(c.expected))
        << "format [" << text::ToUtf8(c.code) << "] value " << c.value;
  }
}

// Same shape for text cells: the cell's string takes the place of the number.
struct TextCase {
  std::u16string_view code;
  std::u16string_view text;
  std::u16string_view expected;
};

// Calls FormatText, which takes no date-system flag.
inline void ExpectTextRendered(std::initializer_list<TextCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(text::ToUtf8(FormatText(c.code, c.text).text), text::ToUtf8(c.expected))
        << "format [" << text::ToUtf8(c.code) << "] text " << text::ToUtf8(c.text);
  }
}

}  // namespace vellicor::numfmt::testing
