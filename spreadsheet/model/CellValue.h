// The value stored in a cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellicor::model {

enum class ValueKind : std::uint8_t { Empty, Number, Text, Boolean, Error };

struct CellValue {
  ValueKind kind = ValueKind::Empty;
  double number = 0;    // Number; Boolean as 0/1; Error as its CVErr code (2007 = #DIV/0!)
  std::u16string text;  // Text

  static CellValue Number(double v) { return {ValueKind::Number, v, {}}; }
  static CellValue Text(std::u16string v) { return {ValueKind::Text, 0, std::move(v)}; }
  static CellValue Boolean(bool v) { return {ValueKind::Boolean, v ? 1.0 : 0.0, {}}; }
  static CellValue Error(std::int32_t code) { return {ValueKind::Error, static_cast<double>(code), {}}; }
  bool IsEmpty() const { return kind == ValueKind::Empty; }
};

// "#DIV/0!" for 2007, and so on; empty for an unknown code.
std::u16string_view ErrorText(std::int32_t code);
// 2007 for "#DIV/0!", ...; 0 when the text is no error value.
std::int32_t ErrorCode(std::u16string_view text);

}  // namespace vellicor::model
