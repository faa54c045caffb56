// The registry as plain data: hives of keys, each key with named values kept as type + raw
// bytes, exactly as the Windows registry stores them. Names compare case-insensitively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace vellicor::platform::sim {

struct RegValue {
  std::u16string name;  // as first written
  std::uint32_t type = reg::None;
  std::vector<std::byte> data;
};

struct RegNode {
  std::u16string name;  // as first created
  std::map<std::u16string, RegValue> values;                  // key: upper-cased name
  std::map<std::u16string, std::unique_ptr<RegNode>> children;  // key: upper-cased name

  RegNode* Child(std::u16string_view name) const;
  RegNode& ChildOrCreate(std::u16string_view name);
  const RegValue* Value(std::u16string_view name) const;
  RegNode Clone() const;
};

// The three hives the add-in touches.
struct RegistryTree {
  RegNode classesRoot{u"HKEY_CLASSES_ROOT", {}, {}};
  RegNode currentUser{u"HKEY_CURRENT_USER", {}, {}};
  RegNode localMachine{u"HKEY_LOCAL_MACHINE", {}, {}};

  RegNode* Hive(RegKey hive);
  const RegNode* Hive(RegKey hive) const;
  // The hive handle for a root name such as "HKEY_CURRENT_USER" or "HKCU"; 0 when unknown.
  static RegKey HiveByName(std::u16string_view name);
  static std::u16string_view HiveName(RegKey hive);

  // A fresh registry has the keys every Windows installation has: HKCU\Software, HKLM\SOFTWARE.
  RegistryTree();
  RegistryTree(const RegistryTree& other);
  RegistryTree& operator=(const RegistryTree& other);
  RegistryTree(RegistryTree&&) = default;
  RegistryTree& operator=(RegistryTree&&) = default;
};

// Splits "a\b\\c" into its non-empty components.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path);

}  // namespace vellicor::platform::sim
