/*
 * Reads raw resources from a module, turns picture bytes into an OLE picture, and maps Windows
 * language ids onto the library's two languages. Find reports one of three outcomes: not found,
 * found but not lockable, or loaded with its bytes and size. LoadPicture reads an IPictureDisp
 * from a memory stream over the bytes and wraps it in a DispatchClient.
 */
#include "platform/win32/Win32Resources.h"

#include "platform/win32/ComRef.h"
#include "platform/win32/DispatchClient.h"
#include "platform/win32/Module.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

#include <olectl.h>
#include <shlwapi.h>

namespace vellicor::platform::win32 {

resources::Language LanguageForLangId(std::uint16_t langId) {
  // Only the primary language is compared, so every Japanese sublanguage gives Japanese and every
  // other id gives English.
  return PRIMARYLANGID(langId) == LANG_JAPANESE ? resources::Language::Japanese : resources::Language::English;
}

resources::Language UserUiLanguage() { return LanguageForLangId(GetUserDefaultUILanguage()); }

Win32Resources::Win32Resources(void* module) : module_(module ? module : ThisModule()) {}

ResourceData Win32Resources::Find(std::u16string_view type, std::uint16_t id) {
  HMODULE module = static_cast<HMODULE>(module_);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), Wide(type).c_str());
  // A missing resource returns a default ResourceData; a resource that is found but cannot be
  // locked is reported as Unloadable below.
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  DWORD size = SizeofResource(module, found);
  if (!data) return {ResourceData::State::Unloadable, {}};
  return {ResourceData::State::Loaded, {static_cast<const std::byte*>(data), size}};
}

HRESULT Win32Resources::LoadPicture(std::span<const std::byte> bytes, DispatchPtr& picture) {
  // The out parameter is cleared first, so every failure return leaves it empty.
  picture = nullptr;
  ComRef<IStream> stream(
      SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
  if (!stream) return E_OUTOFMEMORY;
  ComRef<IDispatch> loaded;
  // The whole stream, not runnable.
  HRESULT hr = OleLoadPicture(stream.Get(), static_cast<LONG>(bytes.size()), FALSE, IID_IPictureDisp, loaded.OutVoid());
  if (FAILED(hr)) return hr;
  if (!loaded) return E_FAIL;
  // Detach passes the reference to DispatchClient::Adopt, so the ComRef no longer releases it.
  picture = DispatchClient::Adopt(loaded.Detach());
  return S_OK;
}

}  // namespace vellicor::platform::win32
