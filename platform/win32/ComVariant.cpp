/*
 * Converts values between COM VARIANTs and the host's Variant. It also turns an EXCEPINFO into an
 * HRESULT and manages an array of VARIANTs. FromComVariant first dereferences a by-reference
 * VARIANT into a temporary copy, then FromDirect maps each supported type. ToComVariant does the
 * reverse, allocating a BSTR or exporting an object where needed. Both directions throw ComError
 * for types they do not handle. Objects cross through the caller's import and export functions;
 * ExportComExportable is one such export for objects that are COM objects themselves.
 */
#include "platform/win32/ComVariant.h"

namespace vellicor::platform::win32 {

namespace {

// WCODE_HRESULT_FIRST and _LAST of the automation conventions.
constexpr HRESULT kWcodeFirst = static_cast<HRESULT>(0x80040200u);
constexpr HRESULT kWcodeLast = static_cast<HRESULT>(0x8004FFFFu);

// Expects a VARIANT without VT_BYREF. A by-reference value falls to the default case and throws.
Variant FromDirect(const VARIANT& v, ObjectImport importObject) {
  switch (V_VT(&v)) {
    case VT_EMPTY: return Variant::Empty();
    case VT_NULL: return Variant::Null();
    case VT_I2: return Variant::Short(V_I2(&v));
    case VT_I4: return Variant::Int(V_I4(&v));
    case VT_R4: return Variant::OfType(VT_R4, V_R4(&v));
    case VT_R8: return Variant::Double(V_R8(&v));
    case VT_CY: return Variant::Currency(V_CY(&v).int64);
    case VT_DATE: return Variant::Date(V_DATE(&v));
    case VT_BSTR: {
      BSTR s = V_BSTR(&v);
      // A null BSTR reads as empty text; the length comes from SysStringLen, so embedded NULs
      // survive.
      return Variant::String(s ? std::u16string(reinterpret_cast<const char16_t*>(s), SysStringLen(s)) : std::u16string());
    }
    case VT_DISPATCH: {
      IDispatch* p = V_DISPATCH(&v);
      // A null IDispatch becomes a null object without calling importObject.
      return Variant::Object(p ? importObject(p) : nullptr);
    }
    case VT_ERROR: return Variant::Error(static_cast<HRESULT>(V_ERROR(&v)));
    case VT_BOOL: return Variant::Bool(V_BOOL(&v) != VARIANT_FALSE);
    case VT_UNKNOWN: return Variant::Unknown();
    case VT_DECIMAL: {
      double d = 0;
      DECIMAL copy = V_DECIMAL(&v);
      // Any conversion failure is reported as DISP_E_OVERFLOW; the value is kept as a double
      // tagged VT_DECIMAL.
      if (FAILED(VarR8FromDec(&copy, &d))) throw ComError(DISP_E_OVERFLOW);
      return Variant::OfType(VT_DECIMAL, d);
    }
    case VT_I1: return Variant::OfType(VT_I1, V_I1(&v));
    case VT_UI1: return Variant::OfType(VT_UI1, V_UI1(&v));
    case VT_UI2: return Variant::OfType(VT_UI2, V_UI2(&v));
    case VT_UI4: return Variant::OfType(VT_UI4, V_UI4(&v));
    case VT_INT: return Variant::OfType(VT_INT, V_INT(&v));
    case VT_UINT: return Variant::OfType(VT_UINT, V_UINT(&v));
    case VT_I8: return Variant::Long64(V_I8(&v));
    case VT_UI8: return Variant::OfType(VT_UI8, static_cast<double>(V_UI8(&v)));  // exact up to 2^53
    default:
      throw ComError(DISP_E_TYPEMISMATCH, u"A value of this VARIANT type cannot be read");
  }
}

}  // namespace

Variant FromComVariant(const VARIANT& value, ObjectImport importObject) {
  // VariantCopyInd yields an owned direct copy. It is cleared on both the normal and the throwing
  // path, so no BSTR or interface taken from the copy leaks.
  if (V_VT(&value) & VT_BYREF) {
    VARIANT direct;
    VariantInit(&direct);
    HRESULT hr = VariantCopyInd(&direct, const_cast<VARIANT*>(&value));
    if (FAILED(hr)) throw ComError(hr);
    try {
      Variant result = FromDirect(direct, importObject);
      VariantClear(&direct);
      return result;
    } catch (...) {
      VariantClear(&direct);
      throw;
    }
  }
  return FromDirect(value, importObject);
}

void ToComVariant(const Variant& value, VARIANT& out, ObjectExport exportObject) {
  switch (value.Type()) {
    // An empty value writes nothing to out.
    case VT_EMPTY: break;
    case VT_NULL: V_VT(&out) = VT_NULL; break;
    case VT_I2: V_VT(&out) = VT_I2; V_I2(&out) = static_cast<SHORT>(value.RawInt()); break;
    case VT_I4: V_VT(&out) = VT_I4; V_I4(&out) = static_cast<LONG>(value.RawInt()); break;
    case VT_R4: V_VT(&out) = VT_R4; V_R4(&out) = static_cast<FLOAT>(value.RawReal()); break;
    case VT_R8: V_VT(&out) = VT_R8; V_R8(&out) = value.RawReal(); break;
    case VT_CY: V_VT(&out) = VT_CY; V_CY(&out).int64 = value.RawInt(); break;
    case VT_DATE: V_VT(&out) = VT_DATE; V_DATE(&out) = value.RawReal(); break;
    case VT_BSTR: {
      const std::u16string& s = value.RawString();
      BSTR b = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.data()), static_cast<UINT>(s.size()));
      if (!b) throw ComError(E_OUTOFMEMORY);
      V_VT(&out) = VT_BSTR;
      V_BSTR(&out) = b;
      break;
    }
    case VT_DISPATCH: {
      // Only a non-null object goes through exportObject, whose returned reference the VARIANT
      // then holds; a null object gives a null VT_DISPATCH.
      IDispatch* p = value.RawObject() ? exportObject(value.RawObject()) : nullptr;
      V_VT(&out) = VT_DISPATCH;
      V_DISPATCH(&out) = p;
      break;
    }
    case VT_ERROR: V_VT(&out) = VT_ERROR; V_ERROR(&out) = value.RawError(); break;
    case VT_BOOL: V_VT(&out) = VT_BOOL; V_BOOL(&out) = value.RawInt() ? VARIANT_TRUE : VARIANT_FALSE; break;
    // No interface is carried: an unknown value passes as a null IUnknown.
    case VT_UNKNOWN: V_VT(&out) = VT_UNKNOWN; V_UNKNOWN(&out) = nullptr; break;
    case VT_DECIMAL: {
      DECIMAL d{};
      // A double outside the DECIMAL range throws with the HRESULT VarDecFromR8 returned.
      HRESULT hr = VarDecFromR8(value.RawReal(), &d);
      if (FAILED(hr)) throw ComError(hr);
      V_DECIMAL(&out) = d;  // overlays the whole VARIANT, type field included: the type goes last
      V_VT(&out) = VT_DECIMAL;
      break;
    }
    case VT_I1: V_VT(&out) = VT_I1; V_I1(&out) = static_cast<CHAR>(value.RawInt()); break;
    case VT_UI1: V_VT(&out) = VT_UI1; V_UI1(&out) = static_cast<BYTE>(value.RawInt()); break;
    case VT_UI2: V_VT(&out) = VT_UI2; V_UI2(&out) = static_cast<USHORT>(value.RawInt()); break;
    case VT_UI4: V_VT(&out) = VT_UI4; V_UI4(&out) = static_cast<ULONG>(value.RawInt()); break;
    case VT_INT: V_VT(&out) = VT_INT; V_INT(&out) = static_cast<INT>(value.RawInt()); break;
    case VT_UINT: V_VT(&out) = VT_UINT; V_UINT(&out) = static_cast<UINT>(value.RawInt()); break;
    case VT_I8: V_VT(&out) = VT_I8; V_I8(&out) = value.RawInt(); break;
    case VT_UI8: V_VT(&out) = VT_UI8; V_UI8(&out) = static_cast<ULONGLONG>(value.RawInt()); break;
    default:
      throw ComError(DISP_E_TYPEMISMATCH, u"A value of this type cannot be passed");
  }
}

