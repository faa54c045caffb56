// CRegistry, the settings store: every setting by value name under the maker folder of the current user's hive.
// Nothing is cached: each call opens (creating when missing) and closes its keys, so values that
// the companion writes from its own process take effect at the next read. Failures are silent:
// reads give their default, writes return false.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace vellicor {

class CRegistry {
 public:
  // Replaces the process-wide root: the hive and the maker folder below "software".
  static void SetRootKey(platform::RegKey hive, std::u16string_view makerFolder);

  // `subKey` is relative to the maker folder ("Vellicor", "Vellicor\CurrentOptions"); empty
  // means the maker folder itself.
  static std::int32_t ReadDword(std::u16string_view subKey, std::u16string_view name, std::int32_t def);
  static std::u16string ReadString(std::u16string_view subKey, std::u16string_view name, std::u16string_view def);
  static bool WriteDword(std::u16string_view subKey, std::u16string_view name, std::int32_t value);
  static bool WriteString(std::u16string_view subKey, std::u16string_view name, std::u16string_view value);

  // Real numbers are texts: written with "%g", read by parsing the leading number (0 when the
  // text does not start with one).
  static double ReadReal(std::u16string_view subKey, std::u16string_view name, std::u16string_view def);
  static bool WriteReal(std::u16string_view subKey, std::u16string_view name, double value);
  static double ParseLeadingNumber(std::u16string_view text);

  // Forgets the root (as at process start): every operation fails until SetRootKey.
  static void ResetRoot();
};

}  // namespace vellicor
