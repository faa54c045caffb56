#include "platform/win32/Win32Dialogs.h"

#include <exception>

#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Module.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

namespace {

HWND Hwnd(void* h) { return static_cast<HWND>(h); }

struct Running {
  DialogHandler* handler;
  Win32DialogWindow* window = nullptr;
  std::exception_ptr failure;
};

// No exception may cross the system's frames: the first one ends the dialog and waits for
// DoModal to throw it again.
template <typename F>
void Guarded(HWND hwnd, Running& running, F&& call) {
  if (running.failure) return;
  try {
    call();
  } catch (...) {
    running.failure = std::current_exception();
    ::EndDialog(hwnd, -1);
  }
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* running = reinterpret_cast<Running*>(lParam);
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    running->window = new Win32DialogWindow(hwnd);
    Guarded(hwnd, *running, [&] { running->handler->Initialize(*running->window); });
    return TRUE;
  }
  auto* running = reinterpret_cast<Running*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (!running) return FALSE;
  if (message == WM_COMMAND) {
    Guarded(hwnd, *running, [&] {
      running->handler->Command(*running->window, LOWORD(wParam), HIWORD(wParam));
    });
    return TRUE;
  }
  if (message == WM_NCDESTROY) {
    delete running->window;
    running->window = nullptr;
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
  }
  return FALSE;
}

}  // namespace

void Win32DialogWindow::SetCaption(std::u16string_view text) { SetWindowTextW(Hwnd(hwnd_), Wide(text).c_str()); }

std::u16string Win32DialogWindow::Caption() const {
  int n = GetWindowTextLengthW(Hwnd(hwnd_));
  std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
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

void Win32DialogWindow::EndDialog(std::intptr_t result) { ::EndDialog(Hwnd(hwnd_), result); }

Win32Dialogs::Win32Dialogs(void* module) : module_(module ? module : ThisModule()) {}

std::intptr_t Win32Dialogs::DoModal(const resources::DialogTemplate& dialog, DialogHandler& handler) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);
  DialogTemplateBytes bytes(dialog);
  Running running;
  running.handler = &handler;
  INT_PTR result = DialogBoxIndirectParamW(static_cast<HINSTANCE>(module_), static_cast<LPCDLGTEMPLATEW>(bytes.Data()),
                                           GetActiveWindow(), &DialogProc, reinterpret_cast<LPARAM>(&running));
  if (running.failure) std::rethrow_exception(running.failure);
  return result;
}

}  // namespace vellicor::platform::win32