IDispatch* ExportComExportable(const DispatchPtr& object) {
  if (auto* exportable = dynamic_cast<ComExportable*>(object.get())) return exportable->NewComReference();
  // Any object not derived from ComExportable is refused with a type mismatch.
  throw ComError(DISP_E_TYPEMISMATCH, u"The object is no COM object");
}

HRESULT ExceptionCode(const EXCEPINFO& info) {
  if (info.scode != 0) return static_cast<HRESULT>(info.scode);
  // scode wins over wCode. Otherwise wCode is added to the first code: 5 gives 0x80040205. Any
  // wCode from 0xFE00 up would pass the last code (0x200 + 0xFE00 = 0x10000), so it is clamped to
  // kWcodeLast.
  if (info.wCode != 0) return info.wCode >= 0xFE00 ? kWcodeLast : kWcodeFirst + info.wCode;
  return DISP_E_EXCEPTION;
}

ComVariants::ComVariants(std::size_t count) : count_(count) {
  // A heap array is allocated only when count exceeds kInline. Every slot is initialised so that
  // the destructor can clear each one.
  if (count_ > kInline) heap_ = std::make_unique<VARIANT[]>(count_);
  for (std::size_t i = 0; i < count_; ++i) VariantInit(&Data()[i]);
}

ComVariants::~ComVariants() {
  // Clearing each slot releases whatever the VARIANTs hold, such as BSTRs and interface
  // references.
  for (std::size_t i = 0; i < count_; ++i) VariantClear(&Data()[i]);
}

}  // namespace vellicor::platform::win32
