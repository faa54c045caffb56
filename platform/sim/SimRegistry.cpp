/*
 * Carries out the registry calls on a tree held by a RegistryStore. An open key is a handle that
 * maps to a Path, a hive plus key names, rather than to a node. Each call therefore resolves the
 * handle and walks the tree again inside a store Read or Write, so a key deleted after it was
 * opened shows up as KeyDeleted. The three predefined roots resolve without a handle; every other
 * handle comes from NewHandle and lives until CloseKey.
 */
#include "platform/sim/SimRegistry.h"

#include <cstring>

#include "base/text/Utf16.h"

namespace vellicor::platform::sim {

// Each predefined root resolves to its own hive with an empty key list; any other value must be a
// live handle.
bool SimRegistry::Resolve(RegKey key, Path& out) const {
  if (key == reg::ClassesRoot || key == reg::CurrentUser || key == reg::LocalMachine) {
    out = Path{key, {}};
    return true;
  }
  auto it = handles_.find(key);
  if (it == handles_.end()) return false;
  out = it->second;
  return true;
}

// Takes one child per key name, starting from the hive; a missing hive or a missing step gives
// null. An empty key list yields the hive node itself.
const RegNode* SimRegistry::Find(const RegistryTree& tree, const Path& path) {
  const RegNode* node = tree.Hive(path.hive);
  for (const auto& k : path.keys) {
    if (!node) return nullptr;
    node = node->Child(k);
  }
  return node;
}

RegNode* SimRegistry::Find(RegistryTree& tree, const Path& path) {
  return const_cast<RegNode*>(Find(static_cast<const RegistryTree&>(tree), path));
}

// Handles start at 0x1000 and step by 4 (0x1000, 0x1004, 0x1008, ...), and a closed handle's value
// is not handed out again.
RegKey SimRegistry::NewHandle(Path path) {
  RegKey h = next_;
  next_ += 4;
  handles_[h] = std::move(path);
  return h;
}

LSTATUS SimRegistry::OpenKey(RegKey parent, std::u16string_view subKey, std::uint32_t, RegKey& out) {
  out = 0;
  Path path;
  if (!Resolve(parent, path)) return status::InvalidHandle;
  for (auto& k : SplitKeyPath(subKey)) path.keys.push_back(std::move(k));
  bool found = false;
  // The key must exist when it is opened. Later calls resolve it again, so the handle does not
  // keep the node alive.
  store_.Read([&](const RegistryTree& tree) { found = Find(tree, path) != nullptr; });
  if (!found) return status::FileNotFound;
  out = NewHandle(std::move(path));
  return status::Success;
}

LSTATUS SimRegistry::CreateKey(RegKey parent, std::u16string_view subKey, std::uint32_t access, RegKey& out) {
  // An existing key is only opened. Creation runs when the open fails, and a bad parent then comes
  // back from the second Resolve as InvalidHandle.
  if (OpenKey(parent, subKey, access, out) == status::Success) return status::Success;
  Path path;
  if (!Resolve(parent, path)) return status::InvalidHandle;
  for (auto& k : SplitKeyPath(subKey)) path.keys.push_back(std::move(k));
  // Missing steps are made with ChildOrCreate. The change reports false when the hive is missing
  // or every step already existed.
  bool ok = store_.Write([&](RegistryTree& tree) {
    RegNode* node = tree.Hive(path.hive);
    if (!node) return false;
    bool changed = false;
    for (const auto& k : path.keys) {
      if (!node->Child(k)) changed = true;
      node = &node->ChildOrCreate(k);
    }
    return changed;
  });
  if (!ok) return status::CantWrite;
  out = NewHandle(std::move(path));
  return status::Success;
}

LSTATUS SimRegistry::CloseKey(RegKey key) {
  // Closing a predefined root always succeeds; closing an unknown or already-closed handle gives
  // InvalidHandle.
  if (key == reg::ClassesRoot || key == reg::CurrentUser || key == reg::LocalMachine) return status::Success;
  return handles_.erase(key) ? status::Success : status::InvalidHandle;
}

LSTATUS SimRegistry::QueryValue(RegKey key, std::u16string_view name, std::uint32_t* type, std::byte* data,
                                std::uint32_t* size) {
  Path path;
  if (!Resolve(key, path)) return status::InvalidHandle;
  // A buffer needs a size. With no buffer the call fills in only the type and the needed size.
  if (data && !size) return status::InvalidParameter;
  LSTATUS status = status::FileNotFound;
  store_.Read([&](const RegistryTree& tree) {
    const RegNode* node = Find(tree, path);
    // The key is gone: the result is KeyDeleted, while a missing value leaves FileNotFound.
    if (!node) { status = status::KeyDeleted; return; }
    const RegValue* v = node->Value(name);
    if (!v) return;
    if (type) *type = v->type;
    auto needed = static_cast<std::uint32_t>(v->data.size());
    // Example: a 10-byte value with *size 4 sets *size to 10, returns MoreData and copies nothing;
    // *type is still filled.
    if (data && *size < needed) {
      *size = needed;
      status = status::MoreData;
      return;
    }
    if (data && needed) std::memcpy(data, v->data.data(), needed);
    if (size) *size = needed;
    status = status::Success;
  });
  return status;
}

LSTATUS SimRegistry::SetValue(RegKey key, std::u16string_view name, std::uint32_t type, const std::byte* data,
                              std::uint32_t size) {
  Path path;
  if (!Resolve(key, path)) return status::InvalidHandle;
  if (size && !data) return status::InvalidParameter;
  LSTATUS status = status::Success;
  bool ok = store_.Write([&](RegistryTree& tree) {
    RegNode* node = Find(tree, path);
    if (!node) { status = status::KeyDeleted; return false; }
    // Values are stored under their upper-cased names, so lookups ignore case. The first spelling
    // is kept for enumeration, and a later write with different casing does not rename it.
    auto& v = node->values[text::ToUpper(name)];
    if (v.name.empty()) v.name = std::u16string(name);
    v.type = type;
    v.data.assign(data, data + size);
    return true;
  });
  // A store failure becomes CantWrite only when the change itself succeeded, so KeyDeleted is not
  // overwritten.
  if (status == status::Success && !ok) status = status::CantWrite;
  return status;
}

LSTATUS SimRegistry::DeleteValue(RegKey key, std::u16string_view name) {
  Path path;
  if (!Resolve(key, path)) return status::InvalidHandle;
  LSTATUS status = status::Success;
  store_.Write([&](RegistryTree& tree) {
    RegNode* node = Find(tree, path);
    if (!node) { status = status::KeyDeleted; return false; }
    if (!node->values.erase(text::ToUpper(name))) { status = status::FileNotFound; return false; }
    return true;
  });
  return status;
}

LSTATUS SimRegistry::DeleteKey(RegKey parent, std::u16string_view subKey) {
  Path path;
  if (!Resolve(parent, path)) return status::InvalidHandle;
  auto parts = SplitKeyPath(subKey);
  // The last part of the subkey is the key to remove from its parent, so at least one part is
  // required.
  if (parts.empty()) return status::InvalidParameter;
  std::u16string leaf = parts.back();
  parts.pop_back();
  for (auto& k : parts) path.keys.push_back(std::move(k));
  LSTATUS status = status::Success;
  store_.Write([&](RegistryTree& tree) {
    RegNode* node = Find(tree, path);
    RegNode* child = node ? node->Child(leaf) : nullptr;
    if (!child) { status = status::FileNotFound; return false; }
    // A key with subkeys is refused with AccessDenied; its values do not block the delete.
    if (!child->children.empty()) { status = status::AccessDenied; return false; }
    node->children.erase(text::ToUpper(leaf));
    return true;
  });
  return status;
}

namespace {

// The name of the index-th entry of a key's children or values (both maps keep the first spelling).
template <typename Map, typename NameOf>
LSTATUS NameAt(const Map& entries, std::uint32_t index, std::u16string& name, NameOf nameOf) {
  // Indexes follow the map's iteration order, and advancing to one takes time linear in the index.
  // An index equal to the count ends enumeration.
  if (index >= entries.size()) return status::NoMoreItems;
  auto it = entries.begin();
  std::advance(it, index);
  name = nameOf(it->second);
  return status::Success;
}

}  // namespace

LSTATUS SimRegistry::EnumKey(RegKey key, std::uint32_t index, std::u16string& name) {
  Path path;
  if (!Resolve(key, path)) return status::InvalidHandle;
  LSTATUS status = status::KeyDeleted;
  store_.Read([&](const RegistryTree& tree) {
    if (const RegNode* node = Find(tree, path))
      status = NameAt(node->children, index, name, [](const auto& child) { return child->name; });
  });
  return status;
}

LSTATUS SimRegistry::EnumValue(RegKey key, std::uint32_t index, std::u16string& name) {
  Path path;
  if (!Resolve(key, path)) return status::InvalidHandle;
  LSTATUS status = status::KeyDeleted;
  store_.Read([&](const RegistryTree& tree) {
    if (const RegNode* node = Find(tree, path))
      status = NameAt(node->values, index, name, [](const RegValue& value) { return value.name; });
  });
  return status;
}

}  // namespace vellicor::platform::sim
