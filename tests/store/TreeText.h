// Helpers of the store tests: a registry tree as comparable text, and UTF-16LE file bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/Utf16.h"
#include "platform/sim/RegistryTree.h"

namespace vellicor::platform::sim::testing {

// One line per key and per value ("HKEY_CURRENT_USER\a\b" / "  name = type: bytes"), so that a
// difference between two trees shows as a text diff.
inline void AppendNode(std::string& out, const RegNode& node, const std::string& path) {
  out += path + "\n";
  for (const auto& [upper, v] : node.values) {
    static const char* kHex = "0123456789abcdef";
    out += "  \"" + text::ToUtf8(v.name) + "\" = " + std::to_string(v.type) + ":";
    for (std::byte b : v.data) {
      auto n = std::to_integer<unsigned>(b);
      out += ' ';
      out += kHex[n >> 4];
      out += kHex[n & 15];
    }
    out += "\n";
  }
  for (const auto& [upper, child] : node.children) AppendNode(out, *child, path + "\\" + text::ToUtf8(child->name));
}

inline std::string TreeText(const RegistryTree& tree) {
  std::string out;
  for (RegKey hive : {reg::ClassesRoot, reg::CurrentUser, reg::LocalMachine})
    AppendNode(out, *tree.Hive(hive), text::ToUtf8(RegistryTree::HiveName(hive)));
  return out;
}

// Byte-order mark + UTF-16LE.
inline std::string Utf16File(std::u16string_view s) {
  std::string out = "\xFF\xFE";
  for (char16_t c : s) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

inline std::vector<std::byte> Bytes(std::initializer_list<unsigned> list) {
  std::vector<std::byte> out;
  for (unsigned b : list) out.push_back(static_cast<std::byte>(b));
  return out;
}

// Raw UTF-16LE units, with no terminator added.
inline std::vector<std::byte> Units(std::u16string_view s) {
  std::vector<std::byte> out;
  for (char16_t c : s) {
    out.push_back(static_cast<std::byte>(c & 0xFF));
    out.push_back(static_cast<std::byte>(c >> 8));
  }
  return out;
}

inline void Set(RegNode& key, std::u16string_view name, std::uint32_t type, std::vector<std::byte> data) {
  key.values[text::ToUpper(name)] = RegValue{std::u16string(name), type, std::move(data)};
}

}  // namespace vellicor::platform::sim::testing
