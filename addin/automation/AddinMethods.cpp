/*
 * Holds the thirteen automation methods in one constant table. Each entry pairs a DISPID, name and
 * parameter list with a lambda that converts the Variant arguments and calls the matching add-in
 * entry point. Lookups scan the table linearly, by DISPID or by name ignoring case.
 * InvokeAddinMethod resolves the DISPID, then checks the argument count against the in-parameters
 * only, and only then converts. A ComError thrown while converting becomes the returned HRESULT.
 */
#include "addin/automation/AddinMethods.h"

#include "addin/VellicorAddin.h"
#include "base/com/ComError.h"
#include "base/text/Utf16.h"

namespace vellicor {

namespace {

// Empty, null and omitted arguments all become a null pointer, so a caller that passes nothing
// gets null rather than an error. Any other non-object variant throws DISP_E_TYPEMISMATCH, which
// InvokeAddinMethod returns as its result.
DispatchPtr DispatchArg(const Variant& v) {
  if (v.IsEmpty() || v.IsNull() || v.IsMissing()) return nullptr;
  if (!v.IsObject()) throw ComError(hr::DispTypeMismatch);
  return v.ToObject();
}

// An omitted string argument becomes an empty string; every other kind goes through the Variant's
// own string conversion.
std::u16string StringArg(const Variant& v) { return v.IsMissing() ? std::u16string() : v.ToString(); }

// The picture is written into result even when hr reports a failure, so a caller that gives a
// result gets a value, possibly a null object; a null result pointer skips the write.
HRESULT PictureResult(HRESULT hr, const DispatchPtr& picture, Variant* result) {
  if (result) *result = Variant::Object(picture);
  return hr;
}

// The retval entries are listed but never passed in args; InParameterCount leaves them out when it
// counts.
constexpr MethodParam kImageId[] = {{u"pbstrImageId", ParamKind::BstrPointerIn}, {u"ppdispImage", ParamKind::PictureRetval}};
constexpr MethodParam kImageControl[] = {{u"pControl", ParamKind::DispatchIn}, {u"ppdispImage", ParamKind::PictureRetval}};
constexpr MethodParam kFinishControl[] = {{u"pIDispControl", ParamKind::DispatchIn}};
constexpr MethodParam kControl[] = {{u"pDispControl", ParamKind::DispatchIn}};
constexpr MethodParam kApplication[] = {{u"Application", ParamKind::DispatchIn}};
constexpr MethodParam kSelectedRange[] = {{u"bSelectedRange", ParamKind::LongIn}};

// The lambdas index args directly; that is in range only because InvokeAddinMethod has already
// matched the count against the in-parameters.
constexpr AddinMethod kMethods[] = {
    {1, u"LoadAutoCADImage", kImageId,
     [](CVellicorAddin& a, std::span<const Variant> args, Variant* r) {
       DispatchPtr picture;
       return PictureResult(a.LoadAutoCADImage(StringArg(args[0]), picture), picture, r);
     }},
    {2, u"GetAutoCADImage", kImageControl,
     [](CVellicorAddin& a, std::span<const Variant> args, Variant* r) {
       DispatchPtr picture;
       return PictureResult(a.GetAutoCADImage(DispatchArg(args[0]), picture), picture, r);
     }},
    {3, u"OnRibbonFinish", kFinishControl,
     [](CVellicorAddin& a, std::span<const Variant> args, Variant*) { return a.OnRibbonFinish(DispatchArg(args[0])); }},
    {4, u"OnRibbonRangeImport", kControl,
     [](CVellicorAddin& a, std::span<const Variant> args, Variant*) { return a.OnRibbonRangeImport(DispatchArg(args[0])); }},
    {5, u"OnRibbonOptions", kControl,
     [](CVellicorAddin& a, std::span<const Variant> args, Variant*) { return a.OnRibbonOptions(DispatchArg(args[0])); }},
    {6, u"OnRibbonHelp", kControl,
     [](CVellicorAddin& a, std::span<const Variant> args, Variant*) { return a.OnRibbonHelp(DispatchArg(args[0])); }},
    {7, u"InitApp", kApplication,
     [](CVellicorAddin& a, std::span<const Variant> args, Variant*) { return a.InitApp(DispatchArg(args[0])); }},
    {8, u"Vellicor_Finish", {}, [](CVellicorAddin& a, std::span<const Variant>, Variant*) { return a.Vellicor_Finish(); }},
    {9, u"Vellicor_RangeImport", {},
     [](CVellicorAddin& a, std::span<const Variant>, Variant*) { return a.Vellicor_RangeImport(); }},
    {10, u"Vellicor_Option", {}, [](CVellicorAddin& a, std::span<const Variant>, Variant*) { return a.Vellicor_Option(); }},
    {11, u"Vellicor_Help", {}, [](CVellicorAddin& a, std::span<const Variant>, Variant*) { return a.Vellicor_Help(); }},
    {12, u"UninitApp", {}, [](CVellicorAddin& a, std::span<const Variant>, Variant*) { return a.UninitApp(); }},
    {13, u"ImportWorksheet", kSelectedRange,
     [](CVellicorAddin& a, std::span<const Variant> args, Variant*) { return a.ImportWorksheetMethod(args[0].ToInt32()); }},
};

}  // namespace

std::span<const AddinMethod> AddinMethods() { return kMethods; }

const AddinMethod* FindAddinMethod(std::int32_t dispid) {
  for (const auto& m : kMethods)
    if (m.dispid == dispid) return &m;
  return nullptr;
}

const AddinMethod* FindAddinMethod(std::u16string_view name) {
  for (const auto& m : kMethods)
    if (text::EqualsIgnoreCase(m.name, name)) return &m;
  return nullptr;
}

std::u16string MethodHelpString(const AddinMethod& method) { return u"method " + std::u16string(method.name); }

// Counts only the parameters a caller passes. For example, LoadAutoCADImage lists two parameters
// but expects one argument, because its image is the retval.
std::size_t InParameterCount(const AddinMethod& method) {
  std::size_t n = 0;
  for (const auto& p : method.params) n += p.kind != ParamKind::PictureRetval;
  return n;
}

HRESULT InvokeAddinMethod(CVellicorAddin& addin, std::int32_t dispid, std::span<const Variant> args, Variant* result) {
  const AddinMethod* method = FindAddinMethod(dispid);
  if (!method) return hr::DispMemberNotFound;
  if (args.size() != InParameterCount(*method)) return hr::DispBadParamCount;
  try {
    return method->invoke(addin, args, result);
  } catch (const ComError& e) {
    return e.Error();  // an argument that does not convert
  }
}

}  // namespace vellicor
