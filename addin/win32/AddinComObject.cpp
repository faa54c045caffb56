/*
 * Exposes the core AddinObject to COM as one object with several vtables: IVellicorAddin on the
 * object itself, and member "faces" for the inner IUnknown, ISupportErrorInfo, _IDTExtensibility2
 * and IRibbonExtensibility. Only Inner counts references. Every other face's IUnknown goes through
 * Controlling(), which is the outer object when aggregated and inner_ otherwise. Each IDispatch
 * call is answered from the type information named by an IID, and each incoming call other than
 * GetTypeInfoCount runs through EntryPoint. EntryPoint makes the library current and turns
 * exceptions into HRESULTs before forwarding to the core CVellicorAddin via Addin().
 */
#include "addin/win32/AddinComObject.h"

#include <new>
#include <string>

#include "base/com/Identifiers.h"
#include "addin/win32/Guids.h"
#include "addin/win32/Library.h"
#include "addin/win32/TypeLibraries.h"
#include "platform/win32/ComRef.h"
#include "platform/win32/DispatchClient.h"
#include "platform/win32/WideText.h"

namespace vellicor::library {

namespace {

using platform::win32::BstrText;
using platform::win32::ComRef;
using platform::win32::DispatchClient;

// This is the outer unknown for the object being created. It is passed through a global because
// Create takes no parameters; CreatingFor sets it for the length of a creation.
IUnknown* g_creatingFor = nullptr;

// The core's Guid values are converted once, at static initialization, into the system GUIDs the
// type-library helpers take.
const GUID kIidVellicorAddin = ToIid(IID_IVellicorAddin);
const GUID kIidExtensibility = ToIid(IID__IDTExtensibility2);
const GUID kIidRibbon = ToIid(IID_IRibbonExtensibility);

// This maps each Office interface to its IID so that OfficeFace picks the right type information.
// Only the two specializations below exist.
template <typename Interface>
const GUID& FaceIid();
template <>
const GUID& FaceIid<_IDTExtensibility2>() { return kIidExtensibility; }
template <>
const GUID& FaceIid<IRibbonExtensibility>() { return kIidRibbon; }

// An entry point from outside: the library is current, and nothing thrown crosses into the
// caller (the core's entry points catch their own failures; this is the last fence).
template <typename F>
::HRESULT EntryPoint(F&& body) {
  // The Scope lives until body has returned, so the library stays current for the whole call.
  Scope scope;
  try {
    // The body may return the core's HRESULT type, which is converted to the system one.
    return static_cast<::HRESULT>(body());
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported as E_OUTOFMEMORY; any other exception becomes
    // E_UNEXPECTED.
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace

// ---- creation ----

AddinComObject::CreatingFor::CreatingFor(IUnknown* outer) : previous_(g_creatingFor) { g_creatingFor = outer; }
// Restoring the saved value lets creations nest, each seeing its own outer object.
AddinComObject::CreatingFor::~CreatingFor() { g_creatingFor = previous_; }

// The object is made on the heap, and the outer object is read from the current CreatingFor, or
// null outside one.
AddinObject* AddinComObject::Create() { return new AddinComObject(g_creatingFor); }

// Each face's self points back here so its methods reach the object. The faces are members, so
// they live exactly as long as the object.
AddinComObject::AddinComObject(IUnknown* outer) : outer_(outer) {
  inner_.self = this;
  errorInfo_.self = this;
  extensibility_.self = this;
  ribbon_.self = this;
  // What connection publishes as the Object of the add-in's host entry: this object's own
  // IDispatch, so automation clients reach the methods through the type library.
  Addin().SetAutomationObjectMaker([this] { return DispatchClient::Attach(static_cast<IVellicorAddin*>(this)); });
}

// VellicorAddin and Dispatch share one pointer because IVellicorAddin is the object's IDispatch.
// Unknown yields inner_, the non-delegating IUnknown, even when the object is aggregated.
void* AddinComObject::InterfacePointer(AddinInterface which) {
  switch (which) {
    case AddinInterface::Unknown: return static_cast<IUnknown*>(&inner_);
    case AddinInterface::VellicorAddin:
    case AddinInterface::Dispatch: return static_cast<IVellicorAddin*>(this);
    case AddinInterface::SupportErrorInfo: return static_cast<ISupportErrorInfo*>(&errorInfo_);
    case AddinInterface::DTExtensibility2: return static_cast<_IDTExtensibility2*>(&extensibility_);
    case AddinInterface::RibbonExtensibility: return static_cast<IRibbonExtensibility*>(&ribbon_);
  }
  // This is reached only for a value outside the enumerators handled above.
  return nullptr;
}

// ---- the inner, counting IUnknown ----

::HRESULT AddinComObject::Inner::QueryInterface(REFIID riid, void** out) {
  // A null out yields E_POINTER; otherwise *out is cleared first so that every failure leaves null
  // behind.
  if (!out) return E_POINTER;
  *out = nullptr;
  // The core's interface table decides which IIDs are answered.
  auto which = AddinObject::FindInterface(FromIid(riid));
  if (!which) return E_NOINTERFACE;
  auto* answer = static_cast<IUnknown*>(self->InterfacePointer(*which));
  // Through the interface handed out, so that an aggregated object's interfaces count on the
  // outer object, as its releases will.
  answer->AddRef();
  *out = answer;
  // For the inner IUnknown the AddRef counts on the object; for any other face it goes to
  // Controlling(), the outer object when aggregated.
  return S_OK;
}

// The AddinObject:: qualification reaches the core's counter directly, bypassing
// AddinComObject::AddRef, which would delegate to the outer object.
ULONG AddinComObject::Inner::AddRef() { return self->AddinObject::AddRef(); }
ULONG AddinComObject::Inner::Release() {
  Scope scope;  // the last release ends the log session and releases the host
  return self->AddinObject::Release();
}

// ---- IUnknown of the faces ----

::HRESULT AddinComObject::QueryInterface(REFIID riid, void** out) { return Controlling()->QueryInterface(riid, out); }
// The IUnknown methods of IVellicorAddin delegate to Controlling(), so under aggregation they act
// on the outer object.
ULONG AddinComObject::AddRef() { return Controlling()->AddRef(); }
ULONG AddinComObject::Release() { return Controlling()->Release(); }

::HRESULT AddinComObject::ErrorInfoFace::QueryInterface(REFIID riid, void** out) {
  // This face keeps no count of its own; it answers and counts through the controlling unknown.
  return self->Controlling()->QueryInterface(riid, out);
}
ULONG AddinComObject::ErrorInfoFace::AddRef() { return self->Controlling()->AddRef(); }
ULONG AddinComObject::ErrorInfoFace::Release() { return self->Controlling()->Release(); }

::HRESULT AddinComObject::ErrorInfoFace::InterfaceSupportsErrorInfo(REFIID riid) {
  // The core decides, from its own interface table, which interfaces report rich error
  // information.
  return AddinObject::InterfaceSupportsErrorInfo(FromIid(riid));
}

// These OfficeFace definitions live only in this file; the explicit instantiations at its end
// produce them for both Office faces.
template <typename Interface>
::HRESULT AddinComObject::OfficeFace<Interface>::QueryInterface(REFIID riid, void** out) {
  return self->Controlling()->QueryInterface(riid, out);
}
template <typename Interface>
ULONG AddinComObject::OfficeFace<Interface>::AddRef() {
  return self->Controlling()->AddRef();
}
template <typename Interface>
ULONG AddinComObject::OfficeFace<Interface>::Release() {
  return self->Controlling()->Release();
}

// ---- IDispatch ----

::HRESULT AddinComObject::GetTypeInfoCount(UINT* count) { return TypeInfoCount(count); }

::HRESULT AddinComObject::GetTypeInfo(UINT index, LCID, ITypeInfo** out) {
  // IVellicorAddin's type information serves this IDispatch.
  return EntryPoint([&] { return TypeInfoOf(kIidVellicorAddin, index, out); });
}

::HRESULT AddinComObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  // Names and DISPIDs come from that same type information, so they match the type library.
  return EntryPoint([&] { return IdsOfNames(kIidVellicorAddin, riid, names, count, ids); });
}

::HRESULT AddinComObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO* exception, UINT* argError) {
  return EntryPoint([&] {
    // The type information calls the IVellicorAddin vtable methods below, each of which enters
    // EntryPoint again; Scope restores the previous services, so the nesting unwinds cleanly.
    return InvokeByTypeInfo(kIidVellicorAddin, static_cast<IVellicorAddin*>(this), id, riid, flags, params, result,
                            exception, argError);
  });
}

template <typename Interface>
::HRESULT AddinComObject::OfficeFace<Interface>::GetTypeInfoCount(UINT* count) {
  return TypeInfoCount(count);
}

template <typename Interface>
::HRESULT AddinComObject::OfficeFace<Interface>::GetTypeInfo(UINT index, LCID, ITypeInfo** out) {
  // FaceIid picks the Office interface's own type information.
  return EntryPoint([&] { return TypeInfoOf(FaceIid<Interface>(), index, out); });
}

template <typename Interface>
::HRESULT AddinComObject::OfficeFace<Interface>::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                                                               DISPID* ids) {
  return EntryPoint([&] { return IdsOfNames(FaceIid<Interface>(), riid, names, count, ids); });
}

template <typename Interface>
::HRESULT AddinComObject::OfficeFace<Interface>::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                                        VARIANT* result, EXCEPINFO* exception, UINT* argError) {
  return EntryPoint([&] {
    // this is the face itself, so invoked methods reach the ExtensibilityFace or RibbonFace
    // overrides.
    return InvokeByTypeInfo(FaceIid<Interface>(), static_cast<Interface*>(this), id, riid, flags, params, result,
                            exception, argError);
  });
}

