// User-interface services: message boxes and the progress window.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace vellicor::platform {

constexpr std::uint32_t MB_OK = 0x0;
constexpr std::uint32_t MB_YESNO = 0x4;
constexpr std::uint32_t MB_YESNOCANCEL = 0x3;
constexpr std::uint32_t MB_ICONQUESTION = 0x20;
constexpr std::uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// A modeless window with a text line and a progress bar.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;  // destroys the window
  virtual void Show() = 0;
  virtual void SetText(std::u16string_view text) = 0;
  virtual void SetRange(std::int32_t lower, std::int32_t upper) = 0;
  virtual void SetPos(std::int32_t pos) = 0;
  virtual void SetStep(std::int32_t step) = 0;
  virtual void StepIt() = 0;
};

class Ui {
 public:
  virtual ~Ui() = default;
  // A modal message box owned by the active window; returns the button pressed (IDOK, ...).
  virtual int MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t style) = 0;
  // Creates (hidden) the progress window from its named dialog template; null on failure.
  virtual std::unique_ptr<ProgressWindow> CreateProgressWindow(std::u16string_view templateName) = 0;
  // A diagnostic line for a debugger watching the process (OutputDebugStringW); never shown to
  // the user.
  virtual void DebugOutput(std::u16string_view line) = 0;
};

}  // namespace vellicor::platform
