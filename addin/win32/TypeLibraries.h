// The library's two type libraries, loaded from its own resources: TYPELIB 1 describes
// IVellicorAddin (registered with the class), TYPELIB 2 the Office interfaces the object also
// answers (never registered). Their type information serves the object's IDispatch faces.
#pragma once

#include "platform/win32/Win32.h"

namespace vellicor::library {

// The type information of an interface of either library, loaded at the first call. `described`
// is what GetTypeInfo hands out (the dispatch view of a dual interface); `callable` is the
// vtable view through which ITypeInfo::Invoke calls the object. No references are added.
struct InterfaceTypeInfo {
  ITypeInfo* described = nullptr;
  ITypeInfo* callable = nullptr;
};
::HRESULT FindInterfaceTypeInfo(REFIID iid, InterfaceTypeInfo& out);

// IDispatch over the type information of `iid`, for an object whose interface pointer is `self`.
::HRESULT TypeInfoCount(UINT* count);
::HRESULT TypeInfoOf(REFIID iid, UINT index, ITypeInfo** out);
::HRESULT IdsOfNames(REFIID iid, REFIID riid, LPOLESTR* names, UINT count, DISPID* ids);
::HRESULT InvokeByTypeInfo(REFIID iid, void* self, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argError);

// The system's type-library registration of TYPELIB 1 (no help folder), and its removal. A
// library that is not registered counts as removed.
::HRESULT RegisterTypeLibrary();
::HRESULT UnregisterTypeLibrary();

// Lets go of the loaded libraries (the library is being unloaded).
void ReleaseTypeLibraries();

}  // namespace vellicor::library