// ---- IVellicorAddin ----

::HRESULT AddinComObject::LoadPicture(IPictureDisp** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The core fills picture with the loaded image and returns its result.
  DispatchPtr picture;
  auto hr = static_cast<::HRESULT>(Addin().LoadAutoCADImage({}, picture));
  // Only a picture the platform can export yields an interface. If there is none, *out stays null
  // and the core's result is returned.
  if (auto* exportable = dynamic_cast<platform::win32::ComExportable*>(picture.get())) {
    // ComRef releases this new reference at scope end, while the QueryInterface below adds the
    // reference handed to the caller.
    ComRef<IDispatch> dispatch(exportable->NewComReference());
    if (!dispatch) return E_FAIL;
    ::HRESULT qi = dispatch->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(out));
    // A failed query is returned in place of the core's result.
    if (FAILED(qi)) return qi;
  }
  // On success this is still the core's result from LoadAutoCADImage.
  return hr;
}

::HRESULT AddinComObject::LoadAutoCADImage(BSTR*, IPictureDisp** ppdispImage) {
  // The image id argument is ignored; both image methods load the same picture.
  return EntryPoint([&] { return LoadPicture(ppdispImage); });
}

::HRESULT AddinComObject::GetAutoCADImage(IDispatch*, IPictureDisp** ppdispImage) {
  // The control argument is ignored here as well.
  return EntryPoint([&] { return LoadPicture(ppdispImage); });
}

