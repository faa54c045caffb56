// CVellicorApp: the library's one application object. Loading the library starts it (the COM
// module learns its object table and type library), unloading stops it. The Windows library's
// four exports are thin calls into the core:
//   DllCanUnloadNow      -> ComModule::Instance().CanUnloadNow()
//   DllGetClassObject    -> ClassFactory::GetClassObject(clsid, iid, factory)
//   DllRegisterServer    -> registration::RegisterServer(module path, registry, type library)
//   DllUnregisterServer  -> registration::UnregisterServer(module path, registry, type library)
#pragma once

namespace vellicor {

class CVellicorApp {
 public:
  // Library load: initialises the COM module (one class, CVellicorAddin; the add-in's type
  // library). Returns true.
  bool InitInstance();
  // Library unload: terminates the COM module.
  void ExitInstance();
};

}  // namespace vellicor
