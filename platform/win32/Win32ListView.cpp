/*
 * Wraps a list-view control and an optional in-place edit child used to edit its cells. Both
 * windows are subclassed with SetWindowSubclass, carrying this wrapper as reference data: the list
 * is subclassed when a handler is first set and passes on double-clicks and private messages,
 * while the edit passes on Enter, Escape and focus changes. At WM_NCDESTROY each subclass removes
 * itself and calls Forget, so the wrapper drops the dead handle; the destructor removes any
 * subclass still installed. The other methods are single list-view or edit messages, with row
 * checks where a bad row would be passed on.
 */
#include "platform/win32/Win32ListView.h"

#include <algorithm>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

namespace {

constexpr UINT_PTR kListSubclass = 0x56454C31;  // "VEL1"
constexpr UINT_PTR kEditSubclass = 0x56454C32;

HWND Hwnd(void* h) { return static_cast<HWND>(h); }

// A null window, such as an edit never made or already destroyed, gives an empty string.
std::u16string WindowText(HWND hwnd) {
  if (!hwnd) return {};
  int n = GetWindowTextLengthW(hwnd);
  std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
  n = GetWindowTextW(hwnd, buffer.data(), n + 1);
  return FromWide(buffer.data(), static_cast<std::size_t>(n));
}

// Private messages the list view itself does not define: below its own range.
bool IsPrivate(UINT message) { return message >= WM_USER && message < LVM_FIRST; }

LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* list = reinterpret_cast<Win32ListView*>(data);
  switch (message) {
    case WM_LBUTTONDBLCLK: {
      // The list handles the double-click first; the short casts keep coordinates left of or above
      // the client area negative.
      LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      if (ListViewHandler* handler = list->Handler())
        handler->OnDoubleClick(Point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return result;
    }
    case WM_NCDESTROY:
      // The subclass is removed before Forget clears the handle, so the destructor does not remove
      // it a second time.
      RemoveWindowSubclass(hwnd, &ListProc, kListSubclass);
      list->Forget(hwnd);
      break;
    default:
      // Private messages are swallowed with 0 even without a handler; the list itself never
      // receives them.
      if (IsPrivate(message)) {
        if (ListViewHandler* handler = list->Handler()) handler->OnMessage(message, wParam, lParam);
        return 0;
      }
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* list = reinterpret_cast<Win32ListView*>(data);
  ListViewHandler* handler = list->Handler();
  switch (message) {
    case WM_GETDLGCODE:
      // Enter and Escape belong to the edit, not to the dialog's default and cancel buttons.
      return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      // Without a handler, Enter and Escape reach the edit's default handling.
      if (handler && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        handler->OnEditKey(wParam == VK_RETURN ? ListEditKey::Enter : ListEditKey::Escape);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == L'\r' || wParam == 0x1B) return 0;  // no beep for the keys handled above
      break;
    case WM_SETFOCUS: {
      // Default handling first, so focus has already moved when the handler is told.
      LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      if (handler) handler->OnEditSetFocus();
      return result;
    }
    case WM_KILLFOCUS: {
      LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      if (handler) handler->OnEditKillFocus();
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &EditProc, kEditSubclass);
      list->Forget(hwnd);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

Win32ListView::~Win32ListView() {
  // Forget has already cleared the handle of any window that died first, so removal only touches
  // windows that still exist.
  if (edit_) RemoveWindowSubclass(Hwnd(edit_), &EditProc, kEditSubclass);
  if (hwnd_ && subclassed_) RemoveWindowSubclass(Hwnd(hwnd_), &ListProc, kListSubclass);
}

void Win32ListView::Forget(void* hwnd) {
  if (hwnd == edit_) edit_ = nullptr;
  if (hwnd == hwnd_) {
    hwnd_ = nullptr;
    subclassed_ = false;
  }
}

void Win32ListView::SetHandler(ListViewHandler* handler) {
  handler_ = handler;
  // The list subclass is installed once, on the first non-null handler; setting null later leaves
  // it in place and ListProc then skips the calls.
  if (handler && hwnd_ && !subclassed_)
    subclassed_ = SetWindowSubclass(Hwnd(hwnd_), &ListProc, kListSubclass, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

void Win32ListView::InsertColumn(std::int32_t column, std::u16string_view heading, std::int32_t pixels, bool centred) {
  std::wstring text = Wide(heading);
  LVCOLUMNW c{};
  c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  c.fmt = centred ? LVCFMT_CENTER : LVCFMT_LEFT;
  c.cx = pixels;
  c.pszText = text.data();
  c.iSubItem = column;
  SendMessageW(Hwnd(hwnd_), LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c));
}

std::int32_t Win32ListView::ColumnCount() const {
  HWND header = reinterpret_cast<HWND>(SendMessageW(Hwnd(hwnd_), LVM_GETHEADER, 0, 0));
  // Columns are counted through the header control; a list with no header counts 0.
  return header ? static_cast<std::int32_t>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void Win32ListView::SetFullRowSelectAndGridLines() {
  DWORD bits = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
  // The first argument is a mask, so only these two extended styles change.
  SendMessageW(Hwnd(hwnd_), LVM_SETEXTENDEDLISTVIEWSTYLE, bits, bits);
}

std::int32_t Win32ListView::ItemCount() const {
  return hwnd_ ? static_cast<std::int32_t>(SendMessageW(Hwnd(hwnd_), LVM_GETITEMCOUNT, 0, 0)) : 0;
}

std::int32_t Win32ListView::InsertItem(std::int32_t row, std::u16string_view text) {
  // Negative rows are refused; otherwise the list returns the new index, or -1 on failure.
  if (row < 0) return -1;
  std::wstring wide = Wide(text);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = wide.data();
  return static_cast<std::int32_t>(SendMessageW(Hwnd(hwnd_), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

bool Win32ListView::DeleteItem(std::int32_t row) {
  return SendMessageW(Hwnd(hwnd_), LVM_DELETEITEM, static_cast<WPARAM>(row), 0) != FALSE;
}

void Win32ListView::SetItemText(std::int32_t row, std::int32_t column, std::u16string_view text) {
  // Rows outside the list are ignored.
  if (row < 0 || row >= ItemCount()) return;
  std::wstring wide = Wide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(Hwnd(hwnd_), LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

std::u16string Win32ListView::ItemText(std::int32_t row, std::int32_t column) const {
  if (row < 0 || row >= ItemCount()) return {};
  // The list copies at most the buffer less one character and tells how many it copied: grow
  // until the text fits.
  for (std::size_t size = 256;; size *= 2) {
    std::wstring buffer(size, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(size);
    auto n = static_cast<std::size_t>(
        SendMessageW(Hwnd(hwnd_), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
    // For a 300-character cell: size 256 copies 255, which does not fit, so size 512 copies 300
    // and returns. At 16M characters the text is returned cut.
    if (n + 1 < size || size >= (1u << 24)) return FromWide(buffer.data(), std::min(n, size - 1));
  }
}

bool Win32ListView::IsSelected(std::int32_t row) const {
  return (SendMessageW(Hwnd(hwnd_), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void Win32ListView::SetSelected(std::int32_t row, bool selected) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  item.state = selected ? LVIS_SELECTED : 0;
  SendMessageW(Hwnd(hwnd_), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

ListHit Win32ListView::SubItemHitTest(const Point& client) const {
  LVHITTESTINFO info{};
  info.pt = POINT{client.x, client.y};
  SendMessageW(Hwnd(hwnd_), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info));
  ListHit hit;
  hit.row = info.iItem;
  // When no row is hit the column is -1 as well.
  hit.column = info.iItem >= 0 ? info.iSubItem : -1;
  hit.onLabel = (info.flags & LVHT_ONITEMLABEL) != 0;
  return hit;
}

Rect Win32ListView::SubItemLabelRect(std::int32_t row, std::int32_t column) const {
  RECT r{};
  // LVM_GETSUBITEMRECT reads the sub-item from `top` and the part wanted from `left`; a failure
  // gives an empty Rect.
  r.top = column;
  r.left = LVIR_LABEL;
  if (!SendMessageW(Hwnd(hwnd_), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r))) return {};
  return Rect{r.left, r.top, r.right, r.bottom};
}

void Win32ListView::SetFocus() { ::SetFocus(Hwnd(hwnd_)); }

void Win32ListView::Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  SendMessageW(Hwnd(hwnd_), message, wParam, lParam);
}

void Win32ListView::SendToParent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  // A list with no parent sends nothing.
  if (HWND parent = GetParent(Hwnd(hwnd_))) SendMessageW(parent, message, wParam, lParam);
}

void Win32ListView::CreateEdit(std::int32_t id) {
  // One edit per wrapper: later calls, or calls after the list is gone, do nothing.
  if (edit_ || !hwnd_) return;
  HWND list = Hwnd(hwnd_);
  // Created with no size and without WS_VISIBLE; it appears only after MoveEdit and ShowEdit. The
  // id becomes its control id under the list.
  HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0, 0, list,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(list, GWLP_HINSTANCE)), nullptr);
  if (!edit) return;
  // The list's font, so the edited text matches the cells.
  SendMessageW(edit, WM_SETFONT, static_cast<WPARAM>(SendMessageW(list, WM_GETFONT, 0, 0)), FALSE);
  SetWindowSubclass(edit, &EditProc, kEditSubclass, reinterpret_cast<DWORD_PTR>(this));
  edit_ = edit;
}

void Win32ListView::MoveEdit(const Rect& rect) {
  if (edit_) MoveWindow(Hwnd(edit_), rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

Rect Win32ListView::EditRect() const {
  if (!edit_) return {};
  RECT r{};
  GetWindowRect(Hwnd(edit_), &r);
  // Screen to list-client coordinates, the same space as SubItemLabelRect and MoveEdit.
  MapWindowPoints(HWND_DESKTOP, Hwnd(hwnd_), reinterpret_cast<POINT*>(&r), 2);
  return Rect{r.left, r.top, r.right, r.bottom};
}

void Win32ListView::SetEditText(std::u16string_view text) {
  if (edit_) SetWindowTextW(Hwnd(edit_), Wide(text).c_str());
}

std::u16string Win32ListView::EditText() const { return WindowText(Hwnd(edit_)); }

void Win32ListView::ShowEdit(bool visible) {
  if (edit_) ShowWindow(Hwnd(edit_), visible ? SW_SHOW : SW_HIDE);
}

bool Win32ListView::IsEditVisible() const {
  return edit_ && (GetWindowLongW(Hwnd(edit_), GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32ListView::FocusEdit() {
  if (edit_) ::SetFocus(Hwnd(edit_));
}

void Win32ListView::SelectAllEditText() {
  if (!edit_) return;
  // Selecting from 0 to -1 takes the whole text; scrolling the caret keeps it in view.
  SendMessageW(Hwnd(edit_), EM_SETSEL, 0, -1);
  SendMessageW(Hwnd(edit_), EM_SCROLLCARET, 0, 0);
}

}  // namespace vellicor::platform::win32
