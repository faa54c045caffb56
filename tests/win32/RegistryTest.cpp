// The Win32 registry backend against the real registry (Wine's), and beside the in-process
// registry: the same script of calls gives the same transcript on both.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/text/Utf16.h"
#include "platform/sim/SimRegistry.h"
#include "platform/win32/Win32Registry.h"
#include "Win32TestSupport.h"

namespace {
constexpr vellicor::platform::RegKey kHkcu = vellicor::platform::reg::CurrentUser;
constexpr std::uint32_t kAll = vellicor::platform::reg::KeyAllAccess;
}  // namespace

namespace vellicor {
namespace {

using platform::RegKey;
using platform::RegistryApi;

std::vector<std::byte> Bytes(std::initializer_list<int> list) {
  std::vector<std::byte> b;
  for (int v : list) b.push_back(static_cast<std::byte>(v));
  return b;
}

std::vector<std::byte> Utf16Bytes(std::u16string_view s, bool terminator) {
  std::vector<std::byte> b((s.size() + (terminator ? 1 : 0)) * 2);
  std::memcpy(b.data(), s.data(), s.size() * 2);
  return b;
}

struct Value {
  const char16_t* name;
  std::uint32_t type;
  std::vector<std::byte> data;
};

// Every type the registry keeps, with data it must hand back byte for byte, including the
// shapes that text types do not usually have (no terminator, odd length, embedded zeros).
std::vector<Value> Values() {
  return {
      {u"Text", 1 /* REG_SZ */, Utf16Bytes(u"C:\\Data\\Plan \u00e9\U0001F600", true)},
      {u"Unterminated", 1, Utf16Bytes(u"abc", false)},
      {u"OddLength", 1, Bytes({'a', 0, 'b'})},
      {u"Expand", 2 /* REG_EXPAND_SZ */, Utf16Bytes(u"%TEMP%\\x", true)},
      {u"Binary", 3 /* REG_BINARY */, Bytes({0, 1, 0xFF, 0, 0x80})},
      {u"MinusOne", 4 /* REG_DWORD */, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {u"ShortDword", 4, Bytes({7})},
      {u"Multi", 7 /* REG_MULTI_SZ */, Utf16Bytes(std::u16string(u"a\0bc\0", 5), true)},
      {u"Quad", 11 /* REG_QWORD */, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
      {u"Empty", 0 /* REG_NONE */, {}},
      {u"", 1, Utf16Bytes(u"default value", true)},
  };
}

std::string Hex(const std::byte* p, std::size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    auto b = static_cast<unsigned>(p[i]);
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

// The data of a value in a buffer that goes on with a non-zero character: for a text type whose
// data lacks its terminator, the system would otherwise take a zero character found just past
// the end into the value.
std::vector<std::byte> Guarded(const std::vector<std::byte>& data) {
  std::vector<std::byte> b = data;
  b.insert(b.end(), 4, std::byte{'x'});
  return b;
}

// Runs the script under HKCU\<root> and writes down every status, type, size and byte.
std::vector<std::string> Transcript(RegistryApi& reg, const std::u16string& root) {
  std::vector<std::string> t;
  auto note = [&](const std::string& what, LSTATUS s) { t.push_back(what + " -> " + std::to_string(s)); };

  RegKey missing = 0;
  note("open missing", reg.OpenKey(kHkcu, root + u"\\Nope", kAll, missing));
  RegKey key = 0;
  note("create nested", reg.CreateKey(kHkcu, root + u"\\Vellicor\\Sub", kAll, key));
  reg.CloseKey(key);
  note("create again", reg.CreateKey(kHkcu, root + u"\\VELLICOR", kAll, key));

  for (const Value& v : Values()) {
    std::string name = text::ToUtf8(v.name);
    auto data = Guarded(v.data);
    note("set " + name, reg.SetValue(key, v.name, v.type, data.data(), static_cast<std::uint32_t>(v.data.size())));
    std::uint32_t type = 99, size = 0;
    note("size " + name, reg.QueryValue(key, text::ToUpper(v.name), &type, nullptr, &size));
    t.push_back("  type " + std::to_string(type) + " size " + std::to_string(size));
    std::vector<std::byte> buffer(size + 8, std::byte{0xCC});
    std::uint32_t room = size;
    note("read " + name, reg.QueryValue(key, v.name, &type, buffer.data(), &room));
    t.push_back("  " + Hex(buffer.data(), room) + " tail " + Hex(buffer.data() + room, 2));
    if (size > 1) {
      std::uint32_t tiny = 1;
      note("small " + name, reg.QueryValue(key, v.name, &type, buffer.data(), &tiny));
      t.push_back("  needs " + std::to_string(tiny));
    }
  }
  std::uint32_t size = 0;
  note("query missing", reg.QueryValue(key, u"Nope", nullptr, nullptr, &size));
  note("delete value", reg.DeleteValue(key, u"binary"));
  note("delete value again", reg.DeleteValue(key, u"Binary"));

  std::set<std::string> names;
  std::u16string name;
  std::uint32_t i = 0;
  for (; reg.EnumValue(key, i, name) == ERROR_SUCCESS; ++i) names.insert(text::ToUtf8(name));
  note("enum values end", reg.EnumValue(key, i, name));
  for (const auto& n : names) t.push_back("  value '" + n + "'");
  for (i = 0; reg.EnumKey(key, i, name) == ERROR_SUCCESS; ++i) t.push_back("  key '" + text::ToUtf8(name) + "'");
  note("enum keys end", reg.EnumKey(key, i, name));

  note("delete parent of a key", reg.DeleteKey(kHkcu, root + u"\\Vellicor"));
  note("delete leaf", reg.DeleteKey(key, u"sub"));
  note("delete leaf again", reg.DeleteKey(key, u"Sub"));
  note("close", reg.CloseKey(key));
  note("delete emptied", reg.DeleteKey(kHkcu, root + u"\\Vellicor"));
  note("open deleted", reg.OpenKey(kHkcu, root + u"\\Vellicor", kAll, missing));
  return t;
}

class RegistryBackends : public ::testing::Test {
 protected:
  ~RegistryBackends() override { RegDeleteTreeW(HKEY_CURRENT_USER, root_.c_str()); }
  std::wstring root_ = L"Software\\VellicorTests\\Registry" + std::to_wstring(GetCurrentProcessId());
};

TEST_F(RegistryBackends, SameTranscriptAsTheInProcessRegistry) {
  platform::win32::Win32Registry win32;
  std::vector<std::string> real = Transcript(win32, std::u16string(root_.begin(), root_.end()));

  platform::sim::MemoryRegistryStore store;
  platform::sim::SimRegistry sim(store);
  std::vector<std::string> modelled = Transcript(sim, std::u16string(root_.begin(), root_.end()));

  ASSERT_EQ(real.size(), modelled.size());
  for (std::size_t i = 0; i < real.size(); ++i) EXPECT_EQ(real[i], modelled[i]) << "line " << i;
}

TEST_F(RegistryBackends, ValuesLandInTheSystemRegistryAsRawBytes) {
  platform::win32::Win32Registry reg;
  RegKey key = 0;
  ASSERT_EQ(reg.CreateKey(kHkcu, std::u16string(root_.begin(), root_.end()) + u"\\Raw", kAll, key), ERROR_SUCCESS);
  for (const Value& v : Values()) {
    auto data = Guarded(v.data);
    ASSERT_EQ(reg.SetValue(key, v.name, v.type, data.data(), static_cast<std::uint32_t>(v.data.size())), ERROR_SUCCESS);
  }
  ASSERT_EQ(reg.CloseKey(key), ERROR_SUCCESS);

  // Read back with the system's own calls on the system's own predefined key.
  HKEY raw = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (root_ + L"\\Raw").c_str(), 0, KEY_READ, &raw), ERROR_SUCCESS);
  for (const Value& v : Values()) {
    std::wstring name(v.name, v.name + std::char_traits<char16_t>::length(v.name));
    DWORD type = 0, size = 64;
    BYTE buffer[64];
    ASSERT_EQ(RegQueryValueExW(raw, name.c_str(), nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, v.type);
    EXPECT_EQ(std::vector<std::byte>(reinterpret_cast<std::byte*>(buffer), reinterpret_cast<std::byte*>(buffer) + size), v.data)
        << text::ToUtf8(v.name);
  }
  RegCloseKey(raw);
}

}  // namespace
}  // namespace vellicor
