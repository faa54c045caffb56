// The values a formula computes with, and the host's rules for converting and comparing them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/model/A1.h"
#include "base/HostCodes.h"

namespace vellicor::model {
class Sheet;
}

namespace vellicor::formula {

namespace xl = vellicor::xl;

// The longest text a formula may produce (the host's limit of a cell's text), UTF-16 units.
constexpr std::size_t kMaxTextLength = 32767;

enum class Kind : std::uint8_t { Empty, Number, Text, Boolean, Error, Reference };

struct Value {
  Kind kind = Kind::Empty;
  double number = 0;            // Number; Boolean as 0 or 1
  std::int32_t error = 0;       // Error: its CVErr code (xl::ErrDiv0, ...)
  std::u16string text;          // Text
  model::Sheet* sheet = nullptr;  // Reference: the sheet and its areas
  std::vector<model::Rect> areas;

  static Value Number(double v) { Value r; r.kind = Kind::Number; r.number = v; return r; }
  static Value Boolean(bool v) { Value r; r.kind = Kind::Boolean; r.number = v ? 1 : 0; return r; }
  static Value Text(std::u16string v) { Value r; r.kind = Kind::Text; r.text = std::move(v); return r; }
  static Value Error(std::int32_t code) { Value r; r.kind = Kind::Error; r.error = code; return r; }
  static Value Reference(model::Sheet* sheet, std::vector<model::Rect> areas) {
    Value r; r.kind = Kind::Reference; r.sheet = sheet; r.areas = std::move(areas); return r;
  }

  bool IsError() const { return kind == Kind::Error; }
  bool IsReference() const { return kind == Kind::Reference; }
};

// Conversions of a single value (not a reference) as arithmetic and text operators make them.
// Each gives an error value where the host gives one: the value's own error, or #VALUE!.
//   number: empty 0, TRUE 1, text that reads as a number ("1.5", " -2e3 ", "50%", "1,000").
//   text:   empty "", numbers as the host writes them (15 significant digits), TRUE/FALSE.
//   logical: empty FALSE, numbers other than 0, text "TRUE"/"FALSE" in any case.
Value ToNumber(const Value& v);
Value ToText(const Value& v);
Value ToBoolean(const Value& v);

// A number as text, with up to 15 significant digits: 0.1, 1E+20, 1.23456789012346E+15.
std::u16string NumberText(double v);
// A number rounded to the 15 significant digits the host keeps.
double Round15(double v);
// A number read from text as the host reads typed numbers; nothing for any other text.
std::optional<double> ParseNumber(std::u16string_view text);

// The host's ordering of two single values: numbers < texts < logicals, texts compared without
// regard to case, an empty value taking the type of the other side. Returns -1, 0 or 1.
// Error values are not ordered: the caller passes them on first.
int Compare(const Value& a, const Value& b);

// Simple case folding of Latin letters, as the host compares texts.
std::u16string Upper(std::u16string_view s);
std::u16string Lower(std::u16string_view s);

}  // namespace vellicor::formula
