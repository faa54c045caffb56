// The window system over real windows: modeless dialogs built from the template table, plain
// top-level windows, FindWindowW, SendMessageW and WM_COPYDATA. Protocol messages (WM_COPYDATA
// and WM_USER up to 0xBFFF) reach the handler; everything else gets the system's default
// treatment. Windows belong to the thread that created them, which must pump messages for
// other processes to reach them.
#pragma once

#include <functional>
#include <map>

#include "platform/Window.h"

namespace vellicor::platform::win32 {

class Win32Windows final : public WindowSystem {
 public:
  // `module` is the HINSTANCE that owns the window class and the dialogs; null = ThisModule().
  explicit Win32Windows(void* module = nullptr);
  ~Win32Windows() override;  // destroys the windows it created that still exist
  Win32Windows(const Win32Windows&) = delete;
  Win32Windows& operator=(const Win32Windows&) = delete;

  WindowHandle CreateDialogWindow(std::u16string_view templateName, MessageHandler handler) override;
  WindowHandle CreateTitledWindow(std::u16string_view title, MessageHandler handler) override;
  void ShowWindow(WindowHandle window, int showCommand) override;
  void DestroyWindow(WindowHandle window) override;
  WindowHandle FindWindow(std::u16string_view title) override;
  std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  std::intptr_t SendCopyData(WindowHandle window, WindowHandle from, std::uintptr_t dwData,
                             std::span<const std::byte> data) override;

  // WM_CLOSE to one of these windows (for example from another process): called instead of the
  // default, which would destroy a plain window. A program's message loop can end here.
  std::function<void(WindowHandle)> onClose;

  std::size_t WindowCount() const { return windows_.size(); }
  void* Module() const { return module_; }

 private:
  struct Context;
  friend struct Procedures;  // the window and dialog procedures (Win32Windows.cpp)
  bool RegisterWindowClass();

  void* module_;
  bool classRegistered_ = false;
  std::map<WindowHandle, Context*> windows_;
};

}  // namespace vellicor::platform::win32
