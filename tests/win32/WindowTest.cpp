// The Win32 window system, dialogs from the template table, message boxes, the progress
// window, shell, files and clock, in one process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "base/text/Utf16.h"
#include "import/Protocol.h"
#include "platform/sim/SimUi.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32Resources.h"
#include "resources/Dialogs.h"

namespace {
constexpr std::uint32_t kCopyData = vellicor::platform::wm::CopyData;
constexpr std::uint32_t kRequest = vellicor::MSG_IMPORT_REQUEST;
}  // namespace

#include "Win32TestSupport.h"
#include "platform/win32/WideText.h"

namespace vellicor {
namespace {

using platform::WindowHandle;
using platform::WindowMessage;
using platform::win32::Wide;
using platform::win32::Win32Platform;

// WindowHandle values of the Win32 backend are the system's window handles, so a cast gives the
// HWND that system calls take.
HWND Hwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }

// Uses the returned length, so the string holds no trailing zeros; text longer than 511 characters
// is cut short.
std::wstring WindowText(HWND h) {
  wchar_t buffer[512] = {};
  int n = GetWindowTextW(h, buffer, 512);
  return std::wstring(buffer, n);
}

std::wstring ClassOf(HWND h) {
  wchar_t buffer[256] = {};
  int n = GetClassNameW(h, buffer, 256);
  return std::wstring(buffer, n);
}

// ---- dialog templates -------------------------------------------------------------------------

TEST(DialogTemplate, HiddenWindowBytes) {
  const auto* dialog = resources::FindDialog(u"IDD_1BB651A6_7851_4B35_88D0_5E157812D3A4");
  ASSERT_NE(dialog, nullptr);
  platform::win32::DialogTemplateBytes bytes(*dialog);
  // The expected 16-bit words: the header values as written, then two zero-terminated UTF-16
  // strings with one word between them.
  std::vector<std::uint16_t> expected = {0x00C0, 0x80C8, 0, 0, 0, 0, 0, 223, 132, 0, 0};
  for (char16_t c : std::u16string_view(u"185BC96D-0FF0-4E68-A86B-734520C6C697")) expected.push_back(c);
  expected.push_back(0);
  expected.push_back(8);
  for (char16_t c : std::u16string_view(u"MS Sans Serif")) expected.push_back(c);
  expected.push_back(0);
  // Size is in bytes, twice the count of 16-bit words. A buffer that is too short or too long
  // fails here, before memcmp could read past either one.
  ASSERT_EQ(bytes.Size(), expected.size() * 2);
  EXPECT_EQ(std::memcmp(bytes.Data(), expected.data(), bytes.Size()), 0);
  // Templates handed to the system must be DWORD-aligned, so the buffer's address is checked
  // modulo 4.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes.Data()) % 4, 0u);
}

// The library's language for a user's UI language, as the resource loader chooses among English
// and Japanese resources: any Japanese locale gets Japanese, everything else English.
TEST(DialogTemplate, LanguageFollowsTheUsersUiLanguage) {
  struct Case {
    std::uint16_t langId;
    resources::Language expected;
  };
  const Case cases[] = {
      {0x0411, resources::Language::Japanese},  // ja-JP
      {0x0011, resources::Language::Japanese},  // Japanese, neutral
      {0x0409, resources::Language::English},   // en-US
      {0x0809, resources::Language::English},   // en-GB
      {0x0804, resources::Language::English},   // zh-CN: no resources of its own
      {0x0407, resources::Language::English},   // de-DE
  };
  // 0x0411 and 0x0011 share the primary language in their low bits, so both map to Japanese, while
  // 0x0804 maps to English.
  for (const auto& c : cases) EXPECT_EQ(platform::win32::LanguageForLangId(c.langId), c.expected) << c.langId;
  // UserUiLanguage must agree with mapping the user's current UI language, whatever the machine
  // runs.
  EXPECT_EQ(platform::win32::UserUiLanguage(), platform::win32::LanguageForLangId(GetUserDefaultUILanguage()));
}

// Returns TRUE only for WM_INITDIALOG, letting the system set the default focus; every other
// message returns FALSE and gets default handling.
INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Every template of the table becomes a real dialog with its caption and every control in place,
// in each language of the library.
TEST(DialogTemplate, EveryTemplateBuildsARealDialog) {
  // Every template is built in every language, so text missing in just one language fails under
  // that language's trace.
  for (resources::Language language : resources::kLanguages)
  for (const auto& dialog : resources::Dialogs()) {
    SCOPED_TRACE(text::ToUtf8(dialog.caption) + " in " + std::to_string(static_cast<unsigned>(language)));
    platform::win32::DialogTemplateBytes bytes(dialog, language);
    // CreateDialogIndirectParamW cannot create a WS_CHILD template without a parent, so the
    // desktop window is given as the parent.
    HWND parent = (dialog.style & WS_CHILD) ? GetDesktopWindow() : nullptr;  // a property page needs one
    HWND hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), static_cast<LPCDLGTEMPLATEW>(bytes.Data()),
                                           parent, &QuietDialog, 0);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(WindowText(hwnd), Wide(resources::Caption(dialog, language)));
    // The system adds the 3-D look and sibling clipping to every dialog.
    EXPECT_EQ(static_cast<std::uint32_t>(GetWindowLongW(hwnd, GWL_STYLE)) & ~(WS_CLIPSIBLINGS | DS_3DLOOK), dialog.style);
    RECT units{0, 0, dialog.width, dialog.height};
    // Template sizes are in dialog units. MapDialogRect turns them into pixels using this dialog's
    // font, and the result must equal the client area exactly.
    MapDialogRect(hwnd, &units);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
    for (const auto& control : dialog.controls) {
      HWND item = GetDlgItem(hwnd, control.id);
      ASSERT_NE(item, nullptr) << control.id;
      // Class names are compared without case, since the system may report a registered class in
      // its own spelling.
      EXPECT_EQ(_wcsicmp(ClassOf(item).c_str(), Wide(control.className).c_str()), 0);
      EXPECT_EQ(WindowText(item), Wide(resources::Text(control, language)));
      EXPECT_EQ(GetWindowLongW(item, GWL_STYLE) & WS_CHILD, WS_CHILD);
      // A combo box hands its scroll bar to its drop-down list; the border of an edit or a list
      // view becomes a sunken edge.
      std::uint32_t kept = control.style;
      if (control.className == resources::kComboBoxClass) kept &= ~WS_VSCROLL;
      if (control.className == resources::kEditClass || control.className == resources::kListViewClass)
        kept &= ~WS_BORDER;
      // Only the template's own style bits must be present; the mask lets through bits the system
      // or the control adds.
      EXPECT_EQ(static_cast<std::uint32_t>(GetWindowLongW(item, GWL_STYLE)) & kept, kept);
    }
    // Destroyed every round, so dialogs do not pile up across the language and template loops.
    DestroyWindow(hwnd);
  }
}

