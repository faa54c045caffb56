#include "addin/win32/TypeLibraries.h"

#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "addin/win32/Library.h"
#include "platform/win32/ComRef.h"
#include "platform/win32/WideText.h"

namespace vellicor::library {

namespace {

using platform::win32::ComRef;

struct Loaded {
  ComRef<ITypeLib> library;
  ::HRESULT error = S_OK;  // why it could not be loaded
};

struct CachedInfo {
  IID iid;
  ComRef<ITypeInfo> described, callable;
};

// What the library has loaded. On the heap and never destroyed by the runtime: at process exit
// nothing may be released (the system's libraries may be gone); ReleaseTypeLibraries lets go.
struct Loads {
  Loaded libraries[2];
  // Grows with the interfaces asked for (a handful): FindInterfaceTypeInfo hands out pointers
  // without references, so whatever it found must stay owned here.
  std::vector<CachedInfo> infos;
};

Loads* g_loads = nullptr;

Loads& TheLoads() {
  if (!g_loads) g_loads = new Loads();
  return *g_loads;
}

// Resource TYPELIB `index` of the library file.
Loaded& Library(int index) {
  Loaded& slot = TheLoads().libraries[index - 1];
  if (!slot.library && slot.error == S_OK) {
    std::wstring path = platform::win32::Wide(ModulePath());
    if (index != 1) path += L"\\" + std::to_wstring(index);
    slot.error = LoadTypeLibEx(path.c_str(), REGKIND_NONE, slot.library.Out());
    if (FAILED(slot.error)) slot.library.Reset();
  }
  return slot;
}

::HRESULT Load(REFIID iid, CachedInfo& out) {
  for (int index = 1; index <= 2; ++index) {
    Loaded& lib = Library(index);
    if (!lib.library) continue;
    ComRef<ITypeInfo> described;
    if (FAILED(lib.library->GetTypeInfoOfGuid(iid, described.Out())) || !described) continue;
    ComRef<ITypeInfo> callable = described;
    // A dual interface is described as a dispatch interface; its vtable half is the one
    // ITypeInfo::Invoke can call through.
    TYPEATTR* attr = nullptr;
    if (SUCCEEDED(described->GetTypeAttr(&attr))) {
      bool dual = attr->typekind == TKIND_DISPATCH && (attr->wTypeFlags & TYPEFLAG_FDUAL);
      described->ReleaseTypeAttr(attr);
      HREFTYPE ref = 0;
      ComRef<ITypeInfo> vtable;
      if (dual && SUCCEEDED(described->GetRefTypeOfImplType(-1, &ref)) &&
          SUCCEEDED(described->GetRefTypeInfo(ref, vtable.Out())) && vtable)
        callable = std::move(vtable);
    }
    out = {iid, std::move(described), std::move(callable)};
    return S_OK;
  }
  ::HRESULT error = Library(1).error;
  return FAILED(error) ? error : TYPE_E_ELEMENTNOTFOUND;
}

}  // namespace

::HRESULT FindInterfaceTypeInfo(REFIID iid, InterfaceTypeInfo& out) {
  try {
    auto& infos = TheLoads().infos;
    for (const CachedInfo& cached : infos) {
      if (IsEqualIID(cached.iid, iid)) {
        out = {cached.described.Get(), cached.callable.Get()};
        return S_OK;
      }
    }
    CachedInfo found{};
    ::HRESULT hr = Load(iid, found);
    if (FAILED(hr)) return hr;
    infos.push_back(std::move(found));
    out = {infos.back().described.Get(), infos.back().callable.Get()};
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

::HRESULT TypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

::HRESULT TypeInfoOf(REFIID iid, UINT index, ITypeInfo** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  InterfaceTypeInfo info;
  ::HRESULT hr = FindInterfaceTypeInfo(iid, info);
  if (FAILED(hr)) return hr;
  info.described->AddRef();
  *out = info.described;
  return S_OK;
}

::HRESULT IdsOfNames(REFIID iid, REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  InterfaceTypeInfo info;
  ::HRESULT hr = FindInterfaceTypeInfo(iid, info);
  if (FAILED(hr)) return hr;
  return info.callable->GetIDsOfNames(names, count, ids);
}

::HRESULT InvokeByTypeInfo(REFIID iid, void* self, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argError) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  InterfaceTypeInfo info;
  ::HRESULT hr = FindInterfaceTypeInfo(iid, info);
  if (FAILED(hr)) return hr;
  return info.callable->Invoke(self, id, flags, params, result, exception, argError);
}

::HRESULT RegisterTypeLibrary() {
  Loaded& lib = Library(1);
  if (!lib.library) return lib.error;
  std::wstring path = platform::win32::Wide(ModulePath());
  return RegisterTypeLib(lib.library.Get(), path.data(), nullptr);
}

::HRESULT UnregisterTypeLibrary() {
  Loaded& lib = Library(1);
  if (!lib.library) return lib.error;
  TLIBATTR* attr = nullptr;
  ::HRESULT hr = lib.library->GetLibAttr(&attr);
  if (FAILED(hr)) return hr;
  // A library that is not registered has nothing to remove (the system would call it an error).
  wchar_t guid[40] = {};
  StringFromGUID2(attr->guid, guid, 40);
  wchar_t key[96] = {};
  std::swprintf(key, 96, L"TypeLib\\%ls\\%x.%x", guid, attr->wMajorVerNum, attr->wMinorVerNum);
  HKEY version = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &version) == ERROR_SUCCESS) {
    RegCloseKey(version);
    hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind);
  }
  lib.library->ReleaseTLibAttr(attr);
  return hr;
}

void ReleaseTypeLibraries() {
  delete g_loads;  // the type information first (declared after the libraries), then the libraries
  g_loads = nullptr;
}

}  // namespace vellicor::library
