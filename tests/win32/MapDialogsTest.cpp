// The map dialogs over real dialog boxes: their list views and buttons built from the table, a
// row added by "Add" or "+", a cell edited in place through the list view's double click and the
// edit box child's keys, and OK storing the maps in the registry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "options/FontSizesDialog.h"
#include "options/SettingsStore.h"
#include "options/TableSizeDialog.h"
#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32Platform.h"
#include "Win32TestSupport.h"

namespace vellicor {
namespace {

constexpr std::u16string_view kMaker = u"VellicorMapDialogsTest";

// The user's steps, one per timer tick of the dialog's own message loop, so that each finds the
// windows the previous one made.
class Steps {
 public:
  static void Start(std::vector<std::function<void()>> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    SetTimer(nullptr, 0, 30, &Tick);
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    if (next_ >= steps_.size()) {
      KillTimer(nullptr, id);
      return;
    }
    steps_[next_++]();
  }
  static inline std::vector<std::function<void()>> steps_;
  static inline std::size_t next_ = 0;
};

std::wstring Text(HWND hwnd) {
  wchar_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

std::wstring Cell(HWND list, int row, int column) {
  wchar_t buffer[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 256;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

// Double-clicks the centre of a cell's text. The button-down message is left out: the list view
// would wait in it for the real mouse to move or come up.
void DoubleClickCell(HWND list, int row, int column) {
  RECT r{};
  r.top = column;
  r.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)));
  LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
}

void Key(HWND hwnd, WPARAM key) {
  SendMessageW(hwnd, WM_KEYDOWN, key, 1);
  SendMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
}

// Runs `Dialog` with the steps that `user` gives for its window.
template <typename Dialog>
class Played : public Dialog {
 public:
  explicit Played(std::function<std::vector<std::function<void()>>(HWND)> user) : Dialog(0), user_(std::move(user)) {}

 protected:
  bool OnInitDialog() override {
    bool result = Dialog::OnInitDialog();
    auto& window = dynamic_cast<platform::win32::Win32DialogWindow&>(this->Window());
    Steps::Start(user_(static_cast<HWND>(window.Handle())));
    return result;
  }

 private:
  std::function<std::vector<std::function<void()>>(HWND)> user_;
};

class MapDialogs : public ::testing::Test {
 protected:
  MapDialogs() {
    platform_.ui.responder = [](const auto&) { return IDNO; };
    CRegistry::SetRootKey(platform::RegKey{0x80000001u}, kMaker);  // the current user's hive
  }
  ~MapDialogs() override {
    CRegistry::ResetRoot();
    RegDeleteTreeW(HKEY_CURRENT_USER, L"software\\VellicorMapDialogsTest");
  }
  platform::win32::Win32Platform platform_;
};

TEST_F(MapDialogs, FontSizeMapAddsAndEditsInPlaceThroughTheRealControls) {
  CRegistry::WriteString(u"Vellicor", u"FontSizes", u"8:1*;x");
  std::wstring header, edited, dropped, editClass;
  bool editShown = false, editHiddenAfter = false;
  Played<options::CFontSizesDialog> dialog([&](HWND dlg) -> std::vector<std::function<void()>> {
    HWND list = GetDlgItem(dlg, resources::IDC_FONT_LIST);
    return {
        [=] {
          SetDlgItemTextW(dlg, resources::IDC_FONT_POINTS, L"10");
          SetDlgItemTextW(dlg, resources::IDC_FONT_HEIGHT, L"2.5");
          SendMessageW(GetDlgItem(dlg, resources::IDC_FONT_ADD), BM_CLICK, 0, 0);
        },
        [&, dlg, list] {
          HWND head = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
          wchar_t text[64] = {};
          HDITEMW item{};
          item.mask = HDI_TEXT;
          item.pszText = text;
          item.cchTextMax = 64;
          SendMessageW(head, HDM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
          header = text;
          DoubleClickCell(list, 1, 1);
        },
        [&, dlg, list] {
          HWND edit = GetDlgItem(list, 3999);
          ASSERT_NE(edit, nullptr);
          wchar_t name[32] = {};
          GetClassNameW(edit, name, 32);
          editClass = name;
          editShown = IsWindowVisible(edit) && GetFocus() == edit && Text(edit) == L"2.5";
          SetWindowTextW(edit, L"3.75");
          Key(edit, VK_RETURN);
          editHiddenAfter = !IsWindowVisible(edit) && GetFocus() == list;
          edited = Cell(list, 1, 1);
          DoubleClickCell(list, 0, 2);
        },
        [&, dlg, list] {
          HWND edit = GetDlgItem(list, 3999);
          SetWindowTextW(edit, L"dropped");
          Key(edit, VK_ESCAPE);
          dropped = Cell(list, 0, 2);
          PostMessageW(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
        },
    };
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(header, L"Width");
  EXPECT_EQ(editClass, L"Edit");
  EXPECT_TRUE(editShown);
  EXPECT_TRUE(editHiddenAfter);
  EXPECT_EQ(edited, L"3.75");
  EXPECT_EQ(dropped, L"");
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor", u"FontSizes", u""), u"8:1*;10:3.75*");
  EXPECT_TRUE(platform_.ui.messages.empty());
}

TEST_F(MapDialogs, ColumnWidthsAndRowHeightsThroughTheRealControls) {
  CRegistry::WriteString(u"Vellicor", u"ColumnWidths", u"5");
  std::wstring labelB;
  Played<options::CTableSizeDialog> dialog([&](HWND dlg) -> std::vector<std::function<void()>> {
    HWND widths = GetDlgItem(dlg, resources::IDC_WIDTH_LIST);
    return {
        [=] {
          SetDlgItemTextW(dlg, resources::IDC_SIZE_VALUE, L"20");
          SendMessageW(GetDlgItem(dlg, resources::IDC_WIDTH_ADD), BM_CLICK, 0, 0);
          SendMessageW(GetDlgItem(dlg, resources::IDC_HEIGHT_ADD), BM_CLICK, 0, 0);
        },
        [&, dlg, widths] {
          labelB = Cell(widths, 1, 0);
          DoubleClickCell(widths, 1, 1);
        },
        [=] {
          HWND edit = GetDlgItem(widths, 3999);
          ASSERT_NE(edit, nullptr);
          SetWindowTextW(edit, L"30");
          // Clicking elsewhere takes the typed text as Enter does.
          SetFocus(GetDlgItem(dlg, resources::IDC_SIZE_VALUE));
          PostMessageW(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
        },
    };
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(labelB, L"B");
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor", u"ColumnWidths", u""), u"5;30");
  EXPECT_EQ(CRegistry::ReadString(u"Vellicor", u"RowHeights", u""), u"20");
}

}  // namespace
}  // namespace vellicor
