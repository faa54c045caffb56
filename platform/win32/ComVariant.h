// VARIANT <-> Variant, keeping the type code. Objects cross through two small hooks so that
// the host client (DispatchClient) and the stand-in's COM face can each decide what an
// IDispatch pointer becomes on its side.
#pragma once

#include "base/com/ComError.h"
#include "base/com/Variant.h"
#include "addin/host/Dispatch.h"
#include "platform/win32/ComExportable.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

// Turns a non-null IDispatch into a host object; must take its own reference when it keeps one.
using ObjectImport = DispatchPtr (*)(IDispatch* object);
// Turns a non-null host object into a new IDispatch reference; throws ComError to refuse.
using ObjectExport = IDispatch* (*)(const DispatchPtr& object);

// Reads a VARIANT (VT_BYREF values are read through). Throws ComError(DISP_E_TYPEMISMATCH) for
// the types Variant cannot keep (arrays, records).
Variant FromComVariant(const VARIANT& value, ObjectImport importObject);

// Writes `value` into `out`, which the caller has initialised and later clears. Throws ComError
// (E_OUTOFMEMORY, or what `exportObject` throws); `out` then stays empty.
void ToComVariant(const Variant& value, VARIANT& out, ObjectExport exportObject);

// The exporter of DispatchClient: objects that are ComExportable, others refused.
IDispatch* ExportComExportable(const DispatchPtr& object);

// The HRESULT of an EXCEPINFO: its scode, or its 16-bit wCode mapped as automation does
// (0x80040200 + wCode), or DISP_E_EXCEPTION when it carries neither.
HRESULT ExceptionCode(const EXCEPINFO& info);

// An array of VARIANTs cleared when it goes.
class ComVariants {
 public:
  explicit ComVariants(std::size_t count);
  ~ComVariants();
  ComVariants(const ComVariants&) = delete;
  ComVariants& operator=(const ComVariants&) = delete;
  VARIANT* Data() { return count_ <= kInline ? inline_ : heap_.get(); }
  VARIANT& operator[](std::size_t i) { return Data()[i]; }

 private:
  static constexpr std::size_t kInline = 4;
  std::size_t count_;
  VARIANT inline_[kInline];
  std::unique_ptr<VARIANT[]> heap_;
};

}  // namespace vellicor::platform::win32
