// Small parsers for the attribute and text values of SpreadsheetML: numbers, flags, A1
// references, UTF-8 text. Used by every part reader.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "spreadsheet/model/A1.h"

namespace vellicor::xlsx {

// Bad content inside a part (the part's name is added by the caller).
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// UTF-8 to UTF-16; throws FormatError on invalid UTF-8. SpreadsheetML's _xHHHH_ escapes are
// decoded as well when `unescape` is set (shared and inline strings).
std::u16string ToUtf16(std::string_view utf8, bool unescape = false);
void AppendUtf16(std::u16string& out, std::string_view utf8, bool unescape = false);

std::optional<double> ParseDouble(std::string_view text);
std::optional<std::int64_t> ParseInt(std::string_view text);
// "1"/"true" and "0"/"false" (both spellings occur); nothing for anything else.
std::optional<bool> ParseBool(std::string_view text);

struct CellRef {
  std::int32_t row = 0, col = 0;
};
// "B2" or "$B$2" within the sheet's bounds.
std::optional<CellRef> ParseCellRef(std::string_view text);
// "B2", "B2:D9", "A:C", "3:5" (with or without '$') within the sheet's bounds.
std::optional<model::Rect> ParseRange(std::string_view text);

}  // namespace vellicor::xlsx
