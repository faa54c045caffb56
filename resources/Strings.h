// The string table of the add-in, declared once for both backends and both languages.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "resources/Dialogs.h"

namespace vellicor::resources {

struct StringResource {
  std::uint16_t id;
  std::u16string_view text;
  std::u16string_view japanese;
};

std::span<const StringResource> Strings();
// The string in a language (English when the table lacks the Japanese); empty when missing.
std::u16string_view LoadString(std::uint16_t id, Language language = Language::English);

// Caption of the options sheet's extra button.
inline constexpr std::uint16_t IDS_TEMPLATE = 2005;

}  // namespace vellicor::resources
