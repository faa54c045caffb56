/*
 * Stores keys and values under an upper-cased map key while each node keeps the spelling it was
 * first created with, so lookups ignore case but the first spelling survives. It also deep-copies
 * trees, which the unique_ptr children require, and maps hive handles to root names and back.
 * SplitKeyPath turns a backslash path into the components used to walk down from a hive.
 */
#include "platform/sim/RegistryTree.h"

#include "base/text/Utf16.h"

namespace vellicor::platform::sim {

// Returns a non-const node from a const method because children are held by pointer; nullptr when
// no child has that name in any case.
RegNode* RegNode::Child(std::u16string_view n) const {
  auto it = children.find(text::ToUpper(n));
  return it == children.end() ? nullptr : it->second.get();
}

RegNode& RegNode::ChildOrCreate(std::u16string_view n) {
  // operator[] inserts an empty slot when the name is new; creating only into a null slot means
  // "Software" then "SOFTWARE" both return the one node, still named "Software".
  auto& slot = children[text::ToUpper(n)];
  if (!slot) {
    slot = std::make_unique<RegNode>();
    slot->name = std::u16string(n);
  }
  return *slot;
}

const RegValue* RegNode::Value(std::u16string_view n) const {
  auto it = values.find(text::ToUpper(n));
  return it == values.end() ? nullptr : &it->second;
}

// Values are copied as they are; each child is cloned recursively, so the copy shares no node with
// the original.
RegNode RegNode::Clone() const {
  RegNode copy;
  copy.name = name;
  copy.values = values;
  for (const auto& [k, child] : children) copy.children[k] = std::make_unique<RegNode>(child->Clone());
  return copy;
}

// Besides the keys the header names, HKCR\CLSID is created too.
RegistryTree::RegistryTree() {
  currentUser.ChildOrCreate(u"Software");
  localMachine.ChildOrCreate(u"SOFTWARE");
  classesRoot.ChildOrCreate(u"CLSID");
}

// Each hive is cloned because the unique_ptr children make a member-wise copy impossible.
RegistryTree::RegistryTree(const RegistryTree& o)
    : classesRoot(o.classesRoot.Clone()), currentUser(o.currentUser.Clone()), localMachine(o.localMachine.Clone()) {}

RegistryTree& RegistryTree::operator=(const RegistryTree& o) {
  if (this != &o) {
    classesRoot = o.classesRoot.Clone();
    currentUser = o.currentUser.Clone();
    localMachine = o.localMachine.Clone();
  }
  return *this;
}

// Delegates to the const overload; casting the constness away is sound because this object is not
// const here.
RegNode* RegistryTree::Hive(RegKey hive) {
  return const_cast<RegNode*>(static_cast<const RegistryTree*>(this)->Hive(hive));
}

const RegNode* RegistryTree::Hive(RegKey hive) const {
  switch (hive) {
    case reg::ClassesRoot: return &classesRoot;
    case reg::CurrentUser: return &currentUser;
    case reg::LocalMachine: return &localMachine;
    default: return nullptr;
  }
}

// Accepts both the long and the short root names, in any case.
RegKey RegistryTree::HiveByName(std::u16string_view n) {
  if (text::EqualsIgnoreCase(n, u"HKEY_CLASSES_ROOT") || text::EqualsIgnoreCase(n, u"HKCR")) return reg::ClassesRoot;
  if (text::EqualsIgnoreCase(n, u"HKEY_CURRENT_USER") || text::EqualsIgnoreCase(n, u"HKCU")) return reg::CurrentUser;
  if (text::EqualsIgnoreCase(n, u"HKEY_LOCAL_MACHINE") || text::EqualsIgnoreCase(n, u"HKLM")) return reg::LocalMachine;
  return 0;
}

std::u16string_view RegistryTree::HiveName(RegKey hive) {
  switch (hive) {
    case reg::ClassesRoot: return u"HKEY_CLASSES_ROOT";
    case reg::CurrentUser: return u"HKEY_CURRENT_USER";
    case reg::LocalMachine: return u"HKEY_LOCAL_MACHINE";
    default: return {};
  }
}

// Empty components are skipped, so leading, trailing or doubled backslashes vanish: "\a\\b\" gives
// {"a","b"}, and an empty path gives no parts.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace vellicor::platform::sim
