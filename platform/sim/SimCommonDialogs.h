// Headless common dialogs and pop-up menus: every request is recorded and answered by a
// responder (scripted in tests). Without a responder the user cancels.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/CommonDialogs.h"

namespace vellicor::platform::sim {

struct MenuCall {
  std::uint16_t menu = 0;
  std::size_t popup = 0;
  std::int32_t x = 0, y = 0;
};

class SimCommonDialogs final : public CommonDialogs {
 public:
  std::optional<std::u16string> FileDialog(const FileDialogOptions& options) override;
  std::optional<std::u16string> BrowseForFolder(std::u16string_view title) override;
  std::uint16_t TrackPopupMenu(const resources::MenuResource& menu, std::size_t popup, std::int32_t x,
                               std::int32_t y) override;

  std::function<std::optional<std::u16string>(const FileDialogOptions&)> fileResponder;
  std::function<std::optional<std::u16string>(std::u16string_view title)> folderResponder;
  std::function<std::uint16_t(const MenuCall&)> menuResponder;

  std::vector<FileDialogOptions> fileDialogs;
  std::vector<std::u16string> folderBrowsers;  // their titles
  std::vector<MenuCall> menus;
};

}  // namespace vellicor::platform::sim
