// Window system: top-level windows found by title, synchronous messages and WM_COPYDATA.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace vellicor::platform {

using WindowHandle = std::uintptr_t;  // 0 = no window
constexpr WindowHandle kNoWindow = 0;

namespace wm {
constexpr std::uint32_t CopyData = 74;
constexpr std::uint32_t User = 0x0400;
}  // namespace wm
namespace sw {
constexpr int Hide = 0;
}  // namespace sw

// One message as a window procedure receives it. For WM_COPYDATA, `data` is the block the
// sender passed (COPYDATASTRUCT.lpData / cbData), `dwData` its tag, and wParam the sender's window.
struct WindowMessage {
  std::uint32_t message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
  std::uintptr_t dwData = 0;
  std::span<const std::byte> data;
};

using MessageHandler = std::function<std::intptr_t(const WindowMessage&)>;

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Creates a hidden, modeless dialog window from a named dialog template without a parent
  // (its caption comes from the template). Messages go to `handler`. kNoWindow on failure.
  virtual WindowHandle CreateDialogWindow(std::u16string_view templateName, MessageHandler handler) = 0;
  // Creates a top-level window with the given title (used by companions and tests).
  virtual WindowHandle CreateTitledWindow(std::u16string_view title, MessageHandler handler) = 0;
  virtual void ShowWindow(WindowHandle window, int showCommand) = 0;
  virtual void DestroyWindow(WindowHandle window) = 0;

  // FindWindowW(NULL, title): a top-level window with exactly this title, or kNoWindow.
  virtual WindowHandle FindWindow(std::u16string_view title) = 0;
  // SendMessageW: returns after the receiver has handled the message; 0 when the window is gone.
  virtual std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam) = 0;
  // SendMessageW(WM_COPYDATA) with a COPYDATASTRUCT {dwData, size, data}; wParam = `from`.
  virtual std::intptr_t SendCopyData(WindowHandle window, WindowHandle from, std::uintptr_t dwData,
                                     std::span<const std::byte> data) = 0;
};

}  // namespace vellicor::platform
