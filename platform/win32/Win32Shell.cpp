/*
 * Shell services over Win32 calls: the Documents folder without trailing separators, the "open"
 * verb, the module's path, directory creation and the system's text for an HRESULT.
 */
#include "platform/win32/Win32Shell.h"

#include "platform/win32/Module.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

std::optional<std::u16string> Win32Shell::DocumentsFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path))) return std::nullopt;
  std::u16string folder = FromWide(path);
  while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
  // A path made only of separators ends up empty and counts as no folder.
  if (folder.empty()) return std::nullopt;
  return folder;
}

bool Win32Shell::Open(std::u16string_view path) {
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;  // values up to 32 are error codes
}

std::u16string Win32Shell::ModulePath() { return ModuleFileName(module_); }

bool Win32Shell::CreateDirectory(std::u16string_view path) { return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0; }

std::optional<std::u16string> Win32Shell::SystemMessage(HRESULT hr) {
  std::u16string text = SystemText(static_cast<unsigned long>(hr));
  // An empty text means the system has no message for the code.
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace vellicor::platform::win32
