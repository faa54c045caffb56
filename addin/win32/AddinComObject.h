// CVellicorAddin as a COM object: the core's AddinObject (reference count, interface table) with
// the five interfaces of its table as real vtables. IVellicorAddin is the object's IDispatch; the
// IDispatch of every dual interface is served by the type information of its own type library,
// so names and DISPIDs are exactly those the type libraries describe. The object can be
// aggregated: every interface but the inner IUnknown then delegates to the outer object.
#pragma once

#include "addin/com/AddinObject.h"
#include "platform/win32/Win32.h"

#include "OfficeAddin_i.h"
#include "Vellicor_i.h"

namespace vellicor::library {

class AddinComObject final : public AddinObject, public IVellicorAddin {
 public:
  // The class factory's creator: a new object without references, aggregated by the outer
  // object that the factory is creating it for (CreatingFor), if any.
  static AddinObject* Create();

  // While it lives, objects the creator makes are aggregated by `outer` (null: standalone).
  class CreatingFor {
   public:
    explicit CreatingFor(IUnknown* outer);
    ~CreatingFor();
    CreatingFor(const CreatingFor&) = delete;
    CreatingFor& operator=(const CreatingFor&) = delete;

   private:
    IUnknown* previous_;
  };

  // The vtable pointer of an interface of the table; no reference is added.
  void* InterfacePointer(AddinInterface which);

  // ---- IUnknown (delegating to the controlling unknown) ----
  ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // ---- IDispatch, from TYPELIB 1 ----
  ::HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  ::HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** out) override;
  ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  ::HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

  // ---- IVellicorAddin ----
  ::HRESULT STDMETHODCALLTYPE LoadAutoCADImage(BSTR* pbstrImageId, IPictureDisp** ppdispImage) override;
  ::HRESULT STDMETHODCALLTYPE GetAutoCADImage(IDispatch* pControl, IPictureDisp** ppdispImage) override;
  ::HRESULT STDMETHODCALLTYPE OnRibbonFinish(IDispatch* pIDispControl) override;
  ::HRESULT STDMETHODCALLTYPE OnRibbonRangeImport(IDispatch* pDispControl) override;
  ::HRESULT STDMETHODCALLTYPE OnRibbonOptions(IDispatch* pDispControl) override;
  ::HRESULT STDMETHODCALLTYPE OnRibbonHelp(IDispatch* pDispControl) override;
  ::HRESULT STDMETHODCALLTYPE InitApp(IDispatch* Application) override;
  ::HRESULT STDMETHODCALLTYPE Vellicor_Finish() override;
  ::HRESULT STDMETHODCALLTYPE Vellicor_RangeImport() override;
  ::HRESULT STDMETHODCALLTYPE Vellicor_Option() override;
  ::HRESULT STDMETHODCALLTYPE Vellicor_Help() override;
  ::HRESULT STDMETHODCALLTYPE UninitApp() override;
  ::HRESULT STDMETHODCALLTYPE ImportWorksheet(LONG bSelectedRange) override;

 private:
  explicit AddinComObject(IUnknown* outer);
  ~AddinComObject() override = default;

  IUnknown* Controlling() { return outer_ ? outer_ : &inner_; }

  // The object's own IUnknown, which counts its references; never delegates.
  struct Inner final : IUnknown {
    AddinComObject* self;
    ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
  };

  struct ErrorInfoFace final : ISupportErrorInfo {
    AddinComObject* self;
    ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    ::HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;
  };

  // IDispatch of an Office interface, from TYPELIB 2.
  template <typename Interface>
  struct OfficeFace : Interface {
    AddinComObject* self;
    ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    ::HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    ::HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** out) override;
    ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    ::HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                       VARIANT* result, EXCEPINFO* exception, UINT* argError) override;
  };

  struct ExtensibilityFace final : OfficeFace<_IDTExtensibility2> {
    ::HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* Application, ext_ConnectMode ConnectMode, IDispatch* AddInInst,
                                             SAFEARRAY** custom) override;
    ::HRESULT STDMETHODCALLTYPE OnDisconnection(ext_DisconnectMode RemoveMode, SAFEARRAY** custom) override;
    ::HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) override;
    ::HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) override;
    ::HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) override;
  };

  struct RibbonFace final : OfficeFace<IRibbonExtensibility> {
    ::HRESULT STDMETHODCALLTYPE GetCustomUI(BSTR RibbonID, BSTR* RibbonXml) override;
  };

  ::HRESULT LoadPicture(IPictureDisp** out);

  IUnknown* outer_;
  Inner inner_;
  ErrorInfoFace errorInfo_;
  ExtensibilityFace extensibility_;
  RibbonFace ribbon_;
};

}  // namespace vellicor::library
