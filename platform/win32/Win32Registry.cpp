/*
 * Thin wrappers over the Win32 registry calls. Each one maps the RegKey through Key, converts
 * UTF-16 names with Wide and returns the system's status unchanged. Opened and created keys come
 * back as the HKEY value itself, and the predefined hive keys are never closed.
 */
#include "platform/win32/Win32Registry.h"

#include <string>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

namespace {

// The system's predefined keys are sign-extended 32-bit values on 64-bit Windows; the
// platform's are not.
HKEY Key(RegKey key) {
  switch (key) {
    case reg::ClassesRoot: return HKEY_CLASSES_ROOT;
    case reg::CurrentUser: return HKEY_CURRENT_USER;
    case reg::LocalMachine: return HKEY_LOCAL_MACHINE;
    // Any other value is taken as an HKEY that OpenKey or CreateKey handed out earlier.
    default: return reinterpret_cast<HKEY>(key);
  }
}

bool IsPredefined(RegKey key) {
  return key == reg::ClassesRoot || key == reg::CurrentUser || key == reg::LocalMachine;
}

}  // namespace

LSTATUS Win32Registry::OpenKey(RegKey parent, std::u16string_view subKey, std::uint32_t access, RegKey& out) {
  HKEY h = nullptr;
  LSTATUS status = RegOpenKeyExW(Key(parent), Wide(subKey).c_str(), 0, access, &h);
  // Out is 0 on failure, so the caller never holds a stale handle.
  out = status == ERROR_SUCCESS ? reinterpret_cast<RegKey>(h) : 0;
  return status;
}

LSTATUS Win32Registry::CreateKey(RegKey parent, std::u16string_view subKey, std::uint32_t access, RegKey& out) {
  HKEY h = nullptr;
  LSTATUS status = RegCreateKeyExW(Key(parent), Wide(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                   nullptr, &h, nullptr);
  out = status == ERROR_SUCCESS ? reinterpret_cast<RegKey>(h) : 0;
  return status;
}

LSTATUS Win32Registry::CloseKey(RegKey key) {
  // Hive keys report success without RegCloseKey, so a caller may close whatever it was given,
  // including a hive passed straight through.
  if (IsPredefined(key)) return ERROR_SUCCESS;
  return RegCloseKey(Key(key));
}

LSTATUS Win32Registry::QueryValue(RegKey key, std::u16string_view name, std::uint32_t* type, std::byte* data,
                                  std::uint32_t* size) {
  DWORD t = 0;
  DWORD n = size ? *size : 0;
  LSTATUS status = RegQueryValueExW(Key(key), Wide(name).c_str(), nullptr, &t, reinterpret_cast<BYTE*>(data),
                                    size ? &n : nullptr);
  // Type and size are also written back on ERROR_MORE_DATA, where n holds the size needed, so a
  // caller can size a buffer and retry.
  if (type && (status == ERROR_SUCCESS || status == ERROR_MORE_DATA)) *type = t;
  if (size && (status == ERROR_SUCCESS || status == ERROR_MORE_DATA)) *size = n;
  return status;
}

LSTATUS Win32Registry::SetValue(RegKey key, std::u16string_view name, std::uint32_t type, const std::byte* data,
                                std::uint32_t size) {
  return RegSetValueExW(Key(key), Wide(name).c_str(), 0, type, reinterpret_cast<const BYTE*>(data), size);
}

LSTATUS Win32Registry::DeleteValue(RegKey key, std::u16string_view name) {
  return RegDeleteValueW(Key(key), Wide(name).c_str());
}

LSTATUS Win32Registry::DeleteKey(RegKey parent, std::u16string_view subKey) {
  // RegDeleteKeyW removes only a key that has no subkeys.
  return RegDeleteKeyW(Key(parent), Wide(subKey).c_str());
}

LSTATUS Win32Registry::EnumKey(RegKey key, std::uint32_t index, std::u16string& name) {
  wchar_t buffer[256];  // key names are at most 255 characters
  DWORD n = 256;
  LSTATUS status = RegEnumKeyExW(Key(key), index, buffer, &n, nullptr, nullptr, nullptr, nullptr);
  // The name is cleared on any failure, including ERROR_NO_MORE_ITEMS past the last key. n comes
  // back without the terminator.
  name = status == ERROR_SUCCESS ? FromWide(buffer, n) : std::u16string();
  return status;
}

LSTATUS Win32Registry::EnumValue(RegKey key, std::uint32_t index, std::u16string& name) {
  std::wstring buffer(16384, L'\0');  // value names are at most 16,383 characters
  DWORD n = static_cast<DWORD>(buffer.size());
  // n goes in as the buffer's capacity and comes back as the name's length, without the
  // terminator.
  LSTATUS status = RegEnumValueW(Key(key), index, buffer.data(), &n, nullptr, nullptr, nullptr, nullptr);
  name = status == ERROR_SUCCESS ? FromWide(buffer.data(), n) : std::u16string();
  return status;
}

}  // namespace vellicor::platform::win32
