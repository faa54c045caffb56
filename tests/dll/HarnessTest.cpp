// The library as the host loads it: vellicor-harness.exe plays the host in a process of its own
// and creates the registered add-in by its ProgID; the companion is vellicor-companion.exe or,
// where its timing is what is checked, a window of this test program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/Protocol.h"
#include "resources/Ribbon.h"
#include "DllTestSupport.h"

namespace vellicor::dlltest {
namespace {

const std::wstring kCompanionTitle = L"54CABFEF-F3CF-49C7-A194-D884FBC74B72";
const std::wstring kAddinCaption = L"185BC96D-0FF0-4E68-A86B-734520C6C697";

std::wstring Quoted(const std::wstring& s) { return L"\"" + s + L"\""; }

std::wstring HarnessArguments(const std::wstring& more) {
  return L"--workbook " + Quoted(WorkbookPath()) + L" " + more;
}

class Harness : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RunRegsvr32(DllPath(), false); }
  // Every run starts from the settings' defaults, as the native import it is compared with.
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zemtra"); }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zemtra");
    DeleteFileW(out_.c_str());
  }

  static std::vector<std::string> Expected(const std::wstring& path) {
    std::string bytes = ReadFileBytes(path);
    EXPECT_FALSE(bytes.empty()) << "no native import output at " << std::string(path.begin(), path.end())
                                << ": build the native tools/vellicor first (see tests/dll/CMakeLists.txt)";
    return SplitLines(bytes);
  }

  std::wstring out_ = TempPath(L"companion.jsonl");
};

// Finish from the ribbon, with the companion running as its own process: what it receives is,
// byte for byte, what the native import of the same workbook gives (the folders of picture
// files aside).
TEST_F(Harness, FinishSendsWhatTheNativeImportSends) {
  std::string expected = ReadFileBytes(ExpectedImportPath());
  ASSERT_FALSE(expected.empty()) << "no native import output at " << std::string(VELLICOR_DLL_EXPECTED_IMPORT)
                                 << ": build the native tools/vellicor first (see tests/dll/CMakeLists.txt)";

  Process companion(CompanionPath(), L"--out " + Quoted(out_) + L" --deadline 120");
  HWND window = companion.WaitForWindow(kCompanionTitle);
  ASSERT_NE(window, nullptr);

  Process harness(HarnessPath(), HarnessArguments(L"connect customui finish disconnect"));
  ASSERT_TRUE(harness.Started());
  EXPECT_EQ(harness.PumpUntilExit(), 0u);
  const std::vector<std::string> steps = {
      "create 0x00000000",
      "connect 0x00000000 object=addin window=present",
      "customui 0x00000000 chars=" + std::to_string(resources::RibbonXml().size()),
      "finish 0x00000000",
      "disconnect 0x00000000 window=absent",
  };
  EXPECT_EQ(harness.OutputLines(), steps);

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(companion.PumpUntilExit(), 0u);
  std::vector<std::string> received = WithPictureFileNames(SplitLines(ReadFileBytes(out_)));
  std::vector<std::string> native = WithPictureFileNames(SplitLines(expected));
  EXPECT_EQ(received.size(), native.size());
  EXPECT_TRUE(received == native) << "the records differ from the native import's";
  for (std::size_t i = 0; i < std::min(received.size(), native.size()); ++i) {
    if (received[i] == native[i]) continue;
    ADD_FAILURE() << "first difference at line " << i + 1 << ":\n" << received[i] << "\n" << native[i];
    break;
  }
}

// Range Import from the ribbon and ImportWorksheet(1) from automation send the selection, as the
// native import of that selection does.
TEST_F(Harness, RangeImportAndAutomationSendTheSelection) {
  std::vector<std::string> native = WithPictureFileNames(Expected(ExpectedSelectionImportPath()));
  ASSERT_GT(native.size(), 2u);
  ASSERT_EQ(native.back(), "{\"message\":\"MSG_IMPORT_STATUS\",\"code\":2}");
  std::vector<std::string> expected(native.begin(), native.end() - 1);  // one import ...
  expected.insert(expected.end(), native.begin(), native.end());        // ... and another, then unloading

  Process companion(CompanionPath(), L"--out " + Quoted(out_) + L" --deadline 120");
  HWND window = companion.WaitForWindow(kCompanionTitle);
  ASSERT_NE(window, nullptr);
  Process harness(HarnessPath(), HarnessArguments(L"--select A1:C4 connect range import:1 disconnect"));
  EXPECT_EQ(harness.PumpUntilExit(), 0u);
  const std::vector<std::string> steps = {
      "create 0x00000000",
      "connect 0x00000000 object=addin window=present",
      "range 0x00000000",
      "import:1 0x00000000",
      "disconnect 0x00000000 window=absent",
  };
  EXPECT_EQ(harness.OutputLines(), steps);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(companion.PumpUntilExit(), 0u);
  EXPECT_EQ(WithPictureFileNames(SplitLines(ReadFileBytes(out_))), expected);
}

