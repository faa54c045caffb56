// The in-process registry: the Win32 registry functions over a RegistryTree held by a store
// (in memory for tests; a registry export file for the command-line tools).
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/Registry.h"
#include "platform/sim/RegistryTree.h"

namespace vellicor::platform::sim {

// Where the tree lives. Read gives a consistent view; Write applies a change atomically
// (for a file store: under the file's lock, on the freshest contents) and keeps it when the
// change function reports that it changed something.
class RegistryStore {
 public:
  virtual ~RegistryStore() = default;
  virtual void Read(const std::function<void(const RegistryTree&)>& reader) = 0;
  // Returns false when the change could not be kept (for example the file could not be written).
  virtual bool Write(const std::function<bool(RegistryTree&)>& change) = 0;
};

class MemoryRegistryStore final : public RegistryStore {
 public:
  void Read(const std::function<void(const RegistryTree&)>& reader) override { reader(tree_); }
  bool Write(const std::function<bool(RegistryTree&)>& change) override { change(tree_); return true; }
  RegistryTree& Tree() { return tree_; }

 private:
  RegistryTree tree_;
};

class SimRegistry final : public RegistryApi {
 public:
  explicit SimRegistry(RegistryStore& store) : store_(store) {}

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

  std::size_t OpenHandleCount() const { return handles_.size(); }

 private:
  struct Path {
    RegKey hive = 0;
    std::vector<std::u16string> keys;
  };
  bool Resolve(RegKey key, Path& out) const;
  static const RegNode* Find(const RegistryTree& tree, const Path& path);
  static RegNode* Find(RegistryTree& tree, const Path& path);
  RegKey NewHandle(Path path);

  RegistryStore& store_;
  std::map<RegKey, Path> handles_;
  RegKey next_ = 0x1000;
};

}  // namespace vellicor::platform::sim
