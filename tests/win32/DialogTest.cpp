// Modal dialogs over real dialog boxes, and the module's resources with the system's picture
// loader.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "addin/host/Members.h"
#include "platform/Dialog.h"
#include "resources/ButtonBitmap.h"
#include "resources/Dialogs.h"
#include "platform/win32/DispatchClient.h"
#include "platform/win32/Win32Platform.h"
#include "Win32TestSupport.h"

namespace vellicor {
namespace {

using platform::win32::Win32DialogWindow;

// Control 101 is an auto check box, so a click toggles it; 103 is created disabled; 102 is an edit
// box whose notifications are not clicks.
constexpr resources::ControlTemplate kControls[] = {
    {100, u"Static", u"Label", 7, 7, 100, 10, WS_VISIBLE},
    {101, u"Button", u"Option", 7, 20, 100, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
    {102, u"Edit", u"", 7, 34, 100, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER},
    {IDOK, u"Button", u"OK", 7, 50, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, u"Button", u"Cancel", 60, 50, 50, 14, WS_VISIBLE | WS_TABSTOP},
    {103, u"Button", u"Never", 113, 50, 50, 14, WS_VISIBLE | WS_DISABLED},
};
const resources::DialogTemplate kTest{u"", u"Vellicor dialog test", 200, 70, u"MS Shell Dlg", 8, 0x80C800C0u, kControls};

// A dialog of the framework whose user is played by `user`, with what it saw recorded.
class Played : public platform::CDialog {
 public:
  // The user callback receives the raw window handle once the dialog is initialised, and can post
  // input to it.
  Played(const resources::DialogTemplate& t, std::function<void(HWND)> user) : CDialog(&t), user_(std::move(user)) {}
  std::function<void(platform::DialogWindow&)> onInit;
  std::vector<std::int32_t> commands;
  bool checkedAtOk = true;

 protected:
  // onInit runs before the user callback, so its checks see the dialog before any posted click;
  // posted clicks are handled only once the modal loop runs.
  bool OnInitDialog() override {
    if (onInit) onInit(Window());
    user_(static_cast<HWND>(static_cast<Win32DialogWindow&>(Window()).Handle()));
    return true;
  }
  bool OnCommand(std::int32_t id, std::uint16_t code) override {
    // The text set into the edit box sends notifications that are not BN_CLICKED, so commands
    // holds button clicks only.
    if (code == BN_CLICKED) commands.push_back(id);  // not the edit box's notifications
    // The check box state is read at OK, before the dialog ends and its controls are destroyed.
    if (id == IDOK) checkedAtOk = Window().IsItemChecked(101);
    // Passing on to the base class keeps the framework's handling of each command, including OK
    // and Cancel.
    return CDialog::OnCommand(id, code);
  }

 private:
  std::function<void(HWND)> user_;
};

class Dialogs : public ::testing::Test {
 protected:
  Dialogs() { platform_.ui.responder = [](const auto&) { return IDOK; }; }
  platform::win32::Win32Platform platform_;
};

TEST_F(Dialogs, ControlsByIdAndRealClicks) {
  HWND seen = nullptr;
  Played dialog(kTest, [&](HWND hwnd) {
    seen = hwnd;
    // onInit has just checked the box, so this click unchecks it and checkedAtOk ends false.
    PostMessageW(GetDlgItem(hwnd, 101), BM_CLICK, 0, 0);  // checked before, so now unchecked
    PostMessageW(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0);
  });
  dialog.onInit = [&](platform::DialogWindow& w) {
    EXPECT_EQ(w.Caption(), u"Vellicor dialog test");
    EXPECT_EQ(w.ItemText(100), u"Label");
    w.SetCaption(u"Vellicor dialog test \u00e9");
    EXPECT_EQ(w.Caption(), u"Vellicor dialog test \u00e9");
    w.SetItemText(102, u"typed \U0001F600");
    EXPECT_EQ(w.ItemText(102), u"typed \U0001F600");
    EXPECT_FALSE(w.IsItemChecked(101));
    w.CheckItem(101, true);
    EXPECT_TRUE(w.IsItemChecked(101));
    EXPECT_TRUE(w.IsItemEnabled(102));
    w.EnableItem(102, false);
    EXPECT_FALSE(w.IsItemEnabled(102));
    EXPECT_FALSE(w.IsItemEnabled(103));
    w.ShowItem(100, false);
    // A control the dialog does not have: nothing happens, reads are empty.
    w.SetItemText(999, u"x");
    w.CheckItem(999, true);
    EXPECT_EQ(w.ItemText(999), u"");
    EXPECT_FALSE(w.IsItemChecked(999));
    EXPECT_FALSE(w.IsItemEnabled(999));
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.commands, (std::vector<std::int32_t>{101, IDOK}));
  EXPECT_FALSE(dialog.checkedAtOk);
  // By the time DoModal returns, the dialog window has been destroyed.
  EXPECT_FALSE(IsWindow(seen));
}

TEST_F(Dialogs, EveryTemplateRunsModallyAndTheCloseBoxCancels) {
  for (const auto& t : resources::Dialogs()) {
    if (t.style & WS_CHILD) continue;  // property pages run inside a sheet (OptionsSheetTest)
    SCOPED_TRACE(std::string(t.caption.begin(), t.caption.end()));
    // Closing the window through its close box must come out as IDCANCEL, both as the result and
    // as the only command recorded.
    Played dialog(t, [](HWND hwnd) { PostMessageW(hwnd, WM_CLOSE, 0, 0); });
    dialog.onInit = [&](platform::DialogWindow& w) {
      // Every control shows the text its template gives it.
      for (const auto& c : t.controls) EXPECT_EQ(w.ItemText(c.id), c.text) << c.id;
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.commands, std::vector<std::int32_t>{IDCANCEL});
  }
}

TEST_F(Dialogs, AHandlersExceptionEndsTheDialogAndComesOut) {
  // The exception is thrown inside OnInitDialog; it must leave DoModal and take the dialog window
  // with it.
  Played dialog(kTest, [](HWND) { throw std::runtime_error("handler failed"); });
  EXPECT_THROW(dialog.DoModal(), std::runtime_error);
  EXPECT_EQ(FindWindowW(nullptr, L"Vellicor dialog test"), nullptr);
}

// ---- resources and pictures -------------------------------------------------------------------

TEST(Resources, FindsTheButtonPictureAndLoadsIt) {
  platform::win32::Win32Resources module;
  platform::ResourceData image = module.Find(u"IMAGE", 210);
  ASSERT_EQ(image.state, platform::ResourceData::State::Loaded);
  auto expected = resources::ButtonBitmap();
  ASSERT_EQ(image.bytes.size(), expected.size());
  EXPECT_TRUE(std::equal(image.bytes.begin(), image.bytes.end(), expected.begin()));
  // The resource type is matched regardless of case.
  EXPECT_EQ(module.Find(u"image", 210).state, platform::ResourceData::State::Loaded);
  // A wrong id or a wrong resource type is reported as missing, not as an error.
  EXPECT_EQ(module.Find(u"IMAGE", 211).state, platform::ResourceData::State::Missing);
  EXPECT_EQ(module.Find(u"REGISTRY", 210).state, platform::ResourceData::State::Missing);

  DispatchPtr picture;
  ASSERT_EQ(module.LoadPicture(image.bytes, picture), S_OK);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Get(host::Member::Type).ToInt32(), 1);  // PICTYPE_BITMAP
  EXPECT_EQ(picture->Get(host::Member::Width).ToInt32(), 847);  // 32 pixels at 96 dpi, in 0.01 mm
  EXPECT_EQ(picture->Get(host::Member::Height).ToInt32(), 847);
  // The loaded picture is exportable to COM, so it can be handed on to a real host.
  EXPECT_NE(dynamic_cast<platform::win32::ComExportable*>(picture.get()), nullptr);
}

// Windows answers CTL_E_INVALIDPICTURE (as the in-process loader does); Wine's loader says
// E_FAIL. Either way no picture comes back.
TEST(Resources, RefusesWhatIsNoPicture) {
  platform::win32::Win32Resources module;
  std::vector<std::byte> garbage(100, std::byte{0x42});
  DispatchPtr picture;
  HRESULT hr = module.LoadPicture(garbage, picture);
  EXPECT_TRUE(hr == MakeHresult(0x800A01E1u) || hr == E_FAIL) << std::hex << hr;
  EXPECT_EQ(picture, nullptr);
}

}  // namespace
}  // namespace vellicor