// ---- window system ----------------------------------------------------------------------------

class Windows : public ::testing::Test {
 protected:
  // Any message box the platform asks for is answered IDOK by the responder, so no box appears
  // during these tests.
  Windows() { platform_.ui.responder = [](const auto&) { return IDOK; }; }
  Win32Platform platform_;
  std::vector<WindowMessage> seen_;
  std::vector<std::vector<std::byte>> blocks_;
  // The handler records the message and copies its data block into blocks_, so the bytes can be
  // compared after the send has returned; it answers with the given value.
  platform::MessageHandler Recorder(std::intptr_t answer) {
    return [this, answer](const WindowMessage& m) {
      seen_.push_back(m);
      blocks_.emplace_back(m.data.begin(), m.data.end());
      return answer;
    };
  }
};

TEST_F(Windows, HiddenDialogIsFoundByItsCaptionAndAnswersProtocolMessages) {
  WindowHandle w = platform_.windows.CreateDialogWindow(u"IDD_1BB651A6_7851_4B35_88D0_5E157812D3A4", Recorder(-1393));
  ASSERT_NE(w, platform::kNoWindow);
  // The caption search finds this window, so the template's caption matches kAddinWindowCaption.
  EXPECT_EQ(platform_.windows.FindWindow(kAddinWindowCaption), w);
  EXPECT_FALSE(IsWindowVisible(Hwnd(w)));
  // #32770 is the system's dialog class: the window is a real dialog built from the template.
  EXPECT_EQ(ClassOf(Hwnd(w)), L"#32770");

  // The result comes back sign-extended; system messages do not reach the handler.
  EXPECT_EQ(platform_.windows.SendMessage(w, kRequest, 7, -5), -1393);
  // A system message sent straight to the window must not reach the recorder, so seen_ stays at
  // one entry.
  SendMessageW(Hwnd(w), WM_NULL, 0, 0);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].message, kRequest);
  EXPECT_EQ(seen_[0].wParam, 7u);
  EXPECT_EQ(seen_[0].lParam, -5);

  // SW_SHOWNA shows the window without activating it.
  platform_.windows.ShowWindow(w, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(Hwnd(w)));
  platform_.windows.ShowWindow(w, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(Hwnd(w)));

  platform_.windows.DestroyWindow(w);
  EXPECT_EQ(platform_.windows.FindWindow(kAddinWindowCaption), platform::kNoWindow);
  // Destroying the window leaves the backend tracking no windows. An unknown template name then
  // gives kNoWindow rather than a window.
  EXPECT_EQ(platform_.windows.WindowCount(), 0u);
  EXPECT_EQ(platform_.windows.CreateDialogWindow(u"IDD_NO_SUCH_TEMPLATE", Recorder(0)), platform::kNoWindow);
}

