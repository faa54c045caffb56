/*
 * Holds the menu table as constant data: one menu resource whose single popup carries the load and
 * save commands. Lookups go by resource number, and each text is picked by language.
 */
#include "resources/Menus.h"

namespace vellicor::resources {

namespace {

constexpr MenuItem kTemplateItems[] = {
    {ID_LOAD_FROM_FILE, u"Load from file", u"ファイルから読み込む"},
    {ID_SAVE_TO_FILE, u"Save to file", u"ファイルに保存"},
};
constexpr PopupMenu kTemplatePopups[] = {{u"Template", u"テンプレート", kTemplateItems}};

constexpr MenuResource kMenus[] = {{IDR_TEMPLATE_MENU, kTemplatePopups}};

}  // namespace

std::u16string_view Text(const MenuItem& item, Language language) {
  // Japanese only when it is asked for and the item has a Japanese text; any other case gives
  // English.
  return language == Language::Japanese && !item.japanese.empty() ? item.japanese : item.text;
}

std::u16string_view Text(const PopupMenu& popup, Language language) {
  return language == Language::Japanese && !popup.japanese.empty() ? popup.japanese : popup.text;
}

std::span<const MenuResource> Menus() { return kMenus; }

// Linear search; nullptr when no menu has that number.
const MenuResource* FindMenu(std::uint16_t number) {
  for (const auto& m : kMenus)
    if (m.number == number) return &m;
  return nullptr;
}

}  // namespace vellicor::resources
