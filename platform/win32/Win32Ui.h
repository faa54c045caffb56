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
class Win32ProgressWindow final : public ProgressWindow {
 public:
  static constexpr int kTextId = 1001;  // the static text line
  static constexpr int kBarId = 1002;   // the progress bar

  explicit Win32ProgressWindow(void* hwnd) : hwnd_(hwnd) {}
  ~Win32ProgressWindow() override;
  void Show() override;
  void SetText(std::u16string_view text) override;
  void SetRange(std::int32_t lower, std::int32_t upper) override;
  void SetPos(std::int32_t pos) override;
  void SetStep(std::int32_t step) override;
  void StepIt() override;

  // What the real controls hold, for tests.
  void* Handle() const { return hwnd_; }
  std::u16string Text() const;
  std::int32_t Pos() const;
  std::int32_t Lower() const;
  std::int32_t Upper() const;
  bool Visible() const;

 private:
  void* hwnd_;
};

class Win32Ui final : public Ui {
 public:
  // `module` holds the dialogs; null = the module holding this code.
  explicit Win32Ui(void* module = nullptr);

  // MessageBoxW owned by the active window, unless a responder answers.
  int MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t style) override;
  std::unique_ptr<ProgressWindow> CreateProgressWindow(std::u16string_view templateName) override;

  std::function<int(const MessageBoxCall&)> responder;
  std::vector<MessageBoxCall> messages;  // boxes answered by the responder, in order

 private:
  void* module_;
};

}  // namespace vellicor::platform::win32
