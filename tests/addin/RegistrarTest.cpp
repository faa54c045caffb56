// Registration and removal of the add-in's COM class and host add-in entry by its registrar
// script, and the script language itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/registration/Registrar.h"
#include "base/text/Utf16.h"
#include "platform/sim/SimPlatform.h"
#include "resources/RegistrarScript.h"

namespace vellicor::registration {
namespace {

using platform::sim::RegNode;
using platform::sim::RegistryTree;

// A key tree as text: one line per key, values indented below it (REG_SZ quoted, REG_DWORD
// as a number; "@" is the default value).
void Dump(std::string& out, const RegNode& node, const std::string& path) {
  // Values and children are walked in map order, which is by upper-cased name. That is why the
  // expected dumps list CommandLineSafe before Description.
  out += path + "\n";
  for (const auto& [upper, v] : node.values) {
    std::string name = v.name.empty() ? "@" : text::ToUtf8(v.name);
    // A DWORD is rebuilt little-endian: the bytes 03 00 00 00 give 3. A DWORD-typed value whose
    // data is not exactly four bytes falls to the text branch.
    if (v.type == platform::reg::Dword && v.data.size() == 4) {
      std::uint32_t n = 0;
      for (int i = 3; i >= 0; --i) n = n << 8 | std::to_integer<std::uint32_t>(v.data[i]);
      out += "  " + name + " = " + std::to_string(n) + "\n";
    } else {
      std::u16string s;
      // Bytes pair up little-endian into UTF-16 units; an odd trailing byte is dropped.
      for (std::size_t i = 0; i + 1 < v.data.size(); i += 2)
        s += static_cast<char16_t>(std::to_integer<unsigned>(v.data[i]) | std::to_integer<unsigned>(v.data[i + 1]) << 8);
      // Only one terminating null is removed, so a value written without a terminator loses
      // nothing.
      if (!s.empty() && s.back() == 0) s.pop_back();
      // Any type other than REG_SZ gets a " type N" suffix, so a value written with the wrong type
      // fails the text comparisons.
      out += "  " + name + " = '" + text::ToUtf8(s) + "'" + (v.type == platform::reg::Sz ? "" : " type " + std::to_string(v.type)) + "\n";
    }
  }
  // Child paths are joined with a backslash below the parent path, giving one line per key at
  // every depth.
  for (const auto& [upper, child] : node.children) Dump(out, *child, path + "\\" + text::ToUtf8(child->name));
}

class Registrar : public ::testing::Test {
 protected:
  // The tree is seeded and inspected directly, bypassing the registry API that the code under test
  // uses.
  RegistryTree& Tree() { return sim_.memoryStore.Tree(); }
  std::string Text(platform::RegKey hive) {
    std::string out;
    const RegNode* node = Tree().Hive(hive);
    // The hive itself is not printed, only its subtrees, so an empty hive dumps as "".
    for (const auto& [upper, child] : node->children) Dump(out, *child, text::ToUtf8(child->name));
    return out;
  }
  void Put(platform::RegKey hive, std::u16string_view path, std::u16string_view name = {}, std::u16string_view value = {}) {
    RegNode* node = Tree().Hive(hive);
    // Missing keys along the path are created, so Put with only a path adds an empty key.
    for (const auto& part : platform::sim::SplitKeyPath(path)) node = &node->ChildOrCreate(part);
    if (!name.empty() || !value.empty()) {
      // Values are stored under the upper-cased name, the same key the tree's maps use, so a later
      // write of another case replaces this entry.
      auto& v = node->values[text::ToUpper(name)];
      v.name = std::u16string(name);
      v.type = platform::reg::Sz;
      // Written as little-endian UTF-16 without a terminating null.
      for (char16_t c : value) { v.data.push_back(std::byte(c & 0xFF)); v.data.push_back(std::byte(c >> 8)); }
    }
  }

