// User-interface services: message boxes and the progress window.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace vellicor::platform {

namespace mb {
constexpr std::uint32_t Ok = 0x0;
constexpr std::uint32_t YesNo = 0x4;
constexpr std::uint32_t YesNoCancel = 0x3;
constexpr std::uint32_t IconQuestion = 0x20;
constexpr std::uint32_t IconExclamation = 0x30;
constexpr std::uint32_t IconInformation = 0x40;
}  // namespace mb
namespace id {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace id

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
