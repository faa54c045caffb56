// The registry functions themselves. The platform's hive values (HKEY_CURRENT_USER 0x80000001,
// ...) are mapped to the system's predefined keys; every other RegKey is a real HKEY.
#pragma once

#include "platform/Registry.h"

namespace vellicor::platform::win32 {

class Win32Registry final : public RegistryApi {
 public:
  LSTATUS OpenKey(RegKey parent, std::u16string_view subKey, std::uint32_t access, RegKey& out) override;
  LSTATUS CreateKey(RegKey parent, std::u16string_view subKey, std::uint32_t access, RegKey& out) override;
  LSTATUS CloseKey(RegKey key) override;
  LSTATUS QueryValue(RegKey key, std::u16string_view name, std::uint32_t* type, std::byte* data,
                     std::uint32_t* size) override;
  LSTATUS SetValue(RegKey key, std::u16string_view name, std::uint32_t type, const std::byte* data,
                   std::uint32_t size) override;
  LSTATUS DeleteValue(RegKey key, std::u16string_view name) override;
  LSTATUS DeleteKey(RegKey parent, std::u16string_view subKey) override;
  LSTATUS EnumKey(RegKey key, std::uint32_t index, std::u16string& name) override;
  LSTATUS EnumValue(RegKey key, std::uint32_t index, std::u16string& name) override;
};

}  // namespace vellicor::platform::win32
