/*
 * Keeps simulated top-level windows in a map from handle to title, handler and visibility, and
 * delivers messages by calling the stored handler directly. Both creation paths go through Add,
 * which hands out handles. Calls that name a handle no longer in the map do nothing or return an
 * empty result.
 */
#include "platform/sim/SimWindows.h"

#include "resources/Dialogs.h"

namespace vellicor::platform::sim {

WindowHandle SimWindows::Add(std::u16string title, MessageHandler handler, bool visible) {
  // The failCreate check comes before a handle is taken, so a failed creation leaves the handle
  // sequence as it was.
  if (failCreate) return kNoWindow;
  WindowHandle h = next_;
  // Handles rise by two, so each one is even and no destroyed handle is handed out again unless
  // the counter wraps.
  next_ += 2;
  windows_[h] = Window{std::move(title), std::move(handler), visible};
  return h;
}

WindowHandle SimWindows::CreateDialogWindow(std::u16string_view templateName, MessageHandler handler) {
  const auto* t = resources::FindDialog(templateName);
  if (!t) return kNoWindow;
  // A template missing from the resource table gives kNoWindow; the initial visibility comes from
  // one bit of the template's style.
  return Add(std::u16string(t->caption), std::move(handler), (t->style & 0x10000000u) != 0);
}

WindowHandle SimWindows::CreateTitledWindow(std::u16string_view title, MessageHandler handler) {
  return Add(std::u16string(title), std::move(handler), true);
}

void SimWindows::ShowWindow(WindowHandle w, int cmd) {
  auto it = windows_.find(w);
  // Every show command except sw::Hide counts as showing.
  if (it != windows_.end()) it->second.visible = cmd != sw::Hide;
}

void SimWindows::DestroyWindow(WindowHandle w) { windows_.erase(w); }

bool SimWindows::IsVisible(WindowHandle w) const {
  auto it = windows_.find(w);
  return it != windows_.end() && it->second.visible;
}

std::u16string SimWindows::Title(WindowHandle w) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? std::u16string{} : it->second.title;
}

WindowHandle SimWindows::FindWindow(std::u16string_view title) {
  // The map is ordered by handle and handles only rise, so among windows with the same title the
  // earliest created one is found.
  for (const auto& [h, w] : windows_)
    if (w.title == title) return h;
  return kNoWindow;
}

std::intptr_t SimWindows::SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam) {
  auto it = windows_.find(window);
  if (it == windows_.end() || !it->second.handler) return 0;
  MessageHandler handler = it->second.handler;  // the window may go away while it handles the message
  return handler(WindowMessage{message, wParam, lParam, 0, {}});
}

std::intptr_t SimWindows::SendCopyData(WindowHandle window, WindowHandle from, std::uintptr_t dwData,
                                       std::span<const std::byte> data) {
  auto it = windows_.find(window);
  if (it == windows_.end() || !it->second.handler) return 0;
  MessageHandler handler = it->second.handler;
  // The sender's handle travels in wParam and dwData in the fourth field, beside the bytes.
  return handler(WindowMessage{wm::CopyData, from, 0, dwData, data});
}

}  // namespace vellicor::platform::sim
