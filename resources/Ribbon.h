// The ribbon definition the add-in returns to the host: one tab, one group, four buttons with
// the host's built-in images. Fixed text, the same for every language.
#pragma once

#include <string_view>

namespace vellicor::resources {

// Elements one per line, lines separated by a single line feed, no XML declaration and no line
// feed after the last line.
std::u16string_view RibbonXml();

}  // namespace vellicor::resources
