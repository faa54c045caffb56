// The system's common dialogs and pop-up menus: open and save file dialogs, the folder browser,
// a menu resource's sub-menu tracked at a point. All are modal and owned by the active window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "resources/Menus.h"

namespace vellicor::platform {

struct FileDialogOptions {
  bool open = true;  // the open dialog; false: the save dialog
  // Filter pairs separated by "|", ending with "||": "Text (*.txt)|*.txt|All Files (*.*)|*.*||".
  std::u16string filter;
  std::u16string defaultExtension;  // without the dot, appended when the user types none
  std::u16string initialFolder;     // empty: the system's choice
  std::u16string fileName;          // proposed name
  bool overwritePrompt = false;     // ask before replacing an existing file (save)
  bool hideReadOnly = false;        // no "Open as read-only" check box
  bool fileMustExist = true;        // open: refuse a name of no existing file
};

class CommonDialogs {
 public:
  virtual ~CommonDialogs() = default;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::u16string> FileDialog(const FileDialogOptions& options) = 0;
  // The shell's folder browser with a title, limited to file-system folders and not below the
  // domain level. The chosen folder's file-system path, or nothing (cancelled, or a folder
  // without a path).
  virtual std::optional<std::u16string> BrowseForFolder(std::u16string_view title) = 0;
  // Shows sub-menu `popup` of the menu at a screen point (pixels), left-aligned at x, and
  // returns the command chosen, or 0 when the menu was dismissed.
  virtual std::uint16_t TrackPopupMenu(const resources::MenuResource& menu, std::size_t popup, std::int32_t x,
                                       std::int32_t y) = 0;
};

}  // namespace vellicor::platform