::HRESULT AddinComObject::OnRibbonFinish(IDispatch* control) {
  // Each ribbon callback wraps the incoming control as a DispatchClient for the core.
  return EntryPoint([&] { return Addin().OnRibbonFinish(DispatchClient::Attach(control)); });
}

::HRESULT AddinComObject::OnRibbonRangeImport(IDispatch* control) {
  return EntryPoint([&] { return Addin().OnRibbonRangeImport(DispatchClient::Attach(control)); });
}

::HRESULT AddinComObject::OnRibbonOptions(IDispatch* control) {
  return EntryPoint([&] { return Addin().OnRibbonOptions(DispatchClient::Attach(control)); });
}

::HRESULT AddinComObject::OnRibbonHelp(IDispatch* control) {
  return EntryPoint([&] { return Addin().OnRibbonHelp(DispatchClient::Attach(control)); });
}

::HRESULT AddinComObject::InitApp(IDispatch* application) {
  // The host application is wrapped the same way before the core's InitApp sees it.
  return EntryPoint([&] { return Addin().InitApp(DispatchClient::Attach(application)); });
}

::HRESULT AddinComObject::Vellicor_Finish() {
  return EntryPoint([&] { return Addin().Vellicor_Finish(); });
}

::HRESULT AddinComObject::Vellicor_RangeImport() {
  return EntryPoint([&] { return Addin().Vellicor_RangeImport(); });
}

