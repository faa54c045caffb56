// Registry access with the semantics of the Win32 registry functions (RegOpenKeyExW,
// RegCreateKeyExW, RegQueryValueExW, RegSetValueExW, ...), so that the code above it is written
// once for both backends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/com/Hresult.h"

namespace vellicor::platform {

using RegKey = std::uintptr_t;
constexpr RegKey HKEY_CLASSES_ROOT = 0x80000000u;
constexpr RegKey HKEY_CURRENT_USER = 0x80000001u;
constexpr RegKey HKEY_LOCAL_MACHINE = 0x80000002u;

constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;
constexpr std::uint32_t REG_MULTI_SZ = 7;
constexpr std::uint32_t REG_QWORD = 11;

constexpr std::uint32_t KEY_READ = 0x20019;
constexpr std::uint32_t KEY_WRITE = 0x20006;
constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

class RegistryApi {
 public:
  virtual ~RegistryApi() = default;

  virtual LSTATUS OpenKey(RegKey parent, std::u16string_view subKey, std::uint32_t access, RegKey& out) = 0;
  // Opens the key, creating it and any missing parents.
  virtual LSTATUS CreateKey(RegKey parent, std::u16string_view subKey, std::uint32_t access, RegKey& out) = 0;
  virtual LSTATUS CloseKey(RegKey key) = 0;

  // RegQueryValueExW: with data null, reports the size in *size; with a buffer too small,
  // ERROR_MORE_DATA and the needed size. An empty name is the key's default value.
  virtual LSTATUS QueryValue(RegKey key, std::u16string_view name, std::uint32_t* type, std::byte* data,
                             std::uint32_t* size) = 0;
  virtual LSTATUS SetValue(RegKey key, std::u16string_view name, std::uint32_t type, const std::byte* data,
                           std::uint32_t size) = 0;
  virtual LSTATUS DeleteValue(RegKey key, std::u16string_view name) = 0;
  // Deletes a key that has no sub-keys (RegDeleteKeyW).
  virtual LSTATUS DeleteKey(RegKey parent, std::u16string_view subKey) = 0;
  // The name of the index-th sub-key, or ERROR_NO_MORE_ITEMS.
  virtual LSTATUS EnumKey(RegKey key, std::uint32_t index, std::u16string& name) = 0;
  // The name of the index-th value, or ERROR_NO_MORE_ITEMS.
  virtual LSTATUS EnumValue(RegKey key, std::uint32_t index, std::u16string& name) = 0;
};

}  // namespace vellicor::platform
