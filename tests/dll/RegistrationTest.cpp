// Registration by the system's tool: regsvr32 calls the library's entry points in a process of
// its own, and the registry is read back here.
#include <gtest/gtest.h>

#include "DllTestSupport.h"

namespace vellicor::dlltest {
namespace {

// HKEY_CLASSES_ROOT subkey of the class; both tests that rewrite or remove the registration look
// under it.
const std::wstring kClassKey = L"CLSID\\{87FCAF06-B162-41D8-9E69-B42D5EC91551}";
const std::wstring kAddinsKey = L"Software\\Microsoft\\Office\\Excel\\Addins";
// The add-in's own subkey below the Addins key, which lies under HKEY_CURRENT_USER; only this
// subkey has to go on removal, and the Addins key stays.
const std::wstring kAddinKey = kAddinsKey + L"\\Vellicor.Vellicor2025";
const std::wstring kTypeLibKey = L"TypeLib\\{73AC3455-3592-4439-BFD1-616CC2CEE677}";
const std::wstring kInterfaceKey = L"Interface\\{F335792E-571A-4ACC-A0A4-78BE4B26D927}";

// One expected string value; an empty `value` names the key's default value.
struct TextEntry {
  HKEY hive;
  std::wstring key, value, data;  // empty data: the library's own path
};

// Paths are compared without regard to case, since the written path may differ in case from the
// one the test builds.
bool EqualPaths(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

// Every text entry of the registration, checked against `module` (the registered library).
void ExpectRegisteredAs(const std::wstring& module) {
  // The order follows the registration's own layout, so the trace of the first failing entry
  // points at the nearest missing key.
  const TextEntry texts[] = {
      {HKEY_CLASSES_ROOT, L"Vellicor.Vellicor2025.1", L"", L"Vellicor2025 Class"},
      {HKEY_CLASSES_ROOT, L"Vellicor.Vellicor2025.1\\CLSID", L"", L"{87FCAF06-B162-41D8-9E69-B42D5EC91551}"},
      {HKEY_CLASSES_ROOT, L"Vellicor.Vellicor2025", L"", L"Vellicor2025 Class"},
      {HKEY_CLASSES_ROOT, L"Vellicor.Vellicor2025\\CLSID", L"", L"{87FCAF06-B162-41D8-9E69-B42D5EC91551}"},
      {HKEY_CLASSES_ROOT, L"Vellicor.Vellicor2025\\CurVer", L"", L"Vellicor.Vellicor2025.1"},
      {HKEY_CLASSES_ROOT, kClassKey, L"", L"Vellicor2025 Class"},
      {HKEY_CLASSES_ROOT, kClassKey + L"\\ProgID", L"", L"Vellicor.Vellicor2025.1"},
      {HKEY_CLASSES_ROOT, kClassKey + L"\\VersionIndependentProgID", L"", L"Vellicor.Vellicor2025"},
      {HKEY_CLASSES_ROOT, kClassKey + L"\\InprocServer32", L"", L""},
      {HKEY_CLASSES_ROOT, kClassKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
      {HKEY_CLASSES_ROOT, kClassKey + L"\\TypeLib", L"", L"{73AC3455-3592-4439-BFD1-616CC2CEE677}"},
      {HKEY_CURRENT_USER, kAddinKey, L"FriendlyName", L"Vellicor2025"},
      {HKEY_CURRENT_USER, kAddinKey, L"Description", L"Vellicor2025"},
      // The type library's registration, with the interface for standard automation marshalling.
      {HKEY_CLASSES_ROOT, kTypeLibKey + L"\\1.0", L"", L"Vellicor2025 6.0 Type Library"},
      {HKEY_CLASSES_ROOT, kTypeLibKey + L"\\1.0\\409\\win64", L"", L""},
      {HKEY_CLASSES_ROOT, kInterfaceKey + L"\\ProxyStubClsid32", L"", L"{00020424-0000-0000-C000-000000000046}"},
      {HKEY_CLASSES_ROOT, kInterfaceKey + L"\\TypeLib", L"", L"{73AC3455-3592-4439-BFD1-616CC2CEE677}"},
  };
  for (const auto& e : texts) {
    // The wide key and value names are narrowed a character at a time, which reads correctly only
    // for the ASCII names used here.
    SCOPED_TRACE(testing::Message() << std::string(e.key.begin(), e.key.end()) << " "
                                    << std::string(e.value.begin(), e.value.end()));
    std::wstring data;
    // ASSERT in this void helper returns from it at the first missing entry, so later entries and
    // the DWORD checks are then not reported.
    ASSERT_TRUE(ReadString(e.hive, e.key, e.value, data));
    // An empty expected text means the value must hold the registered library's path, e.g. the
    // InprocServer32 default and the win64 type library entry.
    if (e.data.empty()) {
      EXPECT_TRUE(EqualPaths(data, module)) << std::string(data.begin(), data.end());
    } else {
      EXPECT_EQ(data, e.data);
    }
  }
  // `number` is reused for both reads; each ReadDword is checked before its value is compared.
  DWORD number = 0;
  EXPECT_TRUE(ReadDword(HKEY_CURRENT_USER, kAddinKey, L"LoadBehavior", number));
  EXPECT_EQ(number, 3u);
  EXPECT_TRUE(ReadDword(HKEY_CURRENT_USER, kAddinKey, L"CommandLineSafe", number));
  EXPECT_EQ(number, 1u);
  // Only the key's presence is checked; Programmable carries no value.
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kClassKey + L"\\Programmable"));
}

// The whole keys must be gone, not merely emptied of values.
void ExpectUnregistered() {
  for (const std::wstring& key : {std::wstring(L"Vellicor.Vellicor2025"), std::wstring(L"Vellicor.Vellicor2025.1"),
                                  kClassKey, kTypeLibKey, kInterfaceKey}) {
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key)) << std::string(key.begin(), key.end());
  }
  // Only the add-in's own subkey is checked here; RemovalKeepsAnotherAddinsEntry covers the Addins
  // key's other children.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kAddinKey));
}