::HRESULT AddinComObject::Vellicor_Option() {
  return EntryPoint([&] { return Addin().Vellicor_Option(); });
}

::HRESULT AddinComObject::Vellicor_Help() {
  return EntryPoint([&] { return Addin().Vellicor_Help(); });
}

::HRESULT AddinComObject::UninitApp() {
  return EntryPoint([&] { return Addin().UninitApp(); });
}

::HRESULT AddinComObject::ImportWorksheet(LONG bSelectedRange) {
  // LONG and std::int32_t have the same width on Windows, so the flag passes through unchanged.
  return EntryPoint([&] { return Addin().ImportWorksheetMethod(static_cast<std::int32_t>(bSelectedRange)); });
}

// ---- _IDTExtensibility2 (the connect and remove modes and the custom arrays are not used) ----

::HRESULT AddinComObject::ExtensibilityFace::OnConnection(IDispatch* application, ext_ConnectMode, IDispatch* instance,
                                                          SAFEARRAY**) {
  return EntryPoint([&] {
    // Both the application and the add-in instance are wrapped for the core.
    return self->Addin().OnConnection(DispatchClient::Attach(application), DispatchClient::Attach(instance));
  });
}

::HRESULT AddinComObject::ExtensibilityFace::OnDisconnection(ext_DisconnectMode, SAFEARRAY**) {
  // The remaining extensibility events are forwarded as they are.
  return EntryPoint([&] { return self->Addin().OnDisconnection(); });
}

::HRESULT AddinComObject::ExtensibilityFace::OnAddInsUpdate(SAFEARRAY**) {
  return EntryPoint([&] { return self->Addin().OnAddInsUpdate(); });
}

::HRESULT AddinComObject::ExtensibilityFace::OnStartupComplete(SAFEARRAY**) {
  return EntryPoint([&] { return self->Addin().OnStartupComplete(); });
}

::HRESULT AddinComObject::ExtensibilityFace::OnBeginShutdown(SAFEARRAY**) {
  return EntryPoint([&] { return self->Addin().OnBeginShutdown(); });
}

// ---- IRibbonExtensibility ----

::HRESULT AddinComObject::RibbonFace::GetCustomUI(BSTR ribbonId, BSTR* ribbonXml) {
  return EntryPoint([&]() -> ::HRESULT {
    std::u16string xml;
    // A null ribbonXml reaches the core as a null output, and the core answers with its own code.
    auto hr = static_cast<::HRESULT>(self->Addin().GetCustomUI(BstrText(ribbonId), ribbonXml ? &xml : nullptr));
    // Any result other than S_OK, success codes included, is returned without allocating a string.
    if (hr != S_OK) return hr;
    // The UTF-16 XML is copied into a new BSTR, which the caller then owns.
    BSTR text = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(xml.data()), static_cast<UINT>(xml.size()));
    if (!text) return E_OUTOFMEMORY;
    *ribbonXml = text;
    return S_OK;
  });
}

// These explicit instantiations emit the OfficeFace methods defined above for both Office faces.
template struct AddinComObject::OfficeFace<_IDTExtensibility2>;
template struct AddinComObject::OfficeFace<IRibbonExtensibility>;

}  // namespace vellicor::library
