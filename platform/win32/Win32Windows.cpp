/*
 * Creates windows whose protocol messages go to a caller's handler: modeless dialogs built from
 * the template table, and hidden top-level windows of a class registered on first use. Each window
 * gets a heap Context with its owner and handler, passed as the creation parameter. The procedure
 * stores that Context in the window's user data, and once creation succeeds Win32Windows marks it
 * adopted and records it in windows_ by handle. On WM_NCDESTROY the procedure clears the user
 * data, drops the map entry and frees the context. The destructor destroys the windows it can and
 * detaches the rest from itself.
 */
#include "platform/win32/Win32Windows.h"

#include <memory>
#include <vector>

#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Module.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Resources.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

namespace {
constexpr wchar_t kWindowClass[] = L"VellicorWindow";

HWND Hwnd(WindowHandle w) { return reinterpret_cast<HWND>(w); }
WindowHandle Handle(HWND h) { return reinterpret_cast<WindowHandle>(h); }
}  // namespace

struct Win32Windows::Context {
  Win32Windows* owner;
  MessageHandler handler;
  bool adopted = false;  // the window owns this context (creation succeeded)
};

struct Procedures {
  using Context = Win32Windows::Context;

  // WM_COPYDATA and private messages from WM_USER up to just below 0xC000, where registered string
  // messages begin, reach the handler; system messages do not.
  static bool Forwarded(UINT message) { return message == WM_COPYDATA || (message >= WM_USER && message < 0xC000); }

  static WindowMessage Translate(UINT message, WPARAM wParam, LPARAM lParam) {
    WindowMessage m{message, wParam, lParam, 0, {}};
    if (message == WM_COPYDATA) {
      if (const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam)) {
        m.dwData = cds->dwData;
        // A null or zero-length payload leaves data empty while dwData still passes. The bytes
        // belong to the system's copy and last only while the handler runs.
        if (cds->lpData && cds->cbData) m.data = {static_cast<const std::byte*>(cds->lpData), cds->cbData};
      }
    }
    return m;
  }

  // The handler may destroy its own window (and so its context): it runs from a copy. No
  // exception may unwind through the system's frames that called us.
  static LRESULT Call(Context* ctx, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageHandler handler = ctx->handler;
    if (!handler) return 0;
    try {
      return handler(Translate(message, wParam, lParam));
    } catch (...) {
      return 0;
    }
  }

  // A window that fails during its creation goes before its creator has handed it the context.
  static void Forget(HWND hwnd, Context* ctx) {
    // Until adopted, the context belongs to the creator's unique_ptr, which frees it if creation
    // fails.
    if (!ctx->adopted) return;
    // owner is null once the Win32Windows has been destroyed; then only the context is freed.
    if (ctx->owner) ctx->owner->windows_.erase(Handle(hwnd));
    delete ctx;
  }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      // WM_NCCREATE carries the creation parameter, and storing it here lets every later message
      // find the context. Messages that come before it find no context and get default handling.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* ctx = reinterpret_cast<Context*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (ctx) {
      if (Forwarded(message)) return Call(ctx, message, wParam, lParam);
      if (message == WM_CLOSE && ctx->owner && ctx->owner->onClose) {
        // onClose is copied so that the call still runs if the callback reassigns it.
        auto onClose = ctx->owner->onClose;
        onClose(Handle(hwnd));
        // Returning without DefWindowProcW keeps WM_CLOSE from destroying the window.
        return 0;
      }
      if (message == WM_NCDESTROY) {
        // User data is cleared before the context is freed, so no later lookup sees a dangling
        // pointer.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        Forget(hwnd, ctx);
      }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      // The context arrives as WM_INITDIALOG's lParam, the last argument of
      // CreateDialogIndirectParamW.
      SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
      return TRUE;
    }
    auto* ctx = reinterpret_cast<Context*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!ctx) return FALSE;
    if (Forwarded(message)) {
      LRESULT result = Call(ctx, message, wParam, lParam);
      // A dialog procedure returns its result through DWLP_MSGRESULT; if the handler destroyed the
      // dialog, there is nowhere to store it.
      if (IsWindow(hwnd)) SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
      return TRUE;
    }
    if (message == WM_CLOSE && ctx->owner && ctx->owner->onClose) {
      auto onClose = ctx->owner->onClose;
      onClose(Handle(hwnd));
      return TRUE;
    }
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, DWLP_USER, 0);
      Forget(hwnd, ctx);
    }
    return FALSE;
  }
};

