// A1 references: cells, blocks and their text forms ($B$2, B2:D9, $B$2:$D$9,$F$2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellicor::model {

constexpr std::int32_t kMaxRows = 1048576;
constexpr std::int32_t kMaxColumns = 16384;

// A block of cells, 1-based and inclusive.
struct Rect {
  std::int32_t top = 1, left = 1, bottom = 1, right = 1;

  std::int32_t Rows() const { return bottom - top + 1; }
  std::int32_t Columns() const { return right - left + 1; }
  std::int64_t Count() const { return static_cast<std::int64_t>(Rows()) * Columns(); }
  bool Contains(std::int32_t row, std::int32_t col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
  bool Intersects(const Rect& o) const {
    return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// "A", "Z", "AA", ... "XFD" for 1-based columns.
std::u16string ColumnName(std::int32_t column);

// The address of a cell or block: absolute parts get '$'. A single-cell block gives a cell address.
std::u16string FormatAddress(const Rect& r, bool rowAbsolute = true, bool columnAbsolute = true);
std::u16string FormatAddress(const std::vector<Rect>& areas, bool rowAbsolute = true, bool columnAbsolute = true);

// Parses "B2", "$B$2", "B2:D9", whole columns "A:C" and whole rows "3:5" (with or without '$').
std::optional<Rect> ParseArea(std::u16string_view text);
// Parses a comma-separated list of areas. Empty pieces are refused.
std::optional<std::vector<Rect>> ParseAreas(std::u16string_view text);

// Splits an optional sheet qualifier off a reference: "'My Sheet'!$A$1" -> ("My Sheet", "$A$1").
// Doubled quotes inside a quoted name become one. Returns false when the text is malformed.
bool SplitSheetQualifier(std::u16string_view text, std::u16string& sheet, std::u16string_view& reference);

}  // namespace vellicor::model
