// The library's entry points: DllMain starts and stops the application object; the four exports
// (Vellicor.def) are thin calls into the core's COM module, class factory and registrar, each
// with the library current for the call.
#include "addin/com/ClassFactory.h"
#include "addin/com/ComModule.h"
#include "addin/registration/Registrar.h"
#include "addin/win32/AddinComObject.h"
#include "addin/win32/Guids.h"
#include "addin/win32/Library.h"
#include "addin/win32/TypeLibraries.h"

namespace vellicor::library {

namespace {

// IClassFactory over the core's one shared factory, whose count it keeps.
class ComClassFactory final : public IClassFactory {
 public:
  // Each DllGetClassObject call sets the core factory here, and every pointer handed out is this
  // one static object.
  void Use(ClassFactory* core) { core_ = core; }

  ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  // The counts live in the core factory; this wrapper is static and is never deleted.
  ULONG STDMETHODCALLTYPE AddRef() override { return core_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return core_->Release(); }

  ::HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The Scope comes first, so creation runs with the library current.
    Scope scope;
    // While creating is alive, AddinComObject::Create, called from the core, sees outer.
    AddinComObject::CreatingFor creating(outer);
    AddinObject* object = nullptr;
    AddinInterface which{};
    // The flag tells the core whether the object is being aggregated.
    auto hr = static_cast<::HRESULT>(core_->CreateInstance(outer != nullptr, FromIid(riid), object, which));
    if (FAILED(hr)) return hr;
    *out = static_cast<AddinComObject*>(object)->InterfacePointer(which);
    return S_OK;
  }

  ::HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    Scope scope;
    return core_->LockServer(lock != FALSE);
  }

 private:
  ClassFactory* core_ = nullptr;
};

ComClassFactory g_factory;

}  // namespace

}  // namespace vellicor::library

namespace library = vellicor::library;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      // Thread attach and detach notifications are turned off, so only process attach and detach
      // reach this function.
      DisableThreadLibraryCalls(instance);
      library::Attach(instance);
      break;
    case DLL_PROCESS_DETACH:
      // On process detach a non-null reserved means the process is ending, and Detach then skips
      // its teardown.
      library::Detach(reserved != nullptr);
      break;
    default:
      break;
  }
  return TRUE;
}

STDAPI DllCanUnloadNow() {
  library::Scope scope;
  return vellicor::ComModule::Instance().CanUnloadNow();
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  library::Scope scope;
  vellicor::ClassFactory* factory = nullptr;
  // The core checks both the class id and the interface id.
  auto hr = static_cast<::HRESULT>(vellicor::ClassFactory::GetClassObject(library::FromIid(clsid), library::FromIid(iid), factory));
  if (FAILED(hr)) return hr;
  library::g_factory.Use(factory);
  *out = static_cast<IClassFactory*>(&library::g_factory);
  return S_OK;
}

STDAPI DllRegisterServer() {
  library::Scope scope;
  // Registration gets the module path, the current registry and a callback that registers the type
  // library.
  return vellicor::registration::RegisterServer(library::ModulePath(), *vellicor::platform::Current().registry,
                                                [] { return static_cast<vellicor::HRESULT>(library::RegisterTypeLibrary()); });
}

STDAPI DllUnregisterServer() {
  library::Scope scope;
  // Unregistering mirrors this with the type library's removal.
  return vellicor::registration::UnregisterServer(library::ModulePath(), *vellicor::platform::Current().registry,
                                                  [] { return static_cast<vellicor::HRESULT>(library::UnregisterTypeLibrary()); });
}