Win32Windows::Win32Windows(void* module) : module_(module ? module : ThisModule()) {}

Win32Windows::~Win32Windows() {
  std::vector<WindowHandle> open;
  // Handles are copied first because each DestroyWindow reaches Forget, which erases its entry
  // from windows_.
  for (const auto& [h, ctx] : windows_) open.push_back(h);
  for (WindowHandle h : open) ::DestroyWindow(Hwnd(h));
  // Windows of another thread cannot be destroyed from here: they live on without a handler
  // and free their context when they go.
  for (auto& [h, ctx] : windows_) {
    ctx->owner = nullptr;
    ctx->handler = nullptr;
  }
  if (classRegistered_) UnregisterClassW(kWindowClass, static_cast<HINSTANCE>(module_));
}

bool Win32Windows::RegisterWindowClass() {
  if (classRegistered_) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &Procedures::WindowProc;
  wc.hInstance = static_cast<HINSTANCE>(module_);
  wc.lpszClassName = kWindowClass;
  // ERROR_CLASS_ALREADY_EXISTS counts as success, so a class already registered on this module is
  // used as it is.
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  classRegistered_ = true;
  return true;
}

WindowHandle Win32Windows::CreateDialogWindow(std::u16string_view templateName, MessageHandler handler) {
  const resources::DialogTemplate* dialog = resources::FindDialog(templateName);
  if (!dialog) return kNoWindow;
  DialogTemplateBytes bytes(*dialog, UserUiLanguage());
  // The context stays with the unique_ptr until creation succeeds; on failure it is freed on
  // return.
  auto ctx = std::make_unique<Context>(Context{this, std::move(handler)});
  HWND hwnd = CreateDialogIndirectParamW(static_cast<HINSTANCE>(module_),
                                         static_cast<LPCDLGTEMPLATEW>(bytes.Data()), nullptr,
                                         &Procedures::DialogProc, reinterpret_cast<LPARAM>(ctx.get()));
  if (!hwnd) return kNoWindow;
  // Set only after success, so a WM_NCDESTROY sent during a failed creation leaves the context to
  // the unique_ptr.
  ctx->adopted = true;
  windows_[Handle(hwnd)] = ctx.release();
  return Handle(hwnd);
}

WindowHandle Win32Windows::CreateTitledWindow(std::u16string_view title, MessageHandler handler) {
  if (!RegisterWindowClass()) return kNoWindow;
  auto ctx = std::make_unique<Context>(Context{this, std::move(handler)});
  // A top-level window, never shown: FindWindowW finds hidden windows too, and it must not be
  // message-only, which Windows' FindWindowW skips.
  HWND hwnd = CreateWindowExW(0, kWindowClass, Wide(title).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 200, 100, nullptr, nullptr, static_cast<HINSTANCE>(module_), ctx.get());
  if (!hwnd) return kNoWindow;
  ctx->adopted = true;
  windows_[Handle(hwnd)] = ctx.release();
  return Handle(hwnd);
}

void Win32Windows::ShowWindow(WindowHandle window, int showCommand) { ::ShowWindow(Hwnd(window), showCommand); }

void Win32Windows::DestroyWindow(WindowHandle window) {
  // Null and stale handles are ignored; for a live window, WM_NCDESTROY then frees its context.
  if (window && IsWindow(Hwnd(window))) ::DestroyWindow(Hwnd(window));
}

WindowHandle Win32Windows::FindWindow(std::u16string_view title) {
  return Handle(FindWindowW(nullptr, Wide(title).c_str()));
}

std::intptr_t Win32Windows::SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  return SendMessageW(Hwnd(window), message, wParam, lParam);
}

std::intptr_t Win32Windows::SendCopyData(WindowHandle window, WindowHandle from, std::uintptr_t dwData,
                                         std::span<const std::byte> data) {
  COPYDATASTRUCT cds{};
  cds.dwData = dwData;
  cds.cbData = static_cast<DWORD>(data.size());
  cds.lpData = const_cast<std::byte*>(data.data());
  // from travels as wParam. SendMessageW returns only after the receiver has handled the message,
  // so data need live only for this call.
  return SendMessageW(Hwnd(window), WM_COPYDATA, from, reinterpret_cast<LPARAM>(&cds));
}

}  // namespace vellicor::platform::win32
