#include "import/CellRecord.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "addin/text/Utf16.h"

namespace vellicor {

void CellRecord::Reset() {
  std::memset(this, 0, sizeof *this);
  cbSize = kSize;
  underline = -4142;
}

std::span<const RecordField> CellRecordFields() {
#define F(name, type) {#name, offsetof(CellRecord, name), FieldType::type, 0}
#define T(name) {#name, offsetof(CellRecord, name), FieldType::Text, sizeof(CellRecord::name) / sizeof(char16_t)}
  static const RecordField kFields[] = {
      F(cbSize, U32),       F(left, F64),          F(top, F64),           F(width, F64),
      F(height, F64),       F(mergeWidth, F64),    F(mergeHeight, F64),   F(fontSize, F64),
      F(orientation, I32),  F(indentLevel, I32),   F(horzAlign, I32),     F(vertAlign, I32),
      F(fillColor, I32),    F(fillColorIndex, I32), F(fillPattern, I32),  F(patternColor, I32),
      F(underline, I32),    F(fontColor, I32),     F(wrapText, U8),       F(bold, U8),
      F(italic, U8),        F(strikethrough, U8),  F(superscript, U8),    F(subscript, U8),
      F(edgeLeft, Edge),    F(edgeTop, Edge),      F(edgeRight, Edge),    F(edgeBottom, Edge),
      F(diagDown, Diagonal), F(diagUp, Diagonal),  T(address),            T(mergeAddress),
      T(text),              T(formula),            T(fontRuns),           T(fontName),
      T(rangeText),         T(sheetName),          T(numberFormat),
  };
#undef F
#undef T
  return kFields;
}

std::size_t EscapeRecordText(std::u16string_view text, char16_t* field, std::size_t capacity) {
  std::size_t old = text::FieldLength(field, capacity);
  std::size_t n = 0, escaped = 0;
  bool full = capacity == 0;
  for (char16_t c : text) {
    bool special = c == u'\\' || c == u'{' || c == u'}';
    std::size_t width = special ? 2 : 1;
    escaped += width;
    if (full || n + width > capacity - 1) {  // stop writing at the first unit that does not fit
      full = true;
      continue;
    }
    if (special) field[n++] = u'\\';
    field[n++] = c;
  }
  if (capacity == 0) return escaped;
  // A high surrogate cut off from its partner would leave half a character.
  std::size_t written = n;
  if (escaped > n && n > 0 && field[n - 1] >= 0xD800 && field[n - 1] <= 0xDBFF) --n;
  std::size_t clearTo = std::min(std::max(old, written) + 1, capacity);
  if (clearTo > n) std::memset(field + n, 0, (clearTo - n) * sizeof(char16_t));
  return escaped;
}

}  // namespace vellicor
