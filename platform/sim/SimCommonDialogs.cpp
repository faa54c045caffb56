/*
 * Records each dialog or menu request before asking the matching responder, so tests can check
 * what was asked even when nothing answers.
 */
#include "platform/sim/SimCommonDialogs.h"

namespace vellicor::platform::sim {

std::optional<std::u16string> SimCommonDialogs::FileDialog(const FileDialogOptions& options) {
  fileDialogs.push_back(options);
  return fileResponder ? fileResponder(options) : std::nullopt;
}

std::optional<std::u16string> SimCommonDialogs::BrowseForFolder(std::u16string_view title) {
  folderBrowsers.emplace_back(title);
  return folderResponder ? folderResponder(title) : std::nullopt;
}

std::uint16_t SimCommonDialogs::TrackPopupMenu(const resources::MenuResource& menu, std::size_t popup, std::int32_t x,
                                               std::int32_t y) {
  MenuCall call{menu.number, popup, x, y};
  menus.push_back(call);
  // A popup index out of range is still recorded but yields 0, the no-choice result, without
  // asking the responder.
  if (!menuResponder || popup >= menu.popups.size()) return 0;
  std::uint16_t command = menuResponder(call);
  // Only a command of the sub-menu can come back, as from the real menu.
  for (const auto& item : menu.popups[popup].items)
    if (item.command == command) return command;
  return 0;
}

}  // namespace vellicor::platform::sim