// The companion asks for the import: it runs inside the companion's pending send, every record
// arrives during that send, and the send's result is the import's result code.
TEST_F(Harness, CompanionRequestRunsTheImportInsideItsSend) {
  std::vector<std::string> expected = WithPictureFileNames(Expected(ExpectedImportPath()));
  ASSERT_GT(expected.size(), 2u);
  // The native import ends with the unloading status; here the companion has gone by then.
  ASSERT_EQ(expected.back(), "{\"message\":\"MSG_IMPORT_STATUS\",\"code\":2}");
  expected.back() = "{\"message\":\"MSG_IMPORT_REQUEST\",\"lParam\":0,\"result\":0}";

  Process companion(CompanionPath(), L"--out " + Quoted(out_) + L" --deadline 120 --request sheet --wait-addin 60");
  ASSERT_TRUE(companion.Started());
  Process harness(HarnessPath(),
                  HarnessArguments(L"--serve-while " + std::to_wstring(companion.Id()) + L" connect serve disconnect"));
  EXPECT_EQ(harness.PumpUntilExit(), 0u);
  EXPECT_EQ(companion.PumpUntilExit(), 0u);
  const std::vector<std::string> steps = {
      "create 0x00000000",
      "connect 0x00000000 object=addin window=present",
      "serve 0x00000000",
      "disconnect 0x00000000 window=absent",
  };
  EXPECT_EQ(harness.OutputLines(), steps);
  EXPECT_EQ(WithPictureFileNames(SplitLines(ReadFileBytes(out_))), expected);
}

// This program is the companion: the unloading status must reach it while the add-in's window
// still exists. The host is of the generation without a ribbon.
TEST_F(Harness, DisconnectionSendsUnloadingStatusBeforeTheWindowGoes) {
  struct Seen {
    std::vector<LPARAM> statuses;
    bool windowDuringStatus = false;
  } seen;
  WNDCLASSW wc{};
  wc.lpszClassName = L"VellicorDllTestCompanion";
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == MSG_IMPORT_STATUS) {
      auto* s = reinterpret_cast<Seen*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      s->statuses.push_back(lParam);
      s->windowDuringStatus = FindWindowW(nullptr, L"185BC96D-0FF0-4E68-A86B-734520C6C697") != nullptr;
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  };
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, kCompanionTitle.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen));

  Process harness(HarnessPath(), HarnessArguments(L"--version 11.0 connect customui disconnect"));
  EXPECT_EQ(harness.PumpUntilExit(), 0u);
  DestroyWindow(window);
  UnregisterClassW(wc.lpszClassName, wc.hInstance);

  const std::vector<std::string> steps = {
      "create 0x00000000",
      "connect 0x00000000 object=addin window=present",
      "customui 0x80004001 xml=none",
      "disconnect 0x00000000 window=absent",
  };
  EXPECT_EQ(harness.OutputLines(), steps);
  EXPECT_EQ(seen.statuses, std::vector<LPARAM>{kStatusUnloading});
  EXPECT_TRUE(seen.windowDuringStatus);
}

// A report the add-in shows is answered by the harness and never left open: connection without
// an application object reports and goes on.
TEST_F(Harness, ReportsAreAnsweredNotLeftOpen) {
  Process harness(HarnessPath(), HarnessArguments(L"--null-application connect disconnect"));
  EXPECT_EQ(harness.PumpUntilExit(), 1u);  // a box was shown
  const std::vector<std::string> steps = {
      "create 0x00000000",
      "box \"Vellicor\" \"Can't get the application object.\"",
      "connect 0x00000001 object=other window=absent",
      "disconnect 0x00000000 window=absent",
  };
  EXPECT_EQ(harness.OutputLines(), steps);
}

}  // namespace
}  // namespace vellicor::dlltest
