// A value read from or passed to the spreadsheet host, keeping the VARIANT type code
// so that callers can tell empty, null (mixed formatting), error and object values apart.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/com/Hresult.h"

namespace vellicor {

class Dispatch;  // a host object reached by late binding (addin/host/Dispatch.h)

using VARTYPE = std::uint16_t;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R4 = 4;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_CY = 6;
constexpr VARTYPE VT_DATE = 7;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_VARIANT = 12;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_DECIMAL = 14;
constexpr VARTYPE VT_I1 = 16;
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_UI2 = 18;
constexpr VARTYPE VT_UI4 = 19;
constexpr VARTYPE VT_I8 = 20;
constexpr VARTYPE VT_UI8 = 21;
constexpr VARTYPE VT_INT = 22;
constexpr VARTYPE VT_UINT = 23;

class Variant {
 public:
  Variant() = default;
  // Copies and moves touch the string and the object only for the types that hold them: most
  // values are scalars, and an object copy costs an atomic count.
  Variant(const Variant& o) : type_(o.type_), int_(o.int_), real_(o.real_) {
    if (o.type_ == VT_BSTR) text_ = o.text_;
    else if (o.type_ == VT_DISPATCH) object_ = o.object_;
  }
  Variant(Variant&& o) noexcept : type_(o.type_), int_(o.int_), real_(o.real_) {
    if (o.type_ == VT_BSTR) text_ = std::move(o.text_);
    else if (o.type_ == VT_DISPATCH) object_ = std::move(o.object_);
  }
  Variant& operator=(const Variant& o) {
    if (this != &o) *this = Variant(o);
    return *this;
  }
  Variant& operator=(Variant&& o) noexcept {
    type_ = o.type_;
    int_ = o.int_;
    real_ = o.real_;
    if (o.type_ == VT_BSTR) text_ = std::move(o.text_);
    else text_.clear();
    if (o.type_ == VT_DISPATCH) object_ = std::move(o.object_);
    else object_.reset();
    return *this;
  }

  static Variant Empty() { return {}; }
  static Variant Null() { return WithType(VT_NULL); }
  static Variant Int(std::int32_t v) { Variant r = WithType(VT_I4); r.int_ = v; return r; }
  static Variant Short(std::int16_t v) { Variant r = WithType(VT_I2); r.int_ = v; return r; }
  static Variant Long64(std::int64_t v) { Variant r = WithType(VT_I8); r.int_ = v; return r; }
  static Variant Double(double v) { Variant r = WithType(VT_R8); r.real_ = v; return r; }
  static Variant Date(double serial) { Variant r = WithType(VT_DATE); r.real_ = serial; return r; }
  // Currency: the amount times 10,000, as VT_CY stores it.
  static Variant Currency(std::int64_t scaled) { Variant r = WithType(VT_CY); r.int_ = scaled; return r; }
  static Variant Bool(bool v) { Variant r = WithType(VT_BOOL); r.int_ = v ? -1 : 0; return r; }
  static Variant String(std::u16string v) { Variant r = WithType(VT_BSTR); r.text_ = std::move(v); return r; }
  static Variant Error(HRESULT code) { Variant r = WithType(VT_ERROR); r.int_ = code; return r; }
  // An optional argument left out (VT_ERROR carrying DISP_E_PARAMNOTFOUND, as automation does).
  static Variant Missing() { return Error(hr::DispParamNotFound); }
  static Variant Object(std::shared_ptr<Dispatch> obj);
  // A bare IUnknown: a value that is an interface pointer but no dispatch object.
  static Variant Unknown() { return WithType(VT_UNKNOWN); }
  static Variant OfType(VARTYPE vt, double value);  // numeric value of any numeric VT

  VARTYPE Type() const { return type_; }
  bool IsEmpty() const { return type_ == VT_EMPTY; }
  bool IsNull() const { return type_ == VT_NULL; }
  bool IsMissing() const { return type_ == VT_ERROR && int_ == hr::DispParamNotFound; }
  bool IsObject() const { return type_ == VT_DISPATCH; }
  bool IsString() const { return type_ == VT_BSTR; }
  bool IsNumeric() const;

  // Raw accessors; valid only for the matching type.
  std::int64_t RawInt() const { return int_; }
  double RawReal() const { return real_; }
  const std::u16string& RawString() const { return text_; }
  const std::shared_ptr<Dispatch>& RawObject() const { return object_; }
  HRESULT RawError() const { return static_cast<HRESULT>(int_); }

  // Conversions as VariantChangeType performs them; a value that does not convert
  // throws ComError with DISP_E_TYPEMISMATCH (or DISP_E_OVERFLOW).
  std::int32_t ToInt32() const;
  double ToDouble() const;
  bool ToBool() const;
  std::u16string ToString() const&;
  std::u16string ToString() &&;  // a temporary gives up its string rather than copy it
  // The object of a VT_DISPATCH value; null for a "Nothing" object. Other types mismatch.
  std::shared_ptr<Dispatch> ToObject() const&;
  std::shared_ptr<Dispatch> ToObject() &&;

  friend bool operator==(const Variant& a, const Variant& b);

 private:
  static Variant WithType(VARTYPE vt) { Variant r; r.type_ = vt; return r; }

  VARTYPE type_ = VT_EMPTY;
  std::int64_t int_ = 0;
  double real_ = 0;
  std::u16string text_;
  std::shared_ptr<Dispatch> object_;
};

// A value counts as usable unless it is empty, null (mixed formatting), an error or a bare
// interface pointer.
bool IsUsable(const Variant& v);

}  // namespace vellicor
