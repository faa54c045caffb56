#include "platform/win32/Module.h"

#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

void* ThisModule() {
  HMODULE module = nullptr;
  // Any address inside this module finds it, whether it was linked into an exe or a DLL.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&ThisModule), &module))
    return GetModuleHandleW(nullptr);
  return module;
}

std::u16string ModuleFileName(void* module) {
  HMODULE h = static_cast<HMODULE>(module ? module : ThisModule());
  // The path may be longer than MAX_PATH: grow until it fits (the result is truncated when the
  // buffer is exactly full).
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(h, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return FromWide(buffer.data(), n);
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::u16string SystemText(unsigned long code) {
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0x0400 /* the user's default language */,
                           reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (n == 0 || !text) return {};
  std::u16string result = FromWide(text, n);
  LocalFree(text);
  while (!result.empty() && (result.back() == u'\n' || result.back() == u'\r')) result.pop_back();
  return result;
}

}  // namespace vellicor::platform::win32
