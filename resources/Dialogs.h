// The dialog templates of the add-in, declared once; both platform backends build their windows
// from this table (the Windows resource script is generated from it).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vellicor::resources {

struct DialogTemplate {
  std::u16string_view name;     // template name, for example "IDD_1BB651A6_..."
  std::u16string_view caption;
  std::int16_t width, height;   // dialog units
  std::u16string_view fontName;
  std::int16_t fontPoints;
  std::uint32_t style;          // window style bits
};

std::span<const DialogTemplate> Dialogs();
const DialogTemplate* FindDialog(std::u16string_view name);

}  // namespace vellicor::resources
