// The options sheet over the system's property sheet: its pages built from the table, the
// colour pickers filled, the "Template" button added left of OK inside the frame, and OK storing
// the first page.
#include <gtest/gtest.h>

#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "platform/win32/Win32Platform.h"
#include "Win32TestSupport.h"

namespace vellicor {
namespace {

constexpr std::u16string_view kMaker = u"VellicorOptionsSheetTest";

// Presses OK as soon as the sheet is up, after looking at what it built.
class PressOk : public options::COptionsSheet {
 public:
  PressOk() : COptionsSheet(u"Vellicor options sheet test") {}
  std::int32_t pickerItems = -1;
  std::int32_t linkItems = -1;
  platform::Rect templateButton, ok, cancel;
  RECT client{};
  bool layerPageUp = false;

 protected:
  void OnInitDialog() override {
    COptionsSheet::OnInitDialog();
    platform::PropertySheetWindow& w = Window();
    if (platform::DialogWindow* page = w.PageWindow(0)) {
      layerPageUp = true;
      pickerItems = page->ComboCount(resources::IDC_THIN_COLOUR);
    }
    if (platform::DialogWindow* other = w.PageWindow(3)) linkItems = other->ComboCount(resources::IDC_LINK_PATH_TYPE);
    templateButton = w.ButtonRect(kTemplateButton);
    ok = w.ButtonRect(IDOK);
    cancel = w.ButtonRect(IDCANCEL);
    HWND sheet = FindWindowW(nullptr, L"Vellicor options sheet test");
    GetClientRect(sheet, &client);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
  }
};

TEST(OptionsSheet, OpensOverThePropertySheetAndOkStores) {
  platform::win32::Win32Platform platform;
  platform.ui.responder = [](const auto&) { return IDOK; };
  CRegistry::SetRootKey(platform::RegKey{0x80000001u}, kMaker);  // the current user's hive
  CRegistry::WriteDword(u"Vellicor", u"ActivePageIndex", 3);
  CRegistry::WriteString(u"Vellicor", u"BorderLayer", u"Walls");

  PressOk sheet;
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(sheet.layerPageUp);
  EXPECT_EQ(sheet.pickerItems, 256);
  EXPECT_EQ(sheet.linkItems, 3);
  // The system's button row leaves no room left of OK on a sheet of these pages: the frame widens
  // so that the button lies inside it, one button slot left of OK, 40 pixels wider than OK.
  const platform::Rect& t = sheet.templateButton;
  EXPECT_EQ(t.Width(), sheet.ok.Width() + 40);
  EXPECT_EQ(sheet.ok.left - t.right, sheet.cancel.left - sheet.ok.left);
  EXPECT_EQ(t.top, sheet.ok.top);
  EXPECT_GE(t.left, 0);
  EXPECT_LE(sheet.cancel.right, sheet.client.right);
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor", u"BorderLayer", u""), u"Walls");
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor", u"TextLayer", u""), u"*");
  EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", u"ActivePageIndex", -1), 3);
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor", u"LineSpacing", u""), u"-1.16");
  CRegistry::ResetRoot();
  RegDeleteTreeW(HKEY_CURRENT_USER, L"software\\VellicorOptionsSheetTest");
}

}  // namespace
}  // namespace vellicor
