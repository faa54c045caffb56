// Two processes: this program plays the add-in and vellicor-companion.exe the companion, over
// real FindWindowW, SendMessageW and WM_COPYDATA between processes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/VellicorAddin.h"
#include "base/text/Utf16.h"
#include "import/CellRecord.h"
#include "import/ImageFormulaMap.h"
#include "import/Protocol.h"
#include "import/SignalDialog.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"
#include "spreadsheet/com/ComFace.h"
#include "tools/companion/RecordDecoder.h"
#include "tools/companion/ReferenceCompanion.h"
#include "platform/win32/DispatchClient.h"
#include "platform/win32/Win32Platform.h"
#include "StandInBook.h"
#include "Win32TestSupport.h"

namespace vellicor {
namespace {

using platform::win32::Win32Platform;
using testing::ChildProcess;

// The title the child companion's window is waited for by; the check further down proves it names
// the same window the platform finds under kCompanionWindowTitle.
const std::wstring kCompanionTitle = L"54CABFEF-F3CF-49C7-A194-D884FBC74B72";

std::wstring Quoted(const std::wstring& s) { return L"\"" + s + L"\""; }
// The companion executable is looked for in the test binary's folder, so it must be built and
// placed beside the test.
std::wstring Companion() { return testing::BesideTest(L"vellicor-companion.exe"); }

// Builds a cell record for a grid position: row 2, column 3 gives left 96, top 15.75 and address
// "$C$2". The column letter is u'A' + column - 1, so only columns 1 to 26 give one letter. The
// merge address equals the cell's own address, so each cell is a block of one. Only row 1 is bold.
CellRecord Record(int row, int column, std::u16string_view textValue) {
  CellRecord r;
  r.Reset();
  r.left = 48.0 * (column - 1);
  r.top = 15.75 * (row - 1);
  r.width = 48;
  r.height = 15.75;
  r.fontSize = 11;
  r.bold = row == 1;
  r.edgeBottom = {1, -4138, 0x00FF00, 1, {}};
  std::u16string address = u"$";
  address += static_cast<char16_t>(u'A' + column - 1);
  address += u'$';
  address += text::Widen(std::to_string(row));
  text::CopyToField(r.address, 32, address);
  text::CopyToField(r.mergeAddress, 64, address);
  EscapeRecordText(textValue, r.text, 4096);
  text::CopyToField(r.sheetName, 128, u"Prices");
  return r;
}

class CompanionProcess : public ::testing::Test {
 protected:
  // Any message box or prompt is answered with OK at once, so nothing waits for a user.
  CompanionProcess() { platform_.ui.responder = [](const auto&) { return IDOK; }; }
  ~CompanionProcess() override { DeleteFileW(out_.c_str()); }
  Win32Platform platform_;
  std::wstring out_ = testing::TempPath(L"companion.jsonl");
};

TEST_F(CompanionProcess, WritesWhatTheInProcessDecoderWrites) {
  // The companion writes one decoded line per message it receives into out_, which the test
  // compares at the end.
  ChildProcess companion(Companion(), L"--out " + Quoted(out_) + L" --deadline 120");
  ASSERT_TRUE(companion.Started());
  HWND window = companion.WaitForWindow(kCompanionTitle.c_str());
  ASSERT_NE(window, nullptr);
  auto target = reinterpret_cast<platform::WindowHandle>(window);
  ASSERT_EQ(platform_.windows.FindWindow(kCompanionWindowTitle), target);

  std::vector<std::string> expected;
  // Each send is paired with what the in-process decoder makes of the same message, so the
  // companion's file must match the decoder line for line.
  platform_.windows.SendMessage(target, MSG_TABLE_SIZE, 2, 3);
  expected.push_back(companion::DecodeTableSize(2, 3));
  // The texts cover braces, a backslash, a character outside the BMP and the empty string. Index i
  // maps to row i / 3 + 1 and column i % 3 + 1, a grid of 2 rows by 3 columns that matches the
  // table size sent just before.
  const std::u16string texts[] = {u"Item", u"Unit price {EUR}", u"C:\\Data", u"\u00e9\U0001F600", u"", u"200"};
  for (int i = 0; i < 6; ++i) {
    CellRecord r = Record(i / 3 + 1, i % 3 + 1, texts[i]);
    EXPECT_EQ(platform_.windows.SendCopyData(target, 0, 0, r.Bytes()), 1);
    expected.push_back(companion::DecodeCopyData(r.Bytes(), false));
  }
  // Payloads of other lengths than a cell record, one of them with dwData 7, go through the same
  // comparison: the companion must decode them as the in-process decoder does.
  std::vector<std::byte> shape(5072, std::byte{0x5A}), odd(3, std::byte{1});
  platform_.windows.SendCopyData(target, 0, 7, shape);
  expected.push_back(companion::DecodeCopyData(shape, false));
  platform_.windows.SendCopyData(target, 0, 0, odd);
  expected.push_back(companion::DecodeCopyData(odd, false));
  // -1 travels as an unsigned wParam and must come out as -1; 70000 does not fit in 16 bits.
  platform_.windows.SendMessage(target, MSG_TABLE_SIZE, static_cast<std::uintptr_t>(std::intptr_t{-1}), 70000);
  expected.push_back(companion::DecodeTableSize(-1, 70000));
  platform_.windows.SendMessage(target, MSG_IMPORT_STATUS, 0, kStatusFinished);
  expected.push_back(companion::DecodeStatus(kStatusFinished));

  // Closing the window ends the companion, which must exit with 0 after writing everything.
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(companion.PumpUntilExit(), 0u);
  EXPECT_EQ(testing::ReadLines(out_), expected);
}

// The companion asks for an import; the add-in's messages reach it while its own send waits.
TEST_F(CompanionProcess, RecordsArriveDuringTheCompanionsPendingRequest) {
  // Holds the result of each send made inside the handler, in order.
  std::vector<std::intptr_t> answers;
  platform::WindowHandle addin = platform_.windows.CreateDialogWindow(
      CSignalDialog::kTemplateName, [&](const platform::WindowMessage& m) -> std::intptr_t {
        // Only the import request is handled; any other message gets 0.
        if (m.message != MSG_IMPORT_REQUEST) return 0;
        auto& windows = platform_.windows;
        platform::WindowHandle c = windows.FindWindow(kCompanionWindowTitle);
        answers.push_back(windows.SendMessage(c, MSG_TABLE_SIZE, 1, 2));
        CellRecord r = Record(1, 1, u"nested");
        answers.push_back(windows.SendCopyData(c, addin, 0, r.Bytes()));
        answers.push_back(windows.SendCopyData(c, addin, 0, r.Bytes()));
        answers.push_back(windows.SendMessage(c, MSG_IMPORT_STATUS, 0, kStatusFinished));
        // The request's result depends on lParam; the companion logs it, so the expected line
        // shows -1393 for the selection request, which arrives with lParam 1.
        return m.lParam ? -1393 : 0;
      });
  ASSERT_NE(addin, platform::kNoWindow);

  ChildProcess companion(Companion(), L"--out " + Quoted(out_) + L" --deadline 120 --request selection --wait-addin 60");
  ASSERT_TRUE(companion.Started());
  // Pumping messages here lets the dialog's handler run while the companion's own send is still
  // waiting for an answer.
  EXPECT_EQ(companion.PumpUntilExit(), 0u);
  platform_.windows.DestroyWindow(addin);

  CellRecord r = Record(1, 1, u"nested");
  // The nested messages come first: the companion can log its request only after its send returns,
  // which is after the handler has sent all four.
  std::vector<std::string> expected = {
      companion::DecodeTableSize(1, 2),
      companion::DecodeCopyData(r.Bytes(), false),
      companion::DecodeCopyData(r.Bytes(), false),
      companion::DecodeStatus(kStatusFinished),
      "{\"message\":\"MSG_IMPORT_REQUEST\",\"lParam\":1,\"result\":-1393}",
  };
  EXPECT_EQ(testing::ReadLines(out_), expected);
  EXPECT_EQ(answers, (std::vector<std::intptr_t>{0, 1, 1, 0}));  // WM_COPYDATA is answered with TRUE
}

// In-process reference: the same imports with the in-process platform and companion.
std::vector<std::string> InProcessImport(std::int32_t selected) {
  // A fresh in-process platform, registry root and image formula map give the reference the same
  // starting state as the Windows run.
  platform::sim::SimPlatform sim;
  CRegistry::ResetRoot();
  ImageFormulaMap::Instance().ResetForTesting();
  std::vector<std::string> lines;
  companion::ReferenceCompanion companion([&](const std::string& l) { lines.push_back(l); });
  EXPECT_TRUE(companion.Open());
  auto host = testing::MakeStandInHost();
  CVellicorAddin addin;
  EXPECT_EQ(addin.OnConnection(host->ApplicationObject(), nullptr), S_OK);
  std::int32_t result = addin.ImportWorksheet(selected);
  lines.push_back("{\"message\":\"MSG_IMPORT_REQUEST\",\"lParam\":" + std::to_string(selected) +
                  ",\"result\":" + std::to_string(result) + "}");
  companion.Close();  // the companion process has ended by the time the add-in disconnects
  addin.OnDisconnection();
  CRegistry::ResetRoot();
  return lines;
}

// The whole road on Windows: the companion process asks, the add-in reads the workbook through
// IDispatch and sends every record back by WM_COPYDATA during the request.
TEST_F(CompanionProcess, ImportRequestedByTheCompanionMatchesTheInProcessImport) {
  // The product's settings key is deleted before each run and at the end, so both imports read
  // defaults and no settings are left behind.
  const wchar_t* productKey = L"Software\\Zemtra";
  for (std::int32_t selected : {0, 1}) {
    SCOPED_TRACE(selected);
    std::vector<std::string> expected;
    {
      // Keeps the currently installed platform for the duration of the block, in which the
      // reference builds and uses its own.
      platform::ScopedInstall keep(platform_.Installed());  // the reference runs on its own platform
      expected = InProcessImport(selected);
    }
    // A reference with so few lines would make the comparison say little.
    ASSERT_GT(expected.size(), 10u);

    RegDeleteTreeW(HKEY_CURRENT_USER, productKey);  // the settings' defaults, as in the reference
    CRegistry::ResetRoot();
    ImageFormulaMap::Instance().ResetForTesting();
    auto host = testing::MakeStandInHost();
    {
      CVellicorAddin addin;
      // The host is exposed through COM and wrapped again, so the add-in reads the workbook over
      // IDispatch as it would in a real host.
      ASSERT_EQ(addin.OnConnection(platform::win32::DispatchClient::Adopt(standin::com::ExposeApplication(host)), nullptr), S_OK);
      // Connecting must have created the add-in's window, which the companion looks for, before
      // the companion starts.
      ASSERT_NE(FindWindowW(nullptr, L"185BC96D-0FF0-4E68-A86B-734520C6C697"), nullptr);
      // Selected 1 asks for the selection and 0 for the whole sheet, matching the lParam the
      // reference passed.
      std::wstring request = selected ? L"selection" : L"sheet";
      ChildProcess companion(Companion(), L"--out " + Quoted(out_) + L" --deadline 120 --request " + request);
      ASSERT_TRUE(companion.Started());
      EXPECT_EQ(companion.PumpUntilExit(), 0u);
      // Disconnecting inside the block ends the add-in before the object count below is checked.
      addin.OnDisconnection();
    }
    CRegistry::ResetRoot();
    std::vector<std::string> lines = testing::ReadLines(out_);
    EXPECT_EQ(lines.size(), expected.size());
    // The loop runs to the shorter length, so a missing or extra line still reports each line that
    // differs, by index.
    for (std::size_t i = 0; i < std::min(lines.size(), expected.size()); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    EXPECT_TRUE(platform_.ui.messages.empty());
    // Every COM object the host exposed has been released again.
    EXPECT_EQ(standin::com::LiveObjects(), 0);
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, productKey);
}

TEST_F(CompanionProcess, RefusesASecondCompanionAndARequestWithoutAnAddin) {
  ChildProcess first(Companion(), L"--deadline 120");
  ASSERT_NE(first.WaitForWindow(kCompanionTitle.c_str()), nullptr);
  ChildProcess second(Companion(), L"--deadline 120");
  // A second companion exits with 4 while the first one's window exists; below, a request with no
  // add-in gives 3 and an unknown request word gives 2.
  EXPECT_EQ(second.PumpUntilExit(), 4u);
  PostMessageW(FindWindowW(nullptr, kCompanionTitle.c_str()), WM_CLOSE, 0, 0);
  EXPECT_EQ(first.PumpUntilExit(), 0u);

  ChildProcess lonely(Companion(), L"--request sheet");
  EXPECT_EQ(lonely.PumpUntilExit(), 3u);
  ChildProcess confused(Companion(), L"--request everything");
  EXPECT_EQ(confused.PumpUntilExit(), 2u);
}

}  // namespace
}  // namespace vellicor
