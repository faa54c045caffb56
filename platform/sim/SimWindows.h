// The in-process window system: top-level windows in a table, messages delivered by direct
// calls (so a send made while another send is pending nests exactly as on Windows).
#pragma once

#include <map>
#include <string>

#include "platform/Window.h"

namespace vellicor::platform::sim {

class SimWindows final : public WindowSystem {
 public:
  WindowHandle CreateDialogWindow(std::u16string_view templateName, MessageHandler handler) override;
  WindowHandle CreateTitledWindow(std::u16string_view title, MessageHandler handler) override;
  void ShowWindow(WindowHandle window, int showCommand) override;
  void DestroyWindow(WindowHandle window) override;
  WindowHandle FindWindow(std::u16string_view title) override;
  std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  std::intptr_t SendCopyData(WindowHandle window, WindowHandle from, std::uintptr_t dwData,
                             std::span<const std::byte> data) override;

  bool failCreate = false;  // tests: window creation fails
  bool IsWindow(WindowHandle w) const { return windows_.count(w) != 0; }
  bool IsVisible(WindowHandle w) const;
  std::size_t WindowCount() const { return windows_.size(); }
  std::u16string Title(WindowHandle w) const;

 private:
  struct Window {
    std::u16string title;
    MessageHandler handler;
    bool visible = false;
  };
  WindowHandle Add(std::u16string title, MessageHandler handler, bool visible);
  std::map<WindowHandle, Window> windows_;
  WindowHandle next_ = 0x10010;
};

}  // namespace vellicor::platform::sim