TEST_F(Windows, CopyDataArrivesWithItsBlockTagAndSender) {
  // Both kinds of window, titled and dialog, must deliver copy data in the same way.
  for (bool dialog : {false, true}) {
    seen_.clear();
    blocks_.clear();
    WindowHandle w = dialog ? platform_.windows.CreateDialogWindow(u"IDD_1BB651A6_7851_4B35_88D0_5E157812D3A4", Recorder(1))
                            : platform_.windows.CreateTitledWindow(kCompanionWindowTitle, Recorder(1));
    ASSERT_NE(w, platform::kNoWindow);
    std::vector<std::byte> block(13320);
    // Each byte is i*7 cut to a byte; for example, index 40 gives 280 mod 256 = 24. A shifted or
    // truncated copy therefore cannot compare equal.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::byte>(i * 7);
    EXPECT_EQ(platform_.windows.SendCopyData(w, 0x1234, 42, block), 1);
    // An empty block still arrives as a message, and its recorded data is empty.
    EXPECT_EQ(platform_.windows.SendCopyData(w, 0, 0, {}), 1);
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].message, kCopyData);
    EXPECT_EQ(seen_[0].wParam, 0x1234u);
    EXPECT_EQ(seen_[0].dwData, 42u);
    EXPECT_EQ(blocks_[0], block);
    EXPECT_TRUE(blocks_[1].empty());
    platform_.windows.DestroyWindow(w);
  }
}

TEST_F(Windows, AHandlerMayDestroyItsOwnWindow) {
  WindowHandle w = 0;
  // The lambda captures w by reference, so when it runs it sees the handle stored after
  // CreateTitledWindow returns.
  w = platform_.windows.CreateTitledWindow(u"Vellicor test window", [&](const WindowMessage&) {
    platform_.windows.DestroyWindow(w);
    return 5;
  });
  ASSERT_NE(w, platform::kNoWindow);
  EXPECT_EQ(platform_.windows.SendMessage(w, WM_USER, 0, 0), 5);
  EXPECT_FALSE(IsWindow(Hwnd(w)));
  EXPECT_EQ(platform_.windows.SendMessage(w, WM_USER, 0, 0), 0);  // gone: nothing answers
  // The window the handler destroyed is no longer counted by the backend.
  EXPECT_EQ(platform_.windows.WindowCount(), 0u);
}

