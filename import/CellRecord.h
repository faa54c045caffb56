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

namespace vellicor {

static_assert(std::endian::native == std::endian::little, "records are sent as they lie in memory");

struct BorderEdge {
  std::int32_t lineStyle;      // Border.LineStyle (-4142 none, 1 continuous, ...)
  std::int32_t weight;         // Border.Weight (2 thin, ...)
  std::int32_t color;          // Border.Color, 0x00BBGGRR
  std::uint8_t fromCondition;  // 1 when a satisfied conditional format wrote this side
  std::uint8_t reserved[3];    // zero
};

struct DiagonalLine {
  std::int32_t lineStyle;  // as BorderEdge
  std::int32_t weight;
  std::int32_t color;
};

struct CellRecord {
  static constexpr std::uint32_t kSize = 13320;

  std::uint32_t cbSize;          // always 13320
  std::uint8_t reserved0[4];     // zero
  double left;                   // cell Left minus range Left, points
  double top;                    // cell Top minus range Top, points
  double width;                  // cell Width, points
  double height;                 // cell Height, points
  double mergeWidth;             // Width of the merge area (= width when not merged)
  double mergeHeight;            // Height of the merge area
  double fontSize;               // points
  std::int32_t orientation;      // Range.Orientation: degrees or -4171 upward / -4170 downward
  std::int32_t indentLevel;      // Range.IndentLevel
  std::int32_t horzAlign;        // HorizontalAlignment, general resolved by value type
  std::int32_t vertAlign;        // VerticalAlignment
  std::int32_t fillColor;        // 0x00BBGGRR
  std::int32_t fillColorIndex;   // palette index, -4142 none, -4105 automatic
  std::int32_t fillPattern;      // Interior.Pattern
  std::int32_t patternColor;     // 0x00BBGGRR; 0 for none or automatic
  std::int32_t underline;        // Font.Underline (-4142 none)
  std::int32_t fontColor;        // 0x00BBGGRR
  std::uint8_t wrapText;         // flags: 0 or 1
  std::uint8_t bold;
  std::uint8_t italic;
  std::uint8_t strikethrough;
  std::uint8_t superscript;
  std::uint8_t subscript;
  std::uint8_t reserved1[2];     // zero
  BorderEdge edgeLeft;
  BorderEdge edgeTop;
  BorderEdge edgeRight;
  BorderEdge edgeBottom;
  DiagonalLine diagDown;         // top-left to bottom-right
  DiagonalLine diagUp;           // bottom-left to top-right
  char16_t address[32];          // absolute A1 address, $C$7
  char16_t mergeAddress[64];     // merge area, $C$7:$E$8 (= address when not merged)
  char16_t text[4096];           // displayed text with \ { } escaped by a backslash
  char16_t formula[768];         // formula or resolved image formula
  char16_t fontRuns[1024];       // rich-text run keys joined by ':'
  char16_t fontName[256];
  char16_t rangeText[64];        // address, area of a split selection, or defined name
  char16_t sheetName[128];
  char16_t numberFormat[128];    // Range.NumberFormat, only with the formula

  // Clears every byte and sets the two non-zero defaults.
  void Reset();
  std::span<const std::byte> Bytes() const { return {reinterpret_cast<const std::byte*>(this), sizeof *this}; }
};

static_assert(sizeof(BorderEdge) == 16 && sizeof(DiagonalLine) == 12);
static_assert(offsetof(BorderEdge, lineStyle) == 0 && offsetof(BorderEdge, weight) == 4 &&
              offsetof(BorderEdge, color) == 8 && offsetof(BorderEdge, fromCondition) == 12 &&
              offsetof(BorderEdge, reserved) == 13);
static_assert(offsetof(DiagonalLine, weight) == 4 && offsetof(DiagonalLine, color) == 8);
static_assert(sizeof(CellRecord) == CellRecord::kSize);
static_assert(offsetof(CellRecord, cbSize) == 0);
static_assert(offsetof(CellRecord, reserved0) == 4);
static_assert(offsetof(CellRecord, left) == 8);
static_assert(offsetof(CellRecord, top) == 16);
static_assert(offsetof(CellRecord, width) == 24);
static_assert(offsetof(CellRecord, height) == 32);
static_assert(offsetof(CellRecord, mergeWidth) == 40);
static_assert(offsetof(CellRecord, mergeHeight) == 48);
static_assert(offsetof(CellRecord, fontSize) == 56);
static_assert(offsetof(CellRecord, orientation) == 64);
static_assert(offsetof(CellRecord, indentLevel) == 68);
static_assert(offsetof(CellRecord, horzAlign) == 72);
static_assert(offsetof(CellRecord, vertAlign) == 76);
static_assert(offsetof(CellRecord, fillColor) == 80);
static_assert(offsetof(CellRecord, fillColorIndex) == 84);
static_assert(offsetof(CellRecord, fillPattern) == 88);
static_assert(offsetof(CellRecord, patternColor) == 92);
static_assert(offsetof(CellRecord, underline) == 96);
static_assert(offsetof(CellRecord, fontColor) == 100);
static_assert(offsetof(CellRecord, wrapText) == 104);
static_assert(offsetof(CellRecord, bold) == 105);
static_assert(offsetof(CellRecord, italic) == 106);
static_assert(offsetof(CellRecord, strikethrough) == 107);
static_assert(offsetof(CellRecord, superscript) == 108);
static_assert(offsetof(CellRecord, subscript) == 109);
static_assert(offsetof(CellRecord, reserved1) == 110);
static_assert(offsetof(CellRecord, edgeLeft) == 112);
static_assert(offsetof(CellRecord, edgeTop) == 128);
static_assert(offsetof(CellRecord, edgeRight) == 144);
static_assert(offsetof(CellRecord, edgeBottom) == 160);
static_assert(offsetof(CellRecord, diagDown) == 176);
static_assert(offsetof(CellRecord, diagUp) == 188);
static_assert(offsetof(CellRecord, address) == 200);
static_assert(offsetof(CellRecord, mergeAddress) == 264);
static_assert(offsetof(CellRecord, text) == 392);
static_assert(offsetof(CellRecord, formula) == 8584);
static_assert(offsetof(CellRecord, fontRuns) == 10120);
static_assert(offsetof(CellRecord, fontName) == 12168);
static_assert(offsetof(CellRecord, rangeText) == 12680);
static_assert(offsetof(CellRecord, sheetName) == 12808);
static_assert(offsetof(CellRecord, numberFormat) == 13064);

// Field table for decoders (the reference companion names every field this way).
enum class FieldType : std::uint8_t { U32, I32, F64, U8, Edge, Diagonal, Text };
struct RecordField {
  const char* name;
  std::size_t offset;
  FieldType type;
  std::size_t capacity;  // Text: code units including the terminator
};
std::span<const RecordField> CellRecordFields();

// Writes text escaped for the record: '\' -> "\\", '{' -> "\{", '}' -> "\}". Returns the
// escaped length; the field gets at most capacity - 1 units (an escape is never split) and always
// a terminator, and what it held beyond them is zeroed.
std::size_t EscapeRecordText(std::u16string_view text, char16_t* field, std::size_t capacity);

}  // namespace vellicor