// TearDown registers again with `false`, whatever the test left behind; its exit code is not
// checked.
class Registration : public ::testing::Test {
 protected:
  // The other tests of this program find the library registered.
  void TearDown() override { RunRegsvr32(DllPath(), false); }
};

TEST_F(Registration, WritesEveryEntryAndRemovesThemAgain) {
  ASSERT_EQ(RunRegsvr32(DllPath(), false), 0u);
  ExpectRegisteredAs(DllFullPath());

  // Passing `true` makes regsvr32 unregister; zero is its exit code for success.
  ASSERT_EQ(RunRegsvr32(DllPath(), true), 0u);
  ExpectUnregistered();
  // Removing what is not there is no error.
  EXPECT_EQ(RunRegsvr32(DllPath(), true), 0u);
}

// A subkey that the registration does not write must vanish on a second registration, so
// registering replaces the class key as a whole.
TEST_F(Registration, RegisteringAgainRebuildsTheClassKey) {
  ASSERT_EQ(RunRegsvr32(DllPath(), false), 0u);
  HKEY stale = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, (kClassKey + L"\\Stale").c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &stale, nullptr),
            ERROR_SUCCESS);
  // The handle is closed before regsvr32 runs, so the test holds no open handle on the key that
  // registering replaces.
  RegCloseKey(stale);

  ASSERT_EQ(RunRegsvr32(DllPath(), false), 0u);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey + L"\\Stale"));
  ExpectRegisteredAs(DllFullPath());
}

// A sibling add-in under the same Addins key must survive unregistration, so removal may not
// delete the parent key.
TEST_F(Registration, RemovalKeepsAnotherAddinsEntry) {
  ASSERT_EQ(RunRegsvr32(DllPath(), false), 0u);
  const std::wstring other = kAddinsKey + L"\\Other.Addin";
  const wchar_t name[] = L"Other";
  // sizeof name counts the terminator: six wide characters, 12 bytes, the size a REG_SZ value
  // needs.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, other.c_str(), L"FriendlyName", REG_SZ, name, sizeof name), ERROR_SUCCESS);

  ASSERT_EQ(RunRegsvr32(DllPath(), true), 0u);
  ExpectUnregistered();
  std::wstring kept;
  EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, other, L"FriendlyName", kept));
  EXPECT_EQ(kept, L"Other");
  // This cleanup is skipped when an ASSERT above fails, which leaves Other.Addin in the registry.
  RegDeleteTreeW(HKEY_CURRENT_USER, other.c_str());
}

// The registrar doubles a quote inside its quoted path and reads it back as one.
TEST_F(Registration, PathWithAQuoteIsRegisteredUnchanged) {
  // The folder name holds an apostrophe, so the registered path contains a quote character.
  std::wstring folder = TempPath(L"it's here");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  std::wstring copy = folder + L"\\Vellicor.dll";
  // FALSE lets the copy overwrite a file left by an earlier run.
  ASSERT_TRUE(CopyFileW(DllPath().c_str(), copy.c_str(), FALSE));

  // EXPECT rather than ASSERT, so unregistration and cleanup still run when registering fails.
  EXPECT_EQ(RunRegsvr32(copy, false), 0u);
  ExpectRegisteredAs(copy);
  EXPECT_EQ(RunRegsvr32(copy, true), 0u);
  ExpectUnregistered();

  // The file has to be deleted before RemoveDirectoryW, which removes only an empty folder.
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace vellicor::dlltest
