// IVellicorAddin, the add-in's dual automation interface, declared once: DISPIDs, names,
// parameters and help strings of its thirteen methods in vtable order, each bound to the add-in
// object's entry point. The type library, the IDispatch of the Windows layer and the in-process
// automation object are all built from this table.
//
//   const AddinMethod* m = FindAddinMethod(u"OnRibbonFinish");   // what GetIDsOfNames answers
//   InvokeAddinMethod(addin, m->dispid, args, &result);          // what Invoke does
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/com/Guid.h"
#include "base/com/Hresult.h"
#include "base/com/Identifiers.h"
#include "base/com/Variant.h"

namespace vellicor {

class CVellicorAddin;

inline constexpr std::u16string_view kAddinInterfaceName = u"IVellicorAddin";
inline constexpr std::u16string_view kAddinInterfaceHelp = u"IVellicorAddin2025 Interface";

enum class ParamKind : std::uint8_t {
  BstrPointerIn,  // [in] BSTR*
  DispatchIn,     // [in] IDispatch*
  PictureRetval,  // [out, retval] IPictureDisp**
  LongIn,         // [in] long (32-bit signed)
};

struct MethodParam {
  std::u16string_view name;
  ParamKind kind;
};

// Arguments in their natural order, in-parameters only; a retval comes back in `result`.
using MethodInvoker = HRESULT (*)(CVellicorAddin& addin, std::span<const Variant> args, Variant* result);

struct AddinMethod {
  std::int32_t dispid;
  std::u16string_view name;
  std::span<const MethodParam> params;
  MethodInvoker invoke;
};

std::span<const AddinMethod> AddinMethods();  // vtable order, DISPIDs 1 to 13
const AddinMethod* FindAddinMethod(std::int32_t dispid);
// By name, ignoring case as GetIDsOfNames does.
const AddinMethod* FindAddinMethod(std::u16string_view name);
// "method " followed by the method's name.
std::u16string MethodHelpString(const AddinMethod& method);
std::size_t InParameterCount(const AddinMethod& method);

// Calls a method by DISPID. DISP_E_MEMBERNOTFOUND for an unknown DISPID, DISP_E_BADPARAMCOUNT
// for a wrong number of arguments, DISP_E_TYPEMISMATCH (or the conversion's error) for an
// argument of the wrong kind; otherwise the method's own result. An empty, null or omitted
// IDispatch argument is a null pointer.
HRESULT InvokeAddinMethod(CVellicorAddin& addin, std::int32_t dispid, std::span<const Variant> args, Variant* result);

}  // namespace vellicor
