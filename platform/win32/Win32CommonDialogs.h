// The system's common dialogs over GetOpenFileNameW/GetSaveFileNameW and SHBrowseForFolderW,
// and pop-up menus built from the menu table and shown with TrackPopupMenu. All are owned by
// the active window.
#pragma once

#include "platform/CommonDialogs.h"

namespace vellicor::platform::win32 {

class Win32CommonDialogs final : public CommonDialogs {
 public:
  std::optional<std::u16string> FileDialog(const FileDialogOptions& options) override;
  std::optional<std::u16string> BrowseForFolder(std::u16string_view title) override;
  std::uint16_t TrackPopupMenu(const resources::MenuResource& menu, std::size_t popup, std::int32_t x,
                               std::int32_t y) override;
};

}  // namespace vellicor::platform::win32
