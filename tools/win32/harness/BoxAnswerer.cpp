#include "tools/win32/harness/BoxAnswerer.h"

#include <cwchar>

#include "platform/win32/Win32.h"

namespace vellicor::harness {

namespace {

BoxAnswerer* g_active = nullptr;
constexpr wchar_t kAnswered[] = L"VellicorBoxAnswered";

std::wstring WindowText(HWND hwnd) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(hwnd, buffer, 1024);
  return buffer;
}

}  // namespace

struct Finder {
  // A message box is a dialog with the system's text control 0xFFFF; the add-in's own dialogs
  // (the hidden window, the progress window) have none.
  static BOOL CALLBACK Answer(HWND hwnd, LPARAM) {
    wchar_t cls[16] = {};
    GetClassNameW(hwnd, cls, 16);
    HWND text = GetDlgItem(hwnd, 0xFFFF);
    if (std::wcscmp(cls, L"#32770") != 0 || !text || !IsWindowVisible(hwnd)) return TRUE;
    if (GetPropW(hwnd, kAnswered)) return TRUE;  // its answer is on its way
    SetPropW(hwnd, kAnswered, reinterpret_cast<HANDLE>(1));
    if (g_active) g_active->seen_.push_back({WindowText(hwnd), WindowText(text)});
    PostMessageW(hwnd, WM_COMMAND, GetDlgItem(hwnd, IDNO) ? IDNO : IDOK, 0);
    return TRUE;
  }

  static void CALLBACK LookForBoxes(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), &Answer, 0);
  }
};

BoxAnswerer::BoxAnswerer() : timer_(SetTimer(nullptr, 0, 100, &Finder::LookForBoxes)) { g_active = this; }

BoxAnswerer::~BoxAnswerer() {
  KillTimer(nullptr, static_cast<UINT_PTR>(timer_));
  g_active = nullptr;
}

}  // namespace vellicor::harness
