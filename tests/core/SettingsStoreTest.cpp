/*
 * Tests CRegistry, a registry-backed settings store, against a simulated platform whose in-memory
 * tree the fixture reads and writes directly. Each test roots the store at the current user under
 * u"Zemtra", calls the store, then checks the tree or the simulator's open handles. The fixture
 * drops the root afterwards, so no root carries over between tests. A separate test without the
 * fixture pins which key the import and sheet options use in each mode.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/text/Utf16.h"
#include "options/OptionValues.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"

namespace vellicor {
namespace {

using platform::sim::SimPlatform;

class RegistryTest : public ::testing::Test {
 protected:
  // Every fixture test starts rooted at the current user under u"Zemtra", and the destructor drops
  // the root again, so a test that resets it early leaves nothing behind.
  RegistryTest() { CRegistry::SetRootKey(platform::reg::CurrentUser, u"Zemtra"); }
  ~RegistryTest() override { CRegistry::ResetRoot(); }
  // Walks the simulated tree one path part at a time and gives null at the first missing child; it
  // only reads, so tests can tell whether the store itself created a key.
  const platform::sim::RegNode* Key(std::u16string_view path) {
    const platform::sim::RegNode* node = &sim.memoryStore.Tree().currentUser;
    for (auto& part : platform::sim::SplitKeyPath(path)) {
      node = node->Child(part);
      if (!node) return nullptr;
    }
    return node;
  }
  // Plants a value in Software\Zemtra\Vellicor without going through the store, so a test can set
  // up a type or size the store never writes; the map is keyed by the upper-cased name and keeps
  // the original spelling inside the value.
  void SetRaw(std::u16string_view name, std::uint32_t type, std::vector<std::byte> data) {
    auto& key = sim.memoryStore.Tree().currentUser.ChildOrCreate(u"Software").ChildOrCreate(u"Zemtra").ChildOrCreate(u"Vellicor");
    key.values[text::ToUpper(name)] = platform::sim::RegValue{std::u16string(name), type, std::move(data)};
  }
  SimPlatform sim;
};

// A read of a missing value returns the caller's default without writing it: afterwards the key
// exists but holds no values.
TEST_F(RegistryTest, EmptyRegistryGivesEveryDefaultAndCreatesTheKeys) {
  EXPECT_EQ(Key(u"software\\Zemtra\\Vellicor"), nullptr);
  for (const auto& v : options::AllOptionValues()) {
    if (v.type == options::ValueType::Dword) {
      EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", v.name, v.dwordDefault), v.dwordDefault);
    } else {
      EXPECT_EQ(CRegistry::ReadString(u"Vellicor", v.name, v.textDefault), v.textDefault);
    }
  }
  ASSERT_NE(Key(u"software\\Zemtra\\Vellicor"), nullptr);
  EXPECT_TRUE(Key(u"software\\Zemtra\\Vellicor")->values.empty());
  EXPECT_EQ(options::FindOptionValue(u"ImportObj")->dwordDefault, 127);
  EXPECT_EQ(options::FindOptionValue(u"linespacing")->textDefault, u"-1.16");
  EXPECT_EQ(options::AllOptionValues().size(), 56u);
}

TEST_F(RegistryTest, WritesRoundTripWithTheirTypes) {
  EXPECT_TRUE(CRegistry::WriteDword(u"Vellicor", u"ImportObj", -5));
  EXPECT_TRUE(CRegistry::WriteString(u"Vellicor\\CurrentOptions", u"TextLayer", u"Text"));
  EXPECT_TRUE(CRegistry::WriteReal(u"Vellicor", u"RotationDegree", 12.5));
  EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", u"importobj", 0), -5);
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor\\CurrentOptions", u"TextLayer", u""), u"Text");
  // ReadString on a value written by WriteReal gives its text, "12.5", and ReadReal parses that
  // same text back to 12.5.
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor", u"RotationDegree", u""), u"12.5");
  EXPECT_EQ(CRegistry::ReadReal(u"Vellicor", u"RotationDegree", u"0"), 12.5);
  const auto* value = Key(u"software\\Zemtra\\Vellicor\\CurrentOptions")->Value(u"TextLayer");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->type, platform::reg::Sz);
  EXPECT_EQ(value->data.size(), 10u);  // four characters and the terminator
}

// Data of four bytes or less is read whatever its type: 'A',0,0,0 gives 0x41, the 'A' in the low
// byte; ten bytes are too many, so the default 7 comes back.
TEST_F(RegistryTest, ReadDwordTakesAnyDataOfFourBytesOrLess) {
  SetRaw(u"OneChar", platform::reg::Sz, {std::byte{'A'}, std::byte{0}, std::byte{0}, std::byte{0}});
  EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", u"OneChar", 7), 0x41);
  SetRaw(u"Long", platform::reg::Sz, std::vector<std::byte>(10, std::byte{0x31}));
  EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", u"Long", 7), 7);
}

TEST_F(RegistryTest, RealsParseTheLeadingNumber) {
  // Leading blanks are skipped and the longest decimal prefix is read: "3e+" gives 3 because the
  // exponent has no digits, "1.2.3" stops at the second point, and a text with no digits gives 0.
  const struct { const char16_t* text; double value; } cases[] = {
      {u"-1.16", -1.16}, {u"  72pt", 72}, {u"abc", 0}, {u"", 0}, {u"+.5", 0.5}, {u"5.", 5},
      {u"\t1e3x", 1000}, {u"2E-2", 0.02}, {u"3e", 3}, {u"3e+", 3}, {u"1.2.3", 1.2}, {u"-", 0}, {u".", 0},
      // Only decimal numbers: no hexadecimal, infinity or NaN, and nothing out of range.
      {u"0x10", 0}, {u"inf", 0}, {u"-INFINITY", 0}, {u"nan", 0}, {u"1e999", 0}, {u"1e-999", 0},
      {u"\u00A012", 0},  // a non-breaking space is no blank
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CRegistry::ParseLeadingNumber(c.text), c.value)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

// With no root, a write reports failure, a read gives its default, and no key appears in the tree.
TEST_F(RegistryTest, WithoutRootEveryOperationFails) {
  CRegistry::ResetRoot();
  EXPECT_FALSE(CRegistry::WriteDword(u"Vellicor", u"ImportObj", 1));
  EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", u"ImportObj", 127), 127);
  EXPECT_EQ(Key(u"software\\Zemtra"), nullptr);
}

// The simulator counts open key handles; every call, including one with an empty key path, must
// close the keys it opened.
TEST_F(RegistryTest, EveryCallClosesItsKeys) {
  CRegistry::WriteDword(u"Vellicor", u"A", 1);
  CRegistry::ReadDword(u"Vellicor", u"A", 0);
  CRegistry::ReadString(u"", u"B", u"");
  EXPECT_EQ(sim.registry.OpenHandleCount(), 0u);
}

struct KeyCase {
  std::int32_t funcState, useGlobal;
  std::u16string importKey, sheetKey;
};

// From the table, mode 1 without the global flag sends both kinds to CurrentOptions, mode 2 sends
// import options there whatever the flag while sheet options stay on the main key, and modes 0 and
// 3 always use the main key.
TEST(OptionKeys, ModeRules) {
  const KeyCase cases[] = {
      {0, 0, u"Vellicor", u"Vellicor"},
      {0, 1, u"Vellicor", u"Vellicor"},
      {1, 0, u"Vellicor\\CurrentOptions", u"Vellicor\\CurrentOptions"},
      {1, 1, u"Vellicor", u"Vellicor"},
      {2, 0, u"Vellicor\\CurrentOptions", u"Vellicor"},
      {2, 1, u"Vellicor\\CurrentOptions", u"Vellicor"},
      {3, 0, u"Vellicor", u"Vellicor"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(options::ImportOptionKey(c.funcState, c.useGlobal), c.importKey) << c.funcState << "/" << c.useGlobal;
    EXPECT_EQ(options::SheetOptionKey(c.funcState, c.useGlobal), c.sheetKey) << c.funcState << "/" << c.useGlobal;
  }
}

}  // namespace
}  // namespace vellicor
