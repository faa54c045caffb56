#include "spreadsheet/numfmt/TextRender.h"

#include "spreadsheet/numfmt/Placeholders.h"

namespace vellicor::numfmt::detail {

std::u16string RenderTextSection(const Section& section, std::u16string_view text) {
  std::u16string out;
  for (const auto& t : section.body) {
    // General in a text section shows the text as it is.
    if (t.kind == TokenKind::At || t.kind == TokenKind::General) out += text;
    else AppendLiteral(t, out);
  }
  return out;
}

}  // namespace vellicor::numfmt::detail
