/*
 * Shows the system's open and save dialogs, its folder browser and pop-up menus, each owned by the
 * active window, and returns what the user picked. Cancelling or a failure gives nothing, or
 * command 0 for a menu. The options' texts are widened to the system's UTF-16 strings, and the
 * chosen path is converted back the same way. Each menu is built fresh from one pop-up of the menu
 * table, in the user's interface language, and destroyed after it closes.
 */
#include "platform/win32/Win32CommonDialogs.h"

#include <string>
#include <vector>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32Resources.h"
#include "platform/win32/Win32.h"

#include <commdlg.h>

namespace vellicor::platform::win32 {

namespace {
// nMaxFile counts characters including the terminating NUL, so the buffer holds a path of up to
// 32767 characters.
constexpr DWORD kPathCapacity = 32768;  // characters, the longest path the system takes
}  // namespace

std::optional<std::u16string> Win32CommonDialogs::FileDialog(const FileDialogOptions& options) {
  // "Name|*.x|...||" becomes the system's list of NUL-separated pairs ending in two NULs.
  std::wstring filter = Wide(options.filter);
  for (auto& c : filter)
    if (c == L'|') c = L'\0';
  // With the string's own terminator this always ends the list in two NULs, even without a
  // trailing bar: "PNG|*.png" becomes "PNG\0*.png\0\0".
  filter.push_back(L'\0');
  std::vector<wchar_t> path(kPathCapacity, L'\0');
  std::wstring name = Wide(options.fileName);
  // A name of 32768 characters or more is left out rather than cut, so the zero-filled buffer
  // always keeps a terminating NUL.
  if (name.size() < kPathCapacity) std::copy(name.begin(), name.end(), path.begin());
  std::wstring folder = Wide(options.initialFolder);
  std::wstring extension = Wide(options.defaultExtension);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = kPathCapacity;
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // OFN_NOCHANGEDIR keeps the dialog from changing the process's current directory.
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
  if (options.overwritePrompt) ofn.Flags |= OFN_OVERWRITEPROMPT;
  if (options.hideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
  // Existence checks apply only to opening; the save dialog accepts new names.
  if (options.open && options.fileMustExist) ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  BOOL chosen = options.open ? GetOpenFileNameW(&ofn) : GetSaveFileNameW(&ofn);
  if (!chosen) return std::nullopt;
  return FromWide(path.data());
}

std::optional<std::u16string> Win32CommonDialogs::BrowseForFolder(std::u16string_view title) {
  std::wstring text = Wide(title);
  wchar_t display[MAX_PATH] = {};
  BROWSEINFOW bi{};
  bi.hwndOwner = GetActiveWindow();
  bi.pszDisplayName = display;
  bi.lpszTitle = text.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  LPITEMIDLIST item = SHBrowseForFolderW(&bi);
  if (!item) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  // Items with no file-system path, such as virtual folders, fail here and give nothing; the ID
  // list is freed either way.
  BOOL hasPath = SHGetPathFromIDListW(item, path);
  CoTaskMemFree(item);
  if (!hasPath) return std::nullopt;
  return FromWide(path);
}

std::uint16_t Win32CommonDialogs::TrackPopupMenu(const resources::MenuResource& menu, std::size_t popup,
                                                 std::int32_t x, std::int32_t y) {
  // A pop-up index outside the table reads as 0, the same as dismissing the menu.
  if (popup >= menu.popups.size()) return 0;
  HMENU handle = CreatePopupMenu();
  if (!handle) return 0;
  for (const auto& item : menu.popups[popup].items) {
    std::wstring text = Wide(resources::Text(item, UserUiLanguage()));
    AppendMenuW(handle, MF_STRING, item.command, text.c_str());
  }
  // TPM_RETURNCMD returns the chosen item's command id instead of posting WM_COMMAND, and 0 when
  // the menu is dismissed.
  BOOL command = ::TrackPopupMenu(handle, TPM_LEFTALIGN | TPM_RETURNCMD, x, y, 0, GetActiveWindow(), nullptr);
  DestroyMenu(handle);
  return static_cast<std::uint16_t>(command);
}

}  // namespace vellicor::platform::win32