TEST_F(Windows, CloseGoesToTheCloseHandlerAndTheWindowsGoWithTheBackend) {
  WindowHandle closed = 0;
  platform_.windows.onClose = [&](WindowHandle h) { closed = h; };
  WindowHandle w = platform_.windows.CreateTitledWindow(u"Vellicor closing window", Recorder(0));
  // WM_CLOSE goes to onClose and does not destroy the window; it stays until the test or the
  // backend ends it.
  SendMessageW(Hwnd(w), WM_CLOSE, 0, 0);
  EXPECT_EQ(closed, w);
  EXPECT_TRUE(IsWindow(Hwnd(w)));
  {
    // A second backend of its own. Leaving the block destroys its window, so the title is no
    // longer found.
    platform::win32::Win32Windows other;
    WindowHandle mine = other.CreateTitledWindow(u"Vellicor short-lived window", Recorder(0));
    ASSERT_TRUE(IsWindow(Hwnd(mine)));
  }
  EXPECT_EQ(FindWindowW(nullptr, L"Vellicor short-lived window"), nullptr);
}

// ---- platform object --------------------------------------------------------------------------

TEST(Win32PlatformObject, InstallsItselfAndRestoresThePrevious) {
  platform::Services before = platform::Current();
  {
    Win32Platform p;
    // Constructing a Win32Platform points every service of platform::Current at its members.
    // Destroying it puts back the previous set, and two of those fields are checked afterwards.
    EXPECT_EQ(platform::Current().windows, &p.windows);
    EXPECT_EQ(platform::Current().registry, &p.registry);
    EXPECT_EQ(platform::Current().shell, &p.shell);
    EXPECT_EQ(platform::Current().ui, &p.ui);
    EXPECT_EQ(platform::Current().files, &p.files);
    EXPECT_EQ(platform::Current().clock, &p.clock);
    EXPECT_EQ(platform::Current().dialogs, &p.dialogs);
    EXPECT_EQ(platform::Current().resources, &p.resources);
    EXPECT_EQ(platform::Current().clipboard, &p.clipboard);
  }
  EXPECT_EQ(platform::Current().windows, before.windows);
  EXPECT_EQ(platform::Current().ui, before.ui);
}

// ---- message boxes ----------------------------------------------------------------------------

