/*
 * Applies a parsed registrar script to the registry. RunScript walks each hive's top keys in order
 * and calls RegisterKey or UnregisterKey, which recurse through subkeys. The text form first
 * expands replacements and then parses, touching the registry only when both succeed. KeyHandle
 * closes each opened key when its scope ends; UnregisterKey and DeleteKeyTree let it close in an
 * inner block before deleting the key itself. RegisterServer and UnregisterServer run the embedded
 * script with MODULE set to the library path, then call the type library callback.
 */
#include "addin/registration/Registrar.h"

#include <cstddef>
#include <vector>

#include "resources/RegistrarScript.h"

namespace vellicor::registration {

namespace {

using platform::RegistryApi;
using platform::RegKey;

// Both statuses count as absent, so removing something already gone succeeds.
bool Missing(LSTATUS s) { return s == status::FileNotFound || s == status::KeyDeleted; }

// Closes a key handle on every way out.
class KeyHandle {
 public:
  KeyHandle(RegistryApi& r) : r_(r) {}
  ~KeyHandle() {
    if (key_) r_.CloseKey(key_);
  }
  // Out hands the slot to OpenKey or CreateKey; the destructor closes only a nonzero handle.
  RegKey& Out() { return key_; }
  RegKey Get() const { return key_; }

