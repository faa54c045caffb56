// Text at the Windows edge: the core's UTF-16 (char16_t) and the system's wchar_t are the same
// code units on Windows, so conversion is a copy (or a view) and never a re-encoding.
#pragma once

#include <string>
#include <string_view>

namespace vellicor::platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is UTF-16 on Windows");

// A zero-terminated copy for the system's LPCWSTR parameters.
inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

inline std::u16string FromWide(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }
inline std::u16string FromWide(const wchar_t* text, std::size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}
// Up to the terminator; null gives empty text.
inline std::u16string FromWide(const wchar_t* text) {
  return text ? FromWide(std::wstring_view(text)) : std::u16string();
}

}  // namespace vellicor::platform::win32
