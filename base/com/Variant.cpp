#include "base/com/Variant.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "base/com/ComError.h"
#include "base/text/Utf16.h"

namespace vellicor {

Variant Variant::Object(std::shared_ptr<Dispatch> obj) {
  Variant r = WithType(VT_DISPATCH);
  r.object_ = std::move(obj);
  return r;
}

Variant Variant::OfType(VARTYPE vt, double value) {
  Variant r = WithType(vt);
  switch (vt) {
    case VT_R4: case VT_R8: case VT_DATE: case VT_DECIMAL:
      r.real_ = value;
      break;
    case VT_CY:
      // Currency keeps four decimals, rounded half away from zero: 1.23456 becomes
      // llround(12345.6) = 12346.
      r.int_ = static_cast<std::int64_t>(std::llround(value * 10000.0));
      break;
    default:
      // Other types truncate toward zero, so 2.7 stored as VT_I4 becomes 2.
      r.int_ = static_cast<std::int64_t>(value);
      break;
  }
  return r;
}

bool Variant::IsNumeric() const {
  switch (type_) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BOOL:
    case VT_DECIMAL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8:
    case VT_UI8: case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

namespace {

bool IsRealType(VARTYPE vt) { return vt == VT_R4 || vt == VT_R8 || vt == VT_DATE || vt == VT_DECIMAL; }

// Reads a number the way automation converts text: leading and trailing blanks allowed,
// nothing else.
bool ParseNumber(const std::u16string& s, double& out) {
  std::string narrow = text::ToUtf8(text::Trim(s));
  if (narrow.empty()) return false;
  char* end = nullptr;
  out = std::strtod(narrow.c_str(), &end);
  // The whole trimmed text must be consumed, so "12abc" fails. strtod accepts "inf" and "nan", but
  // isfinite rejects them.
  return end && *end == '\0' && std::isfinite(out);
}

}  // namespace

double Variant::ToDouble() const {
  if (IsRealType(type_)) return real_;
  switch (type_) {
    case VT_EMPTY: return 0.0;
    // 12346 gives 1.2346.
    case VT_CY: return static_cast<double>(int_) / 10000.0;
    case VT_BSTR: {
      double v = 0;
      if (!ParseNumber(text_, v)) throw ComError(hr::DispTypeMismatch);
      return v;
    }
    default:
      // Integer types and VT_BOOL read int_; a true VT_BOOL gives -1.0. Null, error, dispatch and
      // unknown values fall through to the mismatch.
      if (IsNumeric()) return static_cast<double>(int_);
      throw ComError(hr::DispTypeMismatch);
  }
}

std::int32_t Variant::ToInt32() const {
  // Types whose int_ already fits 32 bits return directly. VT_UI4, VT_I8, VT_UI8 and VT_UINT take
  // the rounded and range-checked path below.
  if (type_ == VT_I4 || type_ == VT_I2 || type_ == VT_BOOL || type_ == VT_INT || type_ == VT_I1 ||
      type_ == VT_UI1 || type_ == VT_UI2) {
    return static_cast<std::int32_t>(int_);
  }
  double v = ToDouble();
  // Automation rounds half to even when it narrows a real to an integer.
  double rounded = std::nearbyint(v);
  // For example, 2147483647.6 rounds to 2147483648, which is past the maximum, so it overflows.
  if (std::isnan(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
      rounded > std::numeric_limits<std::int32_t>::max()) {
    throw ComError(hr::DispOverflow);
  }
  return static_cast<std::int32_t>(rounded);
}

bool Variant::ToBool() const {
  if (type_ == VT_BOOL) return int_ != 0;  // the common case, read for every cell
  if (type_ == VT_BSTR) {
    // " TRUE " reads as true. Any other text falls through to number parsing, so "1" is true and
    // "yes" throws a mismatch.
    if (text::EqualsIgnoreCase(text::Trim(text_), u"true")) return true;
    if (text::EqualsIgnoreCase(text::Trim(text_), u"false")) return false;
  }
  // An empty value gives 0.0 and so false.
  return ToDouble() != 0.0;
}

std::u16string Variant::ToString() && {
  // Only a string is moved out, leaving this temporary's text empty. Other types format as the
  // const overload does.
  if (type_ == VT_BSTR) return std::move(text_);
  return static_cast<const Variant&>(*this).ToString();
}

std::u16string Variant::ToString() const& {
  switch (type_) {
    case VT_EMPTY: return {};
    case VT_BSTR: return text_;
    case VT_BOOL: return int_ ? u"True" : u"False";
    case VT_CY: case VT_R4: case VT_R8: case VT_DATE: case VT_DECIMAL: {
      char buf[64];
      // With %.15g, 0.1 prints as "0.1" rather than its binary expansion.
      std::snprintf(buf, sizeof buf, "%.15g", ToDouble());
      return text::Widen(buf);
    }
    default:
      if (IsNumeric()) return text::Widen(std::to_string(int_));
      throw ComError(hr::DispTypeMismatch);
  }
}

std::shared_ptr<Dispatch> Variant::ToObject() const& {
  if (type_ == VT_DISPATCH) return object_;
  if (type_ == VT_EMPTY) return nullptr;
  throw ComError(hr::DispTypeMismatch);
}

std::shared_ptr<Dispatch> Variant::ToObject() && {
  if (type_ == VT_DISPATCH) return std::move(object_);
  return static_cast<const Variant&>(*this).ToObject();
}

bool operator==(const Variant& a, const Variant& b) {
  // Type codes must match, so Int(1) and Short(1) are unequal.
  if (a.type_ != b.type_) return false;
  // Reals compare by value only, so a NaN never equals itself.
  if (IsRealType(a.type_)) return a.real_ == b.real_;
  // Objects compare by pointer identity, not by the host object they reach.
  return a.int_ == b.int_ && a.text_ == b.text_ && a.object_ == b.object_;
}

bool IsUsable(const Variant& v) {
  VARTYPE t = v.Type();
  return t != VT_EMPTY && t != VT_NULL && t != VT_ERROR && t != VT_UNKNOWN;
}

}  // namespace vellicor
