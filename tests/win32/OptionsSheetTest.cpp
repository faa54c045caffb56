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

// Goes to the "Scale" and "Object && Font Map" pages, clicks and types in them as a user would
// (the system's controls sending their notifications), looks at what the pages did, presses OK.
class ScaleAndObjectPages : public options::COptionsSheet {
 public:
  ScaleAndObjectPages() : COptionsSheet(u"Vellicor options pages test") {}
  int scaleItems = -1, cellSelection = -2, fontSelectionAfterTyping = -2;
  std::wstring cellPoints;
  bool fontRatioEnabled = false, textBoxShown = true, titleBoxShown = false;
  std::u16string layerLineText;

 protected:
  void OnInitDialog() override {
    COptionsSheet::OnInitDialog();
    HWND sheet = FindWindowW(nullptr, L"Vellicor options pages test");
    platform::PropertySheetWindow& w = Window();

    w.SetActivePage(1);
    HWND scale = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    scaleItems = static_cast<int>(SendDlgItemMessageW(scale, resources::IDC_CELL_SCALE_LIST, CB_GETCOUNT, 0, 0));
    SendDlgItemMessageW(scale, resources::IDC_FONT_SCALE, BM_CLICK, 0, 0);
    fontRatioEnabled = IsWindowEnabled(GetDlgItem(scale, resources::IDC_FONT_EXCEL_POINTS));
    SendDlgItemMessageW(scale, resources::IDC_FONT_SCALE_LIST, CB_SETCURSEL, 22, 0);
    SetDlgItemTextW(scale, resources::IDC_FONT_EXCEL_POINTS, L"36");  // the edit reports it
    fontSelectionAfterTyping =
        static_cast<int>(SendDlgItemMessageW(scale, resources::IDC_FONT_SCALE_LIST, CB_GETCURSEL, 0, 0));
    // "1:50" picked from the cell list.
    HWND cellList = GetDlgItem(scale, resources::IDC_CELL_SCALE_LIST);
    SendMessageW(cellList, CB_SETCURSEL, 10, 0);
    SendMessageW(scale, WM_COMMAND, MAKEWPARAM(resources::IDC_CELL_SCALE_LIST, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(cellList));
    cellSelection = static_cast<int>(SendMessageW(cellList, CB_GETCURSEL, 0, 0));
    wchar_t text[32] = {};
    GetDlgItemTextW(scale, resources::IDC_CELL_EXCEL_POINTS, text, 32);
    cellPoints = text;

    w.SetActivePage(2);
    HWND object = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    SendDlgItemMessageW(object, resources::IDC_AUTOCAD_TABLE, BM_CLICK, 0, 0);
    textBoxShown = IsWindowVisible(GetDlgItem(object, resources::IDC_IMPORT_TEXT));
    titleBoxShown = IsWindowVisible(GetDlgItem(object, resources::IDC_TABLE_HAS_TITLE));
    if (platform::DialogWindow* layer = w.PageWindow(0)) layerLineText = layer->ItemText(resources::IDC_LINE_BY_LAYER);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
  }
};

TEST(OptionsSheet, ScaleAndObjectPagesStoreWhatWasClickedAndTyped) {
  platform::win32::Win32Platform platform;
  platform.ui.responder = [](const auto&) { return IDOK; };
  CRegistry::SetRootKey(platform::RegKey{0x80000001u}, kMaker);
  CRegistry::WriteDword(u"Vellicor", u"ActivePageIndex", 0);
  CRegistry::WriteDword(u"Vellicor", u"ImportObj", 0x7F | 0x80);

  ScaleAndObjectPages sheet;
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(sheet.scaleItems, 32);
  EXPECT_TRUE(sheet.fontRatioEnabled);
  EXPECT_EQ(sheet.fontSelectionAfterTyping, 0);  // a typed ratio is "Custom"
  EXPECT_EQ(sheet.cellSelection, 0);             // the scale's ratio differs from the one shown
  EXPECT_EQ(sheet.cellPoints, L"50");
  EXPECT_FALSE(sheet.textBoxShown);
  EXPECT_TRUE(sheet.titleBoxShown);
  EXPECT_EQ(sheet.layerLineText, u"Table Style");

  EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", u"ActivePageIndex", -1), 2);
  EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", u"FontScaleOpt", -1), 1);
  EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", u"FontScaleIndex", -1), 0);
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor", u"FontExcelPoints", u""), u"36");
  EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", u"CellScaleIndex", -1), 0);
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor", u"CellExcelPoints", u""), u"50");
  EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", u"TableObjOpt", -1), 1);
  // The hidden boxes, "Mask Text" among them, kept their values.
  EXPECT_EQ(CRegistry::ReadDword(u"Vellicor", u"ImportObj", -1), 0xFF);
  CRegistry::ResetRoot();
  RegDeleteTreeW(HKEY_CURRENT_USER, L"software\\VellicorOptionsSheetTest");
}

}  // namespace
}  // namespace vellicor