  platform::sim::SimPlatform sim_;
  const std::u16string kModule = u"C:\\Program Files\\Zemtra\\Vellicor.dll";
};

// Expected classes-root dump after registration; the Stale subkey seeded by the first test is
// absent.
const char kClasses[] =
    "CLSID\n"
    "CLSID\\{87FCAF06-B162-41D8-9E69-B42D5EC91551}\n"
    "  @ = 'Vellicor2025 Class'\n"
    "CLSID\\{87FCAF06-B162-41D8-9E69-B42D5EC91551}\\InprocServer32\n"
    "  @ = 'C:\\Program Files\\Zemtra\\Vellicor.dll'\n"
    "  ThreadingModel = 'Apartment'\n"
    "CLSID\\{87FCAF06-B162-41D8-9E69-B42D5EC91551}\\ProgID\n"
    "  @ = 'Vellicor.Vellicor2025.1'\n"
    "CLSID\\{87FCAF06-B162-41D8-9E69-B42D5EC91551}\\Programmable\n"
    "CLSID\\{87FCAF06-B162-41D8-9E69-B42D5EC91551}\\TypeLib\n"
    "  @ = '{73AC3455-3592-4439-BFD1-616CC2CEE677}'\n"
    "CLSID\\{87FCAF06-B162-41D8-9E69-B42D5EC91551}\\VersionIndependentProgID\n"
    "  @ = 'Vellicor.Vellicor2025'\n"
    "Vellicor.Vellicor2025\n"
    "  @ = 'Vellicor2025 Class'\n"
    "Vellicor.Vellicor2025\\CLSID\n"
    "  @ = '{87FCAF06-B162-41D8-9E69-B42D5EC91551}'\n"
    "Vellicor.Vellicor2025\\CurVer\n"
    "  @ = 'Vellicor.Vellicor2025.1'\n"
    "Vellicor.Vellicor2025.1\n"
    "  @ = 'Vellicor2025 Class'\n"
    "Vellicor.Vellicor2025.1\\CLSID\n"
    "  @ = '{87FCAF06-B162-41D8-9E69-B42D5EC91551}'\n";

// Expected current-user dump. CommandLineSafe and LoadBehavior are DWORDs, the other two values
// are strings.
const char kUser[] =
    "Software\n"
    "Software\\Microsoft\n"
    "Software\\Microsoft\\Office\n"
    "Software\\Microsoft\\Office\\Excel\n"
    "Software\\Microsoft\\Office\\Excel\\Addins\n"
    "Software\\Microsoft\\Office\\Excel\\Addins\\Vellicor.Vellicor2025\n"
    "  CommandLineSafe = 1\n"
    "  Description = 'Vellicor2025'\n"
    "  FriendlyName = 'Vellicor2025'\n"
    "  LoadBehavior = 3\n";

TEST_F(Registrar, RegistersTheClassAndTheAddinEntryOnceHoweverOften) {
  int typeLibraries = 0;
  // Counts how often registration calls the type-library step.
  auto typeLibrary = [&] { ++typeLibraries; return hr::Ok; };
  ASSERT_EQ(RegisterServer(kModule, sim_.registry, typeLibrary), hr::Ok);
  // Something below the class key that a second registration must not leave behind.
  Put(platform::reg::ClassesRoot, u"CLSID\\{87FCAF06-B162-41D8-9E69-B42D5EC91551}\\Stale");
  // The second registration removes the seeded Stale key below the class key. Otherwise the output
  // matches a single registration.
  ASSERT_EQ(RegisterServer(kModule, sim_.registry, typeLibrary), hr::Ok);
  EXPECT_EQ(Text(platform::reg::ClassesRoot), kClasses);
  EXPECT_EQ(Text(platform::reg::CurrentUser), kUser);
  // The type-library step runs on every registration, not just the first.
  EXPECT_EQ(typeLibraries, 2);
  // Every key opened while registering was closed again.
  EXPECT_EQ(sim_.registry.OpenHandleCount(), 0u);
}

TEST_F(Registrar, LibraryPathWithAQuoteIsRegisteredUnchanged) {
  const std::u16string path = u"C:\\Users\\O'Brien\\It''s\\Vellicor.dll";
  // The single and doubled quotes must reach the registry exactly as given.
  ASSERT_EQ(RegisterServer(path, sim_.registry), hr::Ok);
  const RegNode* server = Tree().classesRoot.Child(u"CLSID")->Child(u"{87FCAF06-B162-41D8-9E69-B42D5EC91551}")->Child(u"InprocServer32");
  ASSERT_NE(server, nullptr);
  std::string dump;
  Dump(dump, *server, "s");
  EXPECT_EQ(dump, "s\n  @ = 'C:\\Users\\O'Brien\\It''s\\Vellicor.dll'\n  ThreadingModel = 'Apartment'\n");

  // In the script the quote is doubled, so the quoted text cannot end early.
  const Replacement module[] = {{u"MODULE", u"a'b"}};
  auto expanded = ExpandReplacements(u"X = s '%MODULE%'", module);
  ASSERT_TRUE(std::holds_alternative<std::u16string>(expanded));
  EXPECT_EQ(std::get<std::u16string>(expanded), u"X = s 'a''b'");
}

TEST_F(Registrar, RemovalKeepsWhatOthersKeepBesideIt) {
  // Foreign entries beside ours, in both hives, must survive removal.
  Put(platform::reg::ClassesRoot, u"CLSID\\{00000000-1111-2222-3333-444444444444}", u"", u"Other");
  Put(platform::reg::CurrentUser, u"Software\\Microsoft\\Office\\Excel\\Addins\\Other.Addin", u"LoadBehavior", u"x");
  ASSERT_EQ(RegisterServer(kModule, sim_.registry), hr::Ok);
  // Another product's subkey below our ProgID key keeps that key and its value.
  Put(platform::reg::ClassesRoot, u"Vellicor.Vellicor2025.1\\Shell");
  int typeLibraries = 0;
  // Removal also calls the type-library step, once.
  ASSERT_EQ(UnregisterServer(kModule, sim_.registry, [&] { ++typeLibraries; return hr::Ok; }), hr::Ok);
  EXPECT_EQ(Text(platform::reg::ClassesRoot),
            "CLSID\n"
            "CLSID\\{00000000-1111-2222-3333-444444444444}\n"
            "  @ = 'Other'\n"
            "Vellicor.Vellicor2025.1\n"
            "  @ = 'Vellicor2025 Class'\n"
            "Vellicor.Vellicor2025.1\\Shell\n");
  EXPECT_EQ(Text(platform::reg::CurrentUser),
            "Software\n"
            "Software\\Microsoft\n"
            "Software\\Microsoft\\Office\n"
            "Software\\Microsoft\\Office\\Excel\n"
            "Software\\Microsoft\\Office\\Excel\\Addins\n"
            "Software\\Microsoft\\Office\\Excel\\Addins\\Other.Addin\n"
            "  LoadBehavior = 'x'\n");
  // The callback ran only once: the second removal below is called without one.
  EXPECT_EQ(typeLibraries, 1);
  // A second removal finds nothing to remove and is no error.
  EXPECT_EQ(UnregisterServer(kModule, sim_.registry), hr::Ok);
}

TEST_F(Registrar, RemovalTakesEmptiedPathKeysButNotTheirForeignValues) {
  ASSERT_EQ(RegisterServer(kModule, sim_.registry), hr::Ok);
  // A foreign value on an intermediate key stops the climb: keys below it that emptied are
  // removed, and it and its parents stay.
  Put(platform::reg::CurrentUser, u"Software\\Microsoft\\Office", u"Owner", u"someone else");
  ASSERT_EQ(UnregisterServer(kModule, sim_.registry), hr::Ok);
  EXPECT_EQ(Text(platform::reg::CurrentUser),
            "Software\n"
            "Software\\Microsoft\n"
            "Software\\Microsoft\\Office\n"
            "  Owner = 'someone else'\n");
  EXPECT_EQ(Text(platform::reg::ClassesRoot), "CLSID\n");  // NoRemove
}

// A registry that refuses writes below HKEY_CLASSES_ROOT, as for a user without the rights.
class NoClassesRights final : public platform::RegistryApi {
 public:
  explicit NoClassesRights(platform::RegistryApi& inner) : inner_(inner) {}
  // Forwards unchanged to the wrapped registry, like every override except CreateKey.
  LSTATUS OpenKey(platform::RegKey p, std::u16string_view s, std::uint32_t a, platform::RegKey& o) override { return inner_.OpenKey(p, s, a, o); }
  LSTATUS CreateKey(platform::RegKey p, std::u16string_view s, std::uint32_t a, platform::RegKey& o) override {
    // Only creation directly below the classes-root hive is refused; every other call, and
    // creation under other parents, is passed on.
    if (p == platform::reg::ClassesRoot) return status::AccessDenied;
    return inner_.CreateKey(p, s, a, o);
  }
  LSTATUS CloseKey(platform::RegKey k) override { return inner_.CloseKey(k); }
  LSTATUS QueryValue(platform::RegKey k, std::u16string_view n, std::uint32_t* t, std::byte* d, std::uint32_t* s) override { return inner_.QueryValue(k, n, t, d, s); }
  LSTATUS SetValue(platform::RegKey k, std::u16string_view n, std::uint32_t t, const std::byte* d, std::uint32_t s) override { return inner_.SetValue(k, n, t, d, s); }
  LSTATUS DeleteValue(platform::RegKey k, std::u16string_view n) override { return inner_.DeleteValue(k, n); }
  LSTATUS DeleteKey(platform::RegKey p, std::u16string_view s) override { return inner_.DeleteKey(p, s); }
  LSTATUS EnumKey(platform::RegKey k, std::uint32_t i, std::u16string& n) override { return inner_.EnumKey(k, i, n); }
  LSTATUS EnumValue(platform::RegKey k, std::uint32_t i, std::u16string& n) override { return inner_.EnumValue(k, i, n); }

