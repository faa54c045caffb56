// Excel's number formats: the text a cell shows for its value (Range.Text), and what kind of
// value a format makes of a number (Range.Value gives dates and currency their own types).
// Always the en-US conventions: '.' decimal point, ',' thousands separator, English month and
// day names, AM/PM. Locale tags such as [$€-407] show their symbol and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellicor::numfmt {

// The format code of a built-in number format id (0 "General", 14 date, ...); empty when the id
// has no built-in code.
std::u16string_view BuiltinFormat(int id);

enum class Category { General, Number, Currency, Percent, Scientific, Fraction, Date, Time, DateTime, Text };
// The category of the format's first section.
Category Classify(std::u16string_view code);

struct Rendered {
  std::u16string text;
  std::optional<std::uint32_t> color;  // 0x00BBGGRR of a [Red]-style colour tag
};

// The longest format code, in UTF-16 units, that renders: the host's own format dialog takes no
// more. A longer code renders and classifies as General.
inline constexpr std::size_t kMaxFormatCodeLength = 255;

// A number a date or time format cannot show (negative in the 1900 date system, or past
// 9999-12-31) renders as this many '#'; the caller fits the run to the column.
inline constexpr std::size_t kInvalidDateWidth = 11;

// The text of a number under a format code, as Excel shows it in a wide enough column.
// `date1904` selects the 1904 date system. A fill (*x) shows its character once, as the TEXT
// worksheet function does.
Rendered FormatNumber(std::u16string_view code, double value, bool date1904 = false);
// The text of a text value under a format code (its text section, or the text itself).
Rendered FormatText(std::u16string_view code, std::u16string_view text);

}  // namespace vellicor::numfmt
