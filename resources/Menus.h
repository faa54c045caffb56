// The menu resources of the add-in, declared once for both backends and both languages.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "resources/Dialogs.h"

namespace vellicor::resources {

struct MenuItem {
  std::uint16_t command;
  std::u16string_view text;
  std::u16string_view japanese;
};

// A sub-menu of a menu bar resource.
struct PopupMenu {
  std::u16string_view text;
  std::u16string_view japanese;
  std::span<const MenuItem> items;
};

struct MenuResource {
  std::uint16_t number;
  std::span<const PopupMenu> popups;
};

std::u16string_view Text(const MenuItem& item, Language language);
std::u16string_view Text(const PopupMenu& popup, Language language);

std::span<const MenuResource> Menus();
const MenuResource* FindMenu(std::uint16_t number);

// The options sheet's "Template" menu: its first sub-menu loads and saves option files.
inline constexpr std::uint16_t IDR_TEMPLATE_MENU = 216;
inline constexpr std::uint16_t ID_LOAD_FROM_FILE = 32768;
inline constexpr std::uint16_t ID_SAVE_TO_FILE = 32769;

}  // namespace vellicor::resources
