/*
 * Runs modal dialog boxes from the template table and hands the handler a DialogWindow over the
 * live box. DoModal builds the template bytes in the user's interface language and passes a
 * Running record on its stack as the creation parameter. DialogProc keeps that record in DWLP_USER
 * from WM_INITDIALOG on, creates the window wrapper there, forwards initialisation and WM_COMMAND
 * to the handler and deletes the wrapper at WM_NCDESTROY. A handler exception is caught, ends the
 * dialog and is thrown again once DialogBoxIndirectParamW returns. The window's item methods are
 * thin calls on the dialog's controls; a missing control reads as empty, false, 0 or -1.
 */
#include "platform/win32/Win32Dialogs.h"

#include <exception>

#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Module.h"
#include "platform/win32/Win32ListView.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Resources.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

namespace {

HWND Hwnd(void* h) { return static_cast<HWND>(h); }

// Lives on DoModal's stack for the whole modal loop; `window` is owned here between WM_INITDIALOG
// and WM_NCDESTROY.
struct Running {
  DialogHandler* handler;
  Win32DialogWindow* window = nullptr;
  std::exception_ptr failure;
};

// No exception may cross the system's frames: the first one ends the dialog and waits for
// DoModal to throw it again.
template <typename F>
void Guarded(HWND hwnd, Running& running, F&& call) {
  // After the first failure the dialog is already ending, so later handler calls are skipped and
  // only the first exception is kept.
  if (running.failure) return;
  try {
    call();
  } catch (...) {
    // The -1 result never reaches DoModal's caller, because DoModal rethrows instead of returning
    // it.
    running.failure = std::current_exception();
    ::EndDialog(hwnd, -1);
  }
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* running = reinterpret_cast<Running*>(lParam);
    // Stored before Initialize runs, so WM_COMMAND messages sent while the handler fills the
    // controls find the record.
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    running->window = new Win32DialogWindow(hwnd);
    Guarded(hwnd, *running, [&] { running->handler->Initialize(*running->window); });
    // TRUE lets the system put the focus on the first tab-stop control.
    return TRUE;
  }
  auto* running = reinterpret_cast<Running*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  // Messages that come before WM_INITDIALOG, such as WM_SETFONT, or after WM_NCDESTROY find no
  // record and get default handling.
  if (!running) return FALSE;
  if (message == WM_COMMAND) {
    Guarded(hwnd, *running, [&] {
      running->handler->Command(*running->window, LOWORD(wParam), HIWORD(wParam));
    });
    // Every command counts as handled, so nothing here closes the box on IDOK or IDCANCEL; the
    // handler has to call EndDialog.
    return TRUE;
  }
  if (message == WM_NCDESTROY) {
    // This also frees the list-view wrappers, so neither the DialogWindow nor any ListView from it
    // may be used once DoModal returns.
    delete running->window;
    running->window = nullptr;
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
  }
  return FALSE;
}

}  // namespace

Win32DialogWindow::Win32DialogWindow(void* hwnd) : hwnd_(hwnd) {}
Win32DialogWindow::~Win32DialogWindow() = default;

ListView* Win32DialogWindow::List(std::int32_t id) {
  // A cached wrapper whose list window is gone reports a null Handle and yields nullptr rather
  // than a new wrapper.
  if (auto it = lists_.find(id); it != lists_.end()) return it->second->Handle() ? it->second.get() : nullptr;
  HWND item = GetDlgItem(Hwnd(hwnd_), id);
  wchar_t name[32] = {};
  // Only a list-view control is wrapped; a missing id or another class gives nullptr and is not
  // cached, so a later request checks again.
  if (!item || !GetClassNameW(item, name, 32) || std::wstring_view(name) != WC_LISTVIEWW) return nullptr;
  return lists_.emplace(id, std::make_unique<Win32ListView>(item)).first->second.get();
}

void Win32DialogWindow::SetCaption(std::u16string_view text) { SetWindowTextW(Hwnd(hwnd_), Wide(text).c_str()); }

std::u16string Win32DialogWindow::Caption() const {
  int n = GetWindowTextLengthW(Hwnd(hwnd_));
  std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
  // The count actually copied is used, since the length reported first may be larger than the
  // text.
  n = GetWindowTextW(Hwnd(hwnd_), buffer.data(), n + 1);
  return FromWide(buffer.data(), static_cast<std::size_t>(n));
}

void Win32DialogWindow::SetItemText(std::int32_t id, std::u16string_view text) {
  SetDlgItemTextW(Hwnd(hwnd_), id, Wide(text).c_str());
}

std::u16string Win32DialogWindow::ItemText(std::int32_t id) const {
  HWND item = GetDlgItem(Hwnd(hwnd_), id);
  if (!item) return {};
  int n = GetWindowTextLengthW(item);
  std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
  n = GetWindowTextW(item, buffer.data(), n + 1);
  return FromWide(buffer.data(), static_cast<std::size_t>(n));
}

