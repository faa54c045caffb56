// The record in which one cell travels to the companion: 13,320 bytes, little-endian, sent as the
// data of one WM_COPYDATA message. The companion decodes it by byte offset, so the layout below
// is fixed to the byte; lengths are in points, colours 0x00BBGGRR, strings zero-terminated UTF-16
// in fixed arrays (capacity in code units, terminator included).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "import/RecordFields.h"

namespace vellicor {

static_assert(std::endian::native == std::endian::little, "records are sent as they lie in memory");

#define VELLICOR_BORDER_EDGE_FIELDS(X)                                                          \
  X(std::int32_t, lineStyle, 1, 0, "Border.LineStyle (-4142 none, 1 continuous, ...)")         \
  X(std::int32_t, weight, 1, 4, "Border.Weight (2 thin, ...)")                                  \
  X(std::int32_t, color, 1, 8, "Border.Color, 0x00BBGGRR")                                      \
  X(std::uint8_t, fromCondition, 1, 12, "1 when a satisfied conditional format wrote this side") \
  X(record::Reserved, reserved, 3, 13, "zero")

#define VELLICOR_DIAGONAL_LINE_FIELDS(X)          \
  X(std::int32_t, lineStyle, 1, 0, "as BorderEdge") \
  X(std::int32_t, weight, 1, 4, "as BorderEdge")    \
  X(std::int32_t, color, 1, 8, "as BorderEdge")

struct BorderEdge {
  VELLICOR_RECORD_MEMBERS(VELLICOR_BORDER_EDGE_FIELDS)
};
VELLICOR_RECORD_LAYOUT(BorderEdge, 16, VELLICOR_BORDER_EDGE_FIELDS);

struct DiagonalLine {
  VELLICOR_RECORD_MEMBERS(VELLICOR_DIAGONAL_LINE_FIELDS)
};
VELLICOR_RECORD_LAYOUT(DiagonalLine, 12, VELLICOR_DIAGONAL_LINE_FIELDS);

#define VELLICOR_CELL_RECORD_FIELDS(X)                                                                 \
  X(std::uint32_t, cbSize, 1, 0, "always 13320")                                                       \
  X(record::Reserved, reserved0, 4, 4, "zero")                                                         \
  X(double, left, 1, 8, "cell Left minus range Left, points")                                          \
  X(double, top, 1, 16, "cell Top minus range Top, points")                                            \
  X(double, width, 1, 24, "cell Width, points")                                                        \
  X(double, height, 1, 32, "cell Height, points")                                                      \
  X(double, mergeWidth, 1, 40, "Width of the merge area (= width when not merged), points")            \
  X(double, mergeHeight, 1, 48, "Height of the merge area, points")                                    \
  X(double, fontSize, 1, 56, "points")                                                                 \
  X(std::int32_t, orientation, 1, 64, "Range.Orientation: degrees or -4171 upward / -4170 downward")   \
  X(std::int32_t, indentLevel, 1, 68, "Range.IndentLevel")                                             \
  X(std::int32_t, horzAlign, 1, 72, "HorizontalAlignment, general resolved by value type")             \
  X(std::int32_t, vertAlign, 1, 76, "VerticalAlignment")                                               \
  X(std::int32_t, fillColor, 1, 80, "0x00BBGGRR")                                                      \
  X(std::int32_t, fillColorIndex, 1, 84, "palette index, -4142 none, -4105 automatic")                 \
  X(std::int32_t, fillPattern, 1, 88, "Interior.Pattern")                                              \
  X(std::int32_t, patternColor, 1, 92, "0x00BBGGRR; 0 for none or automatic")                          \
  X(std::int32_t, underline, 1, 96, "Font.Underline (-4142 none)")                                     \
  X(std::int32_t, fontColor, 1, 100, "0x00BBGGRR")                                                     \
  X(std::uint8_t, wrapText, 1, 104, "flag: 0 or 1")                                                    \
  X(std::uint8_t, bold, 1, 105, "flag")                                                                \
  X(std::uint8_t, italic, 1, 106, "flag")                                                              \
  X(std::uint8_t, strikethrough, 1, 107, "flag")                                                       \
  X(std::uint8_t, superscript, 1, 108, "flag")                                                         \
  X(std::uint8_t, subscript, 1, 109, "flag")                                                           \
  X(record::Reserved, reserved1, 2, 110, "zero")                                                       \
  X(BorderEdge, edgeLeft, 1, 112, "left side")                                                         \
  X(BorderEdge, edgeTop, 1, 128, "top side")                                                           \
  X(BorderEdge, edgeRight, 1, 144, "right side")                                                       \
  X(BorderEdge, edgeBottom, 1, 160, "bottom side")                                                     \
  X(DiagonalLine, diagDown, 1, 176, "top-left to bottom-right")                                        \
  X(DiagonalLine, diagUp, 1, 188, "bottom-left to top-right")                                          \
  X(char16_t, address, 32, 200, "absolute A1 address, $C$7")                                           \
  X(char16_t, mergeAddress, 64, 264, "merge area, $C$7:$E$8 (= address when not merged)")              \
  X(char16_t, text, 4096, 392, "displayed text with \\ { } escaped by a backslash")                    \
  X(char16_t, formula, 768, 8584, "formula or resolved image formula")                                 \
  X(char16_t, fontRuns, 1024, 10120, "rich-text run keys joined by ':'")                               \
  X(char16_t, fontName, 256, 12168, "font name")                                                       \
  X(char16_t, rangeText, 64, 12680, "address, area of a split selection, or defined name")             \
  X(char16_t, sheetName, 128, 12808, "sheet name")                                                     \
  X(char16_t, numberFormat, 128, 13064, "Range.NumberFormat, only with the formula")

struct CellRecord {
  static constexpr std::uint32_t kSize = 13320;

  VELLICOR_RECORD_MEMBERS(VELLICOR_CELL_RECORD_FIELDS)

  // Clears every byte and sets the two non-zero defaults.
  void Reset();
  // The same for a record whose text field holds nothing past its first `textUnits` units: the
  // rest of that field (most of the record) is zero already and is not written again.
  void Reset(std::size_t textUnits);
  std::span<const std::byte> Bytes() const { return {reinterpret_cast<const std::byte*>(this), sizeof *this}; }
};
VELLICOR_RECORD_LAYOUT(CellRecord, CellRecord::kSize, VELLICOR_CELL_RECORD_FIELDS);

// Writes text escaped for the record: '\' -> "\\", '{' -> "\{", '}' -> "\}". Returns the
// escaped length; the field gets at most capacity - 1 units (an escape is never split) and always
// a terminator, and what it held beyond them is zeroed.
std::size_t EscapeRecordText(std::u16string_view text, char16_t* field, std::size_t capacity);

}  // namespace vellicor