 private:
  platform::RegistryApi& inner_;
};

TEST_F(Registrar, RefusedWriteFailsRegistrationWithItsHresult) {
  NoClassesRights registry(sim_.registry);
  bool typeLibrary = false;
  // Registration stops at the refused write and returns its status; the type-library step is never
  // reached.
  EXPECT_EQ(RegisterServer(kModule, registry, [&] { typeLibrary = true; return hr::Ok; }), hr::AccessDenied);
  EXPECT_FALSE(typeLibrary);
  // The failed registration leaves no key open.
  EXPECT_EQ(sim_.registry.OpenHandleCount(), 0u);
  // A failing type library registration is the result too.
  EXPECT_EQ(RegisterServer(kModule, sim_.registry, [] { return MakeHresult(0x80029C4Au); }), MakeHresult(0x80029C4Au));
}

TEST(RegistrarScript, RefusesBrokenScriptsWithTheirLine) {
  struct Case {
    std::u16string script;
    std::size_t line;
    std::u16string message;
  };
  // Lines count from 1. An unclosed brace is reported on the line after the last line feed, and a
  // missing quoted value on the line where the "}" appears.
  const Case cases[] = {
      {u"HKXX\n{\n}", 1, u"unknown registry root 'HKXX'"},
      {u"HKCR\n{\n  Key = s 'unclosed\n}\n", 3, u"unclosed quoted text"},
      {u"HKCR\n{\n  Key\n  {\n", 4, u"missing '}'"},
      {u"HKCR\n{\n  Key = x 'y'\n}", 3, u"unsupported value type 'x'"},
      {u"HKCR\n{\n  Key = d 'ten'\n}", 3, u"bad number"},
      {u"HKCR\n{\n  Key = d '4294967296'\n}", 3, u"number out of range"},
      {u"HKCR\n{\n  val Name = s 'x'\n}", 3, u"a value needs a key"},
      {u"HKCR\n{\n  Delete Key\n}", 3, u"the Delete marker is not supported"},
      {u"HKCR\n{\n  a\\b\n}", 3, u"a key name cannot contain a backslash"},
      {u"HKCR\n{\n  Key = s\n}", 4, u"expected a quoted value"},
      {u"HKCR Key", 1, u"expected '{'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::ToUtf8(c.script));
    auto result = ParseScript(c.script);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(result));
    EXPECT_EQ(std::get<ScriptError>(result).line, c.line);
    EXPECT_EQ(std::get<ScriptError>(result).message, c.message);
  }
  // Nesting deeper than the limit is refused before it can exhaust the stack.
  std::u16string deep = u"HKCR\n{\n";
  for (int i = 0; i < 100; ++i) deep += u"k {\n";
  EXPECT_TRUE(std::holds_alternative<ScriptError>(ParseScript(deep)));
}

TEST(RegistrarScript, ReplacementsOnlyInsideQuotedTexts) {
  const Replacement module[] = {{u"MODULE", u"C:\\x.dll"}};
  struct Case {
    std::u16string script;
    std::optional<std::u16string> expanded;
  };
  // Names match without regard to case (%module% finds MODULE) and %% gives one percent sign. A
  // placeholder outside quotes, an unknown name or a missing closing % is refused.
  const Case cases[] = {
      {u"K = s '%module%'", u"K = s 'C:\\x.dll'"},
      {u"K = s '100%%'", u"K = s '100%'"},
      {u"%MODULE% = s 'x'", std::nullopt},  // a value must never become syntax
      {u"K = s '%OTHER%'", std::nullopt},
      {u"K = s '%MODULE'", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = ExpandReplacements(c.script, module);
    if (c.expanded) {
      ASSERT_TRUE(std::holds_alternative<std::u16string>(r)) << text::ToUtf8(c.script);
      EXPECT_EQ(std::get<std::u16string>(r), *c.expanded);
    } else {
      EXPECT_TRUE(std::holds_alternative<ScriptError>(r)) << text::ToUtf8(c.script);
    }
  }
}

TEST(RegistrarScript, TheAddinScriptParses) {
  const Replacement module[] = {{u"MODULE", u"C:\\x.dll"}};
  // The add-in's own script goes through the same expansion and parsing as at registration time.
  auto expanded = ExpandReplacements(resources::RegistrarScript(), module);
  ASSERT_TRUE(std::holds_alternative<std::u16string>(expanded));
  auto script = ParseScript(std::get<std::u16string>(expanded));
  ASSERT_TRUE(std::holds_alternative<Script>(script));
  const auto& hives = std::get<Script>(script).hives;
  // Two hives, classes root first and then current user.
  ASSERT_EQ(hives.size(), 2u);
  EXPECT_EQ(hives[0].hive, platform::reg::ClassesRoot);
  // The third classes-root key carries NoRemove and its first subkey ForceRemove.
  EXPECT_EQ(hives[0].keys[2].marker, KeyMarker::NoRemove);
  EXPECT_EQ(hives[0].keys[2].keys[0].marker, KeyMarker::ForceRemove);
  EXPECT_EQ(hives[1].hive, platform::reg::CurrentUser);
}

}  // namespace
}  // namespace vellicor::registration
