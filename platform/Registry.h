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
namespace reg {
// The predefined root keys.
constexpr RegKey ClassesRoot = 0x80000000u;
constexpr RegKey CurrentUser = 0x80000001u;
constexpr RegKey LocalMachine = 0x80000002u;

// Value types.
constexpr std::uint32_t None = 0;
constexpr std::uint32_t Sz = 1;
constexpr std::uint32_t ExpandSz = 2;
constexpr std::uint32_t Binary = 3;
constexpr std::uint32_t Dword = 4;
constexpr std::uint32_t MultiSz = 7;
constexpr std::uint32_t Qword = 11;

// Access rights.
constexpr std::uint32_t KeyRead = 0x20019;
constexpr std::uint32_t KeyWrite = 0x20006;
constexpr std::uint32_t KeyAllAccess = 0xF003F;
}  // namespace reg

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
