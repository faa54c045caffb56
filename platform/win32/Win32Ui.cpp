/*
 * Shows message boxes or hands them to a test responder, writes debug output, and builds the
 * progress window. CreateProgressWindow takes a named dialog template and adds a text line and a
 * bar sized to its width. It creates the result as a modeless dialog owned by the active window,
 * centres it and wraps it in Win32ProgressWindow. That wrapper caches range, step and position.
 * StepIt advances the cached position and hands it to the bar only when the filled width changes,
 * while SetPos and SetRange go to the bar and then re-read its clamped position.
 */
#include "platform/win32/Win32Ui.h"

#include <algorithm>

#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Module.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Resources.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

namespace {

HWND Hwnd(void* h) { return static_cast<HWND>(h); }

// The procedure handles nothing: TRUE for WM_INITDIALOG lets the system set the initial focus, and
// FALSE leaves every other message to default dialog handling.
INT_PTR CALLBACK ProgressProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Centres the window on `owner`, or on the work area of the screen without one.
void Centre(HWND hwnd, HWND owner) {
  RECT self{}, around{};
  GetWindowRect(hwnd, &self);
  if (!owner || !GetWindowRect(owner, &around)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
  int width = self.right - self.left, height = self.bottom - self.top;
  // Example: a 300-pixel window around an owner spanning x = 100 to 900 gets x = 100 + (800 - 300)
  // / 2 = 350; a window wider than the area lands left of its edge.
  int x = around.left + ((around.right - around.left) - width) / 2;
  int y = around.top + ((around.bottom - around.top) - height) / 2;
  SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

Win32ProgressWindow::Win32ProgressWindow(void* hwnd) : hwnd_(hwnd) {
  RECT bar{};
  GetClientRect(GetDlgItem(Hwnd(hwnd_), kBarId), &bar);
  // At least 1 pixel, even if the bar control is missing or has no width.
  pixels_ = std::max<std::int32_t>(1, bar.right - bar.left);
  ReadBack();
  lower_ = Lower();
  upper_ = Upper();
}

Win32ProgressWindow::~Win32ProgressWindow() {
  if (IsWindow(Hwnd(hwnd_))) DestroyWindow(Hwnd(hwnd_));
}

void Win32ProgressWindow::Show() {
  ShowWindow(Hwnd(hwnd_), SW_SHOW);
  UpdateWindow(Hwnd(hwnd_));
}

void Win32ProgressWindow::SetText(std::u16string_view text) {
  SetDlgItemTextW(Hwnd(hwnd_), kTextId, Wide(text).c_str());
  UpdateWindow(Hwnd(hwnd_));
}

void Win32ProgressWindow::ReadBack() {
  pos_ = shown_ = static_cast<std::int32_t>(SendDlgItemMessageW(Hwnd(hwnd_), kBarId, PBM_GETPOS, 0, 0));
}

std::int64_t Win32ProgressWindow::Pixel(std::int32_t pos) const {
  // Maps a position to the filled width. With range 0..1000 and a 200-pixel bar, position 5 gives
  // 5 * 200 / 1000 = 1 and position 4 gives 0. The 64-bit product cannot overflow, and StepIt
  // calls this only when upper_ exceeds lower_, so the divisor is never zero.
  return (static_cast<std::int64_t>(pos) - lower_) * pixels_ / (static_cast<std::int64_t>(upper_) - lower_);
}

void Win32ProgressWindow::SetRange(std::int32_t lower, std::int32_t upper) {
  // A position that StepIt has held back is flushed first, so the bar clamps it into the new range
  // and ReadBack picks that value up.
  if (pos_ != shown_) SendDlgItemMessageW(Hwnd(hwnd_), kBarId, PBM_SETPOS, static_cast<WPARAM>(pos_), 0);
  SendDlgItemMessageW(Hwnd(hwnd_), kBarId, PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
  lower_ = Lower();
  upper_ = Upper();
  ReadBack();
}

void Win32ProgressWindow::SetPos(std::int32_t pos) {
  SendDlgItemMessageW(Hwnd(hwnd_), kBarId, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
  ReadBack();
}

void Win32ProgressWindow::SetStep(std::int32_t step) {
  SendDlgItemMessageW(Hwnd(hwnd_), kBarId, PBM_SETSTEP, static_cast<WPARAM>(step), 0);
  step_ = step;
}

void Win32ProgressWindow::StepIt() {
  // Zero or negative steps, an empty or inverted range, and a step of at least the whole range
  // leave stepping to the bar after any pending position is flushed, because the wrap below
  // assumes one step cannot pass a full range.
  if (step_ <= 0 || upper_ <= lower_ || step_ >= upper_ - lower_) {  // rare shapes: the bar decides
    if (pos_ != shown_) SendDlgItemMessageW(Hwnd(hwnd_), kBarId, PBM_SETPOS, static_cast<WPARAM>(pos_), 0);
    SendDlgItemMessageW(Hwnd(hwnd_), kBarId, PBM_STEPIT, 0, 0);
    ReadBack();
    return;
  }
  // As the bar steps: past the top it starts again from the bottom.
  std::int64_t next = static_cast<std::int64_t>(pos_) + step_;
  // Example: range 0..100, step 30 and position 90 give next 120, which wraps to 0 + 20 = 20.
  if (next > upper_) next = lower_ + (next - upper_);
  pos_ = static_cast<std::int32_t>(next);
  // When the filled width does not change, shown_ lags behind pos_ until a later step, SetRange or
  // the fallback path flushes it.
  if (Pixel(pos_) != Pixel(shown_)) {
    SendDlgItemMessageW(Hwnd(hwnd_), kBarId, PBM_SETPOS, static_cast<WPARAM>(pos_), 0);
    shown_ = pos_;
  }
}

std::u16string Win32ProgressWindow::Text() const {
  wchar_t buffer[1024] = {};
  UINT n = GetDlgItemTextW(Hwnd(hwnd_), kTextId, buffer, 1024);
  return FromWide(buffer, n);
}

std::int32_t Win32ProgressWindow::ShownPos() const {
  return static_cast<std::int32_t>(SendDlgItemMessageW(Hwnd(hwnd_), kBarId, PBM_GETPOS, 0, 0));
}

std::int32_t Win32ProgressWindow::Lower() const {
  return static_cast<std::int32_t>(SendDlgItemMessageW(Hwnd(hwnd_), kBarId, PBM_GETRANGE, TRUE, 0));
}

std::int32_t Win32ProgressWindow::Upper() const {
  return static_cast<std::int32_t>(SendDlgItemMessageW(Hwnd(hwnd_), kBarId, PBM_GETRANGE, FALSE, 0));
}

bool Win32ProgressWindow::Visible() const { return IsWindowVisible(Hwnd(hwnd_)) != 0; }

Win32Ui::Win32Ui(void* module) : module_(module ? module : ThisModule()) {}

int Win32Ui::MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t style) {
  if (responder) {
    // Each box is recorded before the responder answers it, and the responder's value is returned
    // as the button pressed.
    messages.push_back(MessageBoxCall{std::u16string(text), std::u16string(caption), style});
    return responder(messages.back());
  }
  return MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(caption).c_str(), style);
}

void Win32Ui::DebugOutput(std::u16string_view line) { OutputDebugStringW(Wide(line).c_str()); }

std::unique_ptr<ProgressWindow> Win32Ui::CreateProgressWindow(std::u16string_view templateName) {
  const resources::DialogTemplate* dialog = resources::FindDialog(templateName);
  if (!dialog) return nullptr;
  // The progress bar class must be registered before a dialog that names msctls_progress32 is
  // created.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);

  // The template gives the frame; the line and the bar fill its width with a 7-unit margin.
  const std::int16_t inner = static_cast<std::int16_t>(dialog->width - 14);
  // Example: a template 220 units wide gives both controls a width of 206, spanning x = 7 to 213.
  const resources::ControlTemplate controls[] = {
      {Win32ProgressWindow::kTextId, u"Static", u"", 7, 7, inner, 16, WS_VISIBLE | SS_NOPREFIX},
      {Win32ProgressWindow::kBarId, u"msctls_progress32", u"", 7, 28, inner, 12, WS_VISIBLE | WS_BORDER},
  };
  DialogTemplateBytes bytes(*dialog, UserUiLanguage(), controls);
  HWND owner = GetActiveWindow();
  HWND hwnd = CreateDialogIndirectParamW(static_cast<HINSTANCE>(module_), static_cast<LPCDLGTEMPLATEW>(bytes.Data()),
                                         owner, &ProgressProc, 0);
  if (!hwnd) return nullptr;
  Centre(hwnd, owner);
  return std::make_unique<Win32ProgressWindow>(hwnd);
}

}  // namespace vellicor::platform::win32
