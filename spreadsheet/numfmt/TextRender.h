// Text sections: each @ shows the text, literal text stays.
#pragma once

#include <string>
#include <string_view>

#include "spreadsheet/numfmt/Sections.h"

namespace vellicor::numfmt::detail {

std::u16string RenderTextSection(const Section& section, std::u16string_view text);

}  // namespace vellicor::numfmt::detail