 private:
  RegistryApi& r_;
  RegKey key_ = 0;
};

LSTATUS SetValue(RegistryApi& r, RegKey key, const ScriptValue& v) {
  if (v.type == platform::reg::Dword) {
    std::byte data[4];
    // Little-endian: 0x00000102 is stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i) data[i] = std::byte((v.number >> (8 * i)) & 0xFF);
    return r.SetValue(key, v.name, platform::reg::Dword, data, 4);
  }
  // REG_SZ with its terminator.
  std::vector<std::byte> data((v.text.size() + 1) * 2);
  for (std::size_t i = 0; i < v.text.size(); ++i) {
    data[2 * i] = std::byte(v.text[i] & 0xFF);
    data[2 * i + 1] = std::byte(v.text[i] >> 8);
  }
  return r.SetValue(key, v.name, platform::reg::Sz, data.data(), static_cast<std::uint32_t>(data.size()));
}

bool HasSubkeys(RegistryApi& r, RegKey key) {
  std::u16string name;
  // Probing index 0 tells whether any subkey exists without listing them all.
  return r.EnumKey(key, 0, name) == status::Success;
}

bool HasValues(RegistryApi& r, RegKey key) {
  std::u16string name;
  return r.EnumValue(key, 0, name) == status::Success;
}

HRESULT RegisterKey(RegistryApi& r, RegKey parent, const ScriptKey& key) {
  if (key.marker == KeyMarker::ForceRemove) {
    // DeleteKeyTree answers success for a missing key, so a first registration passes this step.
    if (LSTATUS s = DeleteKeyTree(r, parent, key.name); s != status::Success) return HresultFromWin32(s);
  }
  KeyHandle handle(r);
  if (LSTATUS s = r.CreateKey(parent, key.name, platform::reg::KeyAllAccess, handle.Out()); s != status::Success)
    return HresultFromWin32(s);
  if (key.defaultValue) {
    if (LSTATUS s = SetValue(r, handle.Get(), *key.defaultValue); s != status::Success) return HresultFromWin32(s);
  }
  for (const auto& v : key.values) {
    if (LSTATUS s = SetValue(r, handle.Get(), v); s != status::Success) return HresultFromWin32(s);
  }
  for (const auto& sub : key.keys) {
    // Stops at the first failing subkey; keys and values already written stay in place.
    if (HRESULT hr = RegisterKey(r, handle.Get(), sub); Failed(hr)) return hr;
  }
  return hr::Ok;
}

HRESULT UnregisterKey(RegistryApi& r, RegKey parent, const ScriptKey& key) {
  if (key.marker == KeyMarker::ForceRemove) return HresultFromWin32(DeleteKeyTree(r, parent, key.name));
  // NoRemove keeps the key and its values, but its subkeys are still visited below.
  bool remove = key.marker != KeyMarker::NoRemove;
  // No default and no named values in the script marks a path key that other products may share.
  bool sharedPath = !key.defaultValue && key.values.empty();
  bool empty = false;
  {
    KeyHandle handle(r);
    LSTATUS s = r.OpenKey(parent, key.name, platform::reg::KeyAllAccess, handle.Out());
    if (Missing(s)) return hr::Ok;
    if (s != status::Success) return HresultFromWin32(s);
    if (remove) {
      for (const auto& v : key.values) {
        if (LSTATUS d = r.DeleteValue(handle.Get(), v.name); d != status::Success && !Missing(d)) return HresultFromWin32(d);
      }
    }
    for (const auto& sub : key.keys) {
      if (HRESULT hr = UnregisterKey(r, handle.Get(), sub); Failed(hr)) return hr;
    }
    // Values in a shared path key belong to other products.
    empty = !HasSubkeys(r, handle.Get()) && !(sharedPath && HasValues(r, handle.Get()));
  }
  // The handle was closed at the end of the block above, before the key is deleted.
  if (remove && empty) {
    LSTATUS s = r.DeleteKey(parent, key.name);
    if (s != status::Success && !Missing(s)) return HresultFromWin32(s);
  }
  return hr::Ok;
}

}  // namespace

LSTATUS DeleteKeyTree(RegistryApi& r, RegKey parent, std::u16string_view name) {
  std::vector<std::u16string> children;
  {
    KeyHandle handle(r);
    LSTATUS s = r.OpenKey(parent, name, platform::reg::KeyAllAccess, handle.Out());
    if (Missing(s)) return status::Success;
    if (s != status::Success) return s;
    // Names first: deleting while enumerating would shift the indexes.
    std::u16string child;
    // Any status other than success ends the listing.
    for (std::uint32_t i = 0; r.EnumKey(handle.Get(), i, child) == status::Success; ++i) children.push_back(child);
    for (const auto& c : children) {
      if (LSTATUS d = DeleteKeyTree(r, handle.Get(), c); d != status::Success) return d;
    }
  }
  // Reached only after every child is gone and this key's handle is closed.
  LSTATUS s = r.DeleteKey(parent, name);
  return Missing(s) ? status::Success : s;
}

HRESULT RunScript(const Script& script, Mode mode, RegistryApi& registry) {
  for (const auto& hive : script.hives) {
    for (const auto& key : hive.keys) {
      // The first failure stops the run; hives and keys handled before it stay changed.
      HRESULT hr = mode == Mode::Register ? RegisterKey(registry, hive.hive, key) : UnregisterKey(registry, hive.hive, key);
      if (Failed(hr)) return hr;
    }
  }
  return hr::Ok;
}

HRESULT RunScript(std::u16string_view text, std::span<const Replacement> replacements, Mode mode,
                  RegistryApi& registry, ScriptError* error) {
  auto expanded = ExpandReplacements(text, replacements);
  if (auto* e = std::get_if<ScriptError>(&expanded)) {
    if (error) *error = *e;
    // The error is copied only when a destination is given; the registry is untouched.
    return E_BADSCRIPT;
  }
  auto parsed = ParseScript(std::get<std::u16string>(expanded));
  if (auto* e = std::get_if<ScriptError>(&parsed)) {
    if (error) *error = *e;
    return E_BADSCRIPT;
  }
  return RunScript(std::get<Script>(parsed), mode, registry);
}

HRESULT RegisterServer(std::u16string_view modulePath, RegistryApi& registry,
                       const std::function<HRESULT()>& registerTypeLibrary) {
  const Replacement module[] = {{u"MODULE", modulePath}};
  HRESULT hr = RunScript(resources::RegistrarScript(), module, Mode::Register, registry);
  if (Failed(hr)) return hr;
  // The type library step runs only after the script succeeded; an empty callback counts as
  // success.
  return registerTypeLibrary ? registerTypeLibrary() : hr::Ok;
}

HRESULT UnregisterServer(std::u16string_view modulePath, RegistryApi& registry,
                         const std::function<HRESULT()>& unregisterTypeLibrary) {
  const Replacement module[] = {{u"MODULE", modulePath}};
  HRESULT hr = RunScript(resources::RegistrarScript(), module, Mode::Unregister, registry);
  if (Failed(hr)) return hr;
  // Same order for removal: the script first, then the callback, which is skipped if the script
  // fails.
  return unregisterTypeLibrary ? unregisterTypeLibrary() : hr::Ok;
}

}  // namespace vellicor::registration
