#include "addin/win32/TypeLibraries.h"

#include <cwchar>
#include <string>

#include "addin/win32/Library.h"
#include "platform/win32/WideText.h"

namespace vellicor::library {

namespace {

struct Loaded {
  ITypeLib* library = nullptr;
  ::HRESULT error = S_OK;  // why it could not be loaded
};

Loaded g_libraries[2];

// Resource TYPELIB `index` of the library file.
Loaded& Library(int index) {
  Loaded& slot = g_libraries[index - 1];
  if (!slot.library && slot.error == S_OK) {
    std::wstring path = platform::win32::Wide(ModulePath());
    if (index != 1) path += L"\\" + std::to_wstring(index);
    slot.error = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &slot.library);
    if (FAILED(slot.error)) slot.library = nullptr;
  }
  return slot;
}

struct CachedInfo {
  IID iid;
  InterfaceTypeInfo info;
};

CachedInfo g_infos[4];
int g_infoCount = 0;

::HRESULT Load(REFIID iid, InterfaceTypeInfo& out) {
  for (int index = 1; index <= 2; ++index) {
    Loaded& lib = Library(index);
    if (!lib.library) continue;
    ITypeInfo* described = nullptr;
    if (FAILED(lib.library->GetTypeInfoOfGuid(iid, &described))) continue;
    ITypeInfo* callable = described;
    callable->AddRef();
    // A dual interface is described as a dispatch interface; its vtable half is the one
    // ITypeInfo::Invoke can call through.
    TYPEATTR* attr = nullptr;
    if (SUCCEEDED(described->GetTypeAttr(&attr))) {
      bool dual = attr->typekind == TKIND_DISPATCH && (attr->wTypeFlags & TYPEFLAG_FDUAL);
      described->ReleaseTypeAttr(attr);
      HREFTYPE ref = 0;
      ITypeInfo* vtable = nullptr;
      if (dual && SUCCEEDED(described->GetRefTypeOfImplType(-1, &ref)) &&
          SUCCEEDED(described->GetRefTypeInfo(ref, &vtable))) {
        callable->Release();
        callable = vtable;
      }
    }
    out = {described, callable};
    return S_OK;
  }
  ::HRESULT error = Library(1).error;
  return FAILED(error) ? error : TYPE_E_ELEMENTNOTFOUND;
}

}  // namespace

::HRESULT FindInterfaceTypeInfo(REFIID iid, InterfaceTypeInfo& out) {
  for (int i = 0; i < g_infoCount; ++i) {
    if (IsEqualIID(g_infos[i].iid, iid)) {
      out = g_infos[i].info;
      return S_OK;
    }
  }
  ::HRESULT hr = Load(iid, out);
  if (SUCCEEDED(hr) && g_infoCount < static_cast<int>(std::size(g_infos))) g_infos[g_infoCount++] = {iid, out};
  return hr;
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
  return RegisterTypeLib(lib.library, path.data(), nullptr);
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
  for (int i = 0; i < g_infoCount; ++i) {
    g_infos[i].info.described->Release();
    g_infos[i].info.callable->Release();
  }
  g_infoCount = 0;
  for (Loaded& lib : g_libraries) {
    if (lib.library) lib.library->Release();
    lib = {};
  }
}

}  // namespace vellicor::library