void Win32DialogWindow::CheckItem(std::int32_t id, bool checked) {
  CheckDlgButton(Hwnd(hwnd_), id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool Win32DialogWindow::IsItemChecked(std::int32_t id) const {
  return IsDlgButtonChecked(Hwnd(hwnd_), id) == BST_CHECKED;
}

void Win32DialogWindow::EnableItem(std::int32_t id, bool enabled) {
  if (HWND item = GetDlgItem(Hwnd(hwnd_), id)) EnableWindow(item, enabled);
}

bool Win32DialogWindow::IsItemEnabled(std::int32_t id) const {
  HWND item = GetDlgItem(Hwnd(hwnd_), id);
  return item && IsWindowEnabled(item);
}

void Win32DialogWindow::ShowItem(std::int32_t id, bool visible) {
  if (HWND item = GetDlgItem(Hwnd(hwnd_), id)) ::ShowWindow(item, visible ? SW_SHOW : SW_HIDE);
}

bool Win32DialogWindow::IsItemVisible(std::int32_t id) const {
  HWND item = GetDlgItem(Hwnd(hwnd_), id);
  return item && (GetWindowLongW(item, GWL_STYLE) & WS_VISIBLE) != 0;
}

namespace {
// A missing control answers CB_ERR, so the combo methods read it as a failed combo message.
LRESULT ItemMessage(void* dialog, std::int32_t id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  HWND item = GetDlgItem(Hwnd(dialog), id);
  return item ? SendMessageW(item, message, wParam, lParam) : CB_ERR;
}
}  // namespace

std::int32_t Win32DialogWindow::ComboAddString(std::int32_t id, std::u16string_view text) {
  std::wstring wide = Wide(text);
  auto r = ItemMessage(hwnd_, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  // CB_ERR and CB_ERRSPACE are both negative and both become -1.
  return r < 0 ? -1 : static_cast<std::int32_t>(r);
}

void Win32DialogWindow::ComboResetContent(std::int32_t id) { ItemMessage(hwnd_, id, CB_RESETCONTENT); }

std::int32_t Win32DialogWindow::ComboCount(std::int32_t id) const {
  // Gives -1 for a missing control, which makes the loop in ComboWidthForItems run no times.
  return static_cast<std::int32_t>(ItemMessage(hwnd_, id, CB_GETCOUNT));
}

std::u16string Win32DialogWindow::ComboItemText(std::int32_t id, std::int32_t index) const {
  // The length excludes the NUL, hence the extra character in the buffer.
  auto n = ItemMessage(hwnd_, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (n < 0) return {};
  std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
  n = ItemMessage(hwnd_, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  if (n < 0) return {};
  return FromWide(buffer.data(), static_cast<std::size_t>(n));
}

std::int32_t Win32DialogWindow::ComboCurSel(std::int32_t id) const {
  auto r = ItemMessage(hwnd_, id, CB_GETCURSEL);
  return r < 0 ? -1 : static_cast<std::int32_t>(r);
}

void Win32DialogWindow::ComboSetCurSel(std::int32_t id, std::int32_t index) {
  ItemMessage(hwnd_, id, CB_SETCURSEL, static_cast<WPARAM>(index));
}

void Win32DialogWindow::ComboSetItemData(std::int32_t id, std::int32_t index, std::uint32_t data) {
  ItemMessage(hwnd_, id, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}

std::uint32_t Win32DialogWindow::ComboItemData(std::int32_t id, std::int32_t index) const {
  auto r = ItemMessage(hwnd_, id, CB_GETITEMDATA, static_cast<WPARAM>(index));
  // A failure reads as 0, the same as item data 0.
  return r == CB_ERR ? 0 : static_cast<std::uint32_t>(r);
}

std::int32_t Win32DialogWindow::ComboWidthForItems(std::int32_t id) const {
  HWND item = GetDlgItem(Hwnd(hwnd_), id);
  if (!item) return 0;
  HDC dc = GetDC(item);
  // The control's font is selected so the extents match the text as the list draws it; the old
  // object is restored before the DC is released.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0)));
  LONG widest = 0;
  std::int32_t count = ComboCount(id);
  for (std::int32_t i = 0; i < count; ++i) {
    std::wstring text = Wide(ComboItemText(id, i));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (size.cx > widest) widest = size.cx;
  }
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(item, dc);
  // Widest text, plus one average character, the vertical scroll bar and both edges: 180 + 7 + 17
  // + 2 × 2 gives 208 pixels.
  return static_cast<std::int32_t>(widest + metrics.tmAveCharWidth + GetSystemMetrics(SM_CXVSCROLL) +
                                   2 * GetSystemMetrics(SM_CXEDGE));
}

void Win32DialogWindow::ComboSetDroppedWidth(std::int32_t id, std::int32_t pixels) {
  ItemMessage(hwnd_, id, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(pixels));
}

std::int32_t Win32DialogWindow::ComboDroppedWidth(std::int32_t id) const {
  return static_cast<std::int32_t>(ItemMessage(hwnd_, id, CB_GETDROPPEDWIDTH));
}

void Win32DialogWindow::EndDialog(std::intptr_t result) { ::EndDialog(Hwnd(hwnd_), result); }

Win32Dialogs::Win32Dialogs(void* module) : module_(module ? module : ThisModule()) {}

std::intptr_t Win32Dialogs::DoModal(const resources::DialogTemplate& dialog, DialogHandler& handler) {
  // The template may hold list views, progress bars and tab controls, whose classes must be
  // registered before the box is created.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);
  // The bytes must outlive the modal call, which this local does because it lives until DoModal
  // returns.
  DialogTemplateBytes bytes(dialog, UserUiLanguage());
  Running running;
  running.handler = &handler;
  INT_PTR result = DialogBoxIndirectParamW(static_cast<HINSTANCE>(module_), static_cast<LPCDLGTEMPLATEW>(bytes.Data()),
                                           GetActiveWindow(), &DialogProc, reinterpret_cast<LPARAM>(&running));
  if (running.failure) std::rethrow_exception(running.failure);
  return result;
}

}  // namespace vellicor::platform::win32