TEST(MessageBoxes, TheResponderAnswersAndNoBoxIsShown) {
  platform::win32::Win32Ui ui;
  // Yes/no boxes are answered IDNO and every other box IDOK. The ui keeps each call in messages,
  // in order.
  ui.responder = [](const platform::win32::MessageBoxCall& c) { return c.style & MB_YESNO ? IDNO : IDOK; };
  EXPECT_EQ(ui.MessageBox(u"Zemtra Vellicor Error: x", u"Vellicor", MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(ui.MessageBox(u"Continue?", u"Vellicor", MB_YESNO | MB_ICONQUESTION), IDNO);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, u"Continue?");
  EXPECT_EQ(ui.messages[1].style, MB_YESNO | MB_ICONQUESTION);
}

// A real box, closed from another thread by pressing the given button.
TEST(MessageBoxes, ARealBoxReturnsTheButtonPressed) {
  struct Case { std::uint32_t style; int press; };
  for (Case c : {Case{MB_OK | MB_ICONEXCLAMATION, IDOK}, Case{MB_YESNO, IDNO},
                 Case{MB_YESNO | MB_ICONQUESTION, IDYES}}) {
    platform::win32::Win32Ui ui;
    std::atomic<bool> done{false};
    // Polls every 10 ms for the box by dialog class and caption, then posts the button's click.
    // Meanwhile MessageBox blocks this thread in its own loop.
    std::thread closer([&] {
      while (!done) {
        if (HWND box = FindWindowW(L"#32770", L"Vellicor box test")) {
          PostMessageW(box, WM_COMMAND, MAKEWPARAM(c.press, BN_CLICKED), 0);
          return;
        }
        Sleep(10);
      }
    });
    int answer = ui.MessageBox(u"Press a button", u"Vellicor box test", c.style);
    // Setting done stops the closer even if no box ever appeared, so join cannot hang.
    done = true;
    closer.join();
    EXPECT_EQ(answer, c.press);
    // Once answered, the box is gone.
    EXPECT_EQ(FindWindowW(L"#32770", L"Vellicor box test"), nullptr);
  }
}

// ---- progress window --------------------------------------------------------------------------

TEST(ProgressWindow, RealControlsFollowTheCallsLikeTheHeadlessModel) {
  platform::win32::Win32Ui ui;
  auto window = ui.CreateProgressWindow(u"IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F");
  ASSERT_NE(window, nullptr);
  auto* real = dynamic_cast<platform::win32::Win32ProgressWindow*>(window.get());
  ASSERT_NE(real, nullptr);
  HWND hwnd = static_cast<HWND>(real->Handle());
  EXPECT_EQ(WindowText(hwnd), L"Vellicor");
  // The window stays hidden until Show is called.
  EXPECT_FALSE(real->Visible());
  window->Show();
  EXPECT_TRUE(real->Visible());

  // Centred on the work area (no window is active).
  RECT area{}, self{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  GetWindowRect(hwnd, &self);
  // Comparing sums of both edges instead of halves lets a one-pixel rounding difference pass. For
  // example, an area of 0..1920 sums to 1920, and a 401-pixel window at 760..1161 sums to 1921.
  EXPECT_LE(std::abs((self.left + self.right) - (area.left + area.right)), 1);
  EXPECT_LE(std::abs((self.top + self.bottom) - (area.top + area.bottom)), 1);

  // The bar is told of a step only when it moves by a pixel; what it shows stays within one.
  auto state = std::make_shared<platform::sim::ProgressState>();
  platform::sim::HeadlessProgress model(state);
  // Each call goes to both the real window and the headless model. Position and range must then
  // match exactly, while the drawn position may lag by at most one pixel's share of the range. For
  // example, a range of 20000 on 200 pixels allows a lag of 100.
  auto both = [&](auto&& call) {
    call(*window);
    call(static_cast<platform::ProgressWindow&>(model));
    EXPECT_EQ(real->Pos(), state->pos);
    EXPECT_EQ(real->Lower(), state->lower);
    EXPECT_EQ(real->Upper(), state->upper);
    // The max keeps an empty range such as 5..5 from demanding a lag of zero.
    std::int64_t range = std::max(1, state->upper - state->lower);
    EXPECT_LE(std::abs(static_cast<std::int64_t>(real->ShownPos()) - state->pos) * real->BarPixels(), range);
  };
  both([](platform::ProgressWindow& w) { w.SetText(u"Reading the Excel data..."); });
  EXPECT_EQ(real->Text(), u"Reading the Excel data...");
  both([](platform::ProgressWindow& w) { w.SetRange(0, 25); });
  both([](platform::ProgressWindow& w) { w.SetStep(10); });
  for (int i = 0; i < 4; ++i) both([](platform::ProgressWindow& w) { w.StepIt(); });  // wraps past the top
  // After the wrap, a direct position must also agree between the bar and the model.
  both([](platform::ProgressWindow& w) { w.SetPos(12); });
  both([](platform::ProgressWindow& w) { w.SetRange(0, 20000); });
  both([](platform::ProgressWindow& w) { w.SetStep(1); });
  for (int i = 0; i < 20005; ++i) both([](platform::ProgressWindow& w) { w.StepIt(); });  // one per cell, and round
  // More than 100 pixels, so the lag check ran with one pixel covering less than 20000/100 = 200
  // of the range.
  EXPECT_GT(real->BarPixels(), 100);

  // Beyond the headless model, which keeps a position outside a new range: the bar clamps it.
  window->SetRange(-5, 7);
  // The position reads 7, the new upper bound, so the position held before lay above the range
  // -5..7.
  EXPECT_EQ(real->Pos(), 7);
  EXPECT_EQ(real->ShownPos(), 7);
  window->SetStep(30);  // a step larger than the range: the bar itself decides
  window->StepIt();
  // Whatever the bar settles on, the stored position and the shown position must agree.
  EXPECT_EQ(real->Pos(), real->ShownPos());

  window.reset();
  // Releasing the last owner of the window destroys it.
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(ui.CreateProgressWindow(u"IDD_NO_SUCH_TEMPLATE"), nullptr);
}

// ---- shell, files, clock ----------------------------------------------------------------------

TEST(Shell, FoldersModulePathAndSystemTexts) {
  platform::win32::Win32Shell shell;
  auto documents = shell.DocumentsFolder();
  ASSERT_TRUE(documents.has_value());
  // No trailing backslash, so callers add the separator themselves.
  EXPECT_NE(documents->back(), u'\\');
  DWORD attributes = GetFileAttributesW(Wide(*documents).c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);

  std::u16string module = shell.ModulePath();
  ASSERT_GT(module.size(), 3u);
  EXPECT_EQ(module[1], u':');
  // Only the file name after the last backslash is compared, without regard to case.
  EXPECT_TRUE(text::EqualsIgnoreCase(module.substr(module.rfind(u'\\') + 1), u"vellicor_win32_tests.exe"));
  EXPECT_EQ(shell.PathSeparator(), u'\\');

  std::wstring folder = testing::TempPath(L"folder");
  EXPECT_TRUE(shell.CreateDirectory(platform::win32::FromWide(folder)));
  // Creating a folder that already exists returns false.
  EXPECT_FALSE(shell.CreateDirectory(platform::win32::FromWide(folder)));
  RemoveDirectoryW(folder.c_str());
  EXPECT_FALSE(shell.Open(platform::win32::FromWide(testing::TempPath(L"missing.chm"))));

  for (HRESULT hr : {E_INVALIDARG, E_ACCESSDENIED, E_OUTOFMEMORY}) {
    auto message = shell.SystemMessage(hr);
    ASSERT_TRUE(message.has_value()) << std::hex << hr;
    ASSERT_FALSE(message->empty());
    // System texts come back without their trailing line break.
    EXPECT_NE(message->back(), u'\n');
    EXPECT_NE(message->back(), u'\r');
  }
  // No text for a code of an interface of our own: the caller formats "IDispatch error #%d".
  EXPECT_FALSE(shell.SystemMessage(static_cast<HRESULT>(0x80040201u)).has_value());
}

TEST(Files, CreatesEmptiesAndHoldsTheFileExclusively) {
  platform::win32::Win32Files files;
  std::wstring path = testing::TempPath(L"Vellicor-Import.log");
  std::u16string error;
  {
    auto first = files.CreateExclusive(platform::win32::FromWide(path), error);
    ASSERT_NE(first, nullptr);
    const char16_t line[] = u"Product: Vellicor.\r\n";
    // sizeof line - 2 drops the terminating zero, two bytes in UTF-16: the 20 characters write 40
    // bytes.
    ASSERT_TRUE(first->Write(line, sizeof line - 2));
  }
  auto file = files.CreateExclusive(platform::win32::FromWide(path), error);  // empties it
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Write("ab", 2));
  ASSERT_TRUE(file->Flush());
  HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  // While the writer holds the file, even an open with full sharing fails with a sharing
  // violation.
  EXPECT_EQ(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  std::u16string second;
  // A second exclusive create fails and fills in its error text.
  EXPECT_EQ(files.CreateExclusive(platform::win32::FromWide(path), second), nullptr);
  EXPECT_FALSE(second.empty());
  file.reset();
  // Only "ab" remains, so the 40 bytes of the first write were dropped when the file was created
  // again.
  EXPECT_EQ(testing::ReadBytes(path), (std::vector<unsigned char>{'a', 'b'}));
  DeleteFileW(path.c_str());
}

TEST(Clock, LocalTimeIsACalendarDate) {
  platform::win32::Win32Clock clock;
  std::tm t = clock.LocalTime();
  std::tm normalized = t;
  // Setting tm_isdst to -1 lets mktime decide daylight time itself, so the hour is not shifted.
  // Normalizing recomputes tm_yday and tm_wday, and both must equal the clock's.
  normalized.tm_isdst = -1;
  ASSERT_NE(std::mktime(&normalized), static_cast<std::time_t>(-1));
  EXPECT_GE(t.tm_year, 120);
  EXPECT_EQ(t.tm_yday, normalized.tm_yday);
  EXPECT_EQ(t.tm_wday, normalized.tm_wday);
  char text[128];
  // strftime returns 0 when the result does not fit, so a positive count shows that the fields
  // format.
  EXPECT_GT(std::strftime(text, sizeof text, "%B %d, %Y %H:%M:%S", &t), 0u);
}

}  // namespace
}  // namespace vellicor
