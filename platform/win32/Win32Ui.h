// Message boxes and the progress window on Windows.
//
// A message box nobody closes blocks its thread for good, so programs without a user (tests,
// harnesses) set `responder`: it answers every box, none is shown, and each call is recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Ui.h"

namespace vellicor::platform::win32 {

struct MessageBoxCall {
  std::u16string text, caption;
  std::uint32_t style = 0;
};

// The progress window: the dialog template plus a text line and a msctls_progress32 bar,
// centred on its owner (the active window) or on the screen.
//
// The bar repaints itself at every change of position, which costs far more than reading a cell
// (some 0.5 ms under Wine), and an import steps it once per cell. So StepIt moves the position
// here and hands it to the bar only when the filled part grows or shrinks by a pixel; the other
// calls go to the bar at once.
class Win32ProgressWindow final : public ProgressWindow {
 public:
  static constexpr int kTextId = 1001;  // the static text line
  static constexpr int kBarId = 1002;   // the progress bar

  explicit Win32ProgressWindow(void* hwnd);
  ~Win32ProgressWindow() override;
  void Show() override;
  void SetText(std::u16string_view text) override;
  void SetRange(std::int32_t lower, std::int32_t upper) override;
  void SetPos(std::int32_t pos) override;
  void SetStep(std::int32_t step) override;
  void StepIt() override;

  // For tests: the position the calls have made, and what the real controls hold.
  std::int32_t Pos() const { return pos_; }
  void* Handle() const { return hwnd_; }
  std::u16string Text() const;
  std::int32_t ShownPos() const;  // the bar's own position: within one pixel of Pos()
  std::int32_t Lower() const;
  std::int32_t Upper() const;
  std::int32_t BarPixels() const { return pixels_; }
  bool Visible() const;

 private:
  std::int64_t Pixel(std::int32_t pos) const;
  void ReadBack();  // takes the bar's own position (it clamps what it is given)

  void* hwnd_;
  std::int32_t lower_ = 0, upper_ = 100, step_ = 10, pos_ = 0, shown_ = 0;
  std::int32_t pixels_ = 1;  // width of the bar's client area
};

class Win32Ui final : public Ui {
 public:
  // `module` holds the dialogs; null = the module holding this code.
  explicit Win32Ui(void* module = nullptr);

  // MessageBoxW owned by the active window, unless a responder answers.
  int MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t style) override;
  std::unique_ptr<ProgressWindow> CreateProgressWindow(std::u16string_view templateName) override;
  void DebugOutput(std::u16string_view line) override;

  std::function<int(const MessageBoxCall&)> responder;
  std::vector<MessageBoxCall> messages;  // boxes answered by the responder, in order

 private:
  void* module_;
};

}  // namespace vellicor::platform::win32
