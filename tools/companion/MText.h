// Reads the MText strings that the add-in writes for shapes with several paragraphs back into
// paragraphs of styled runs, for drawing. Only the codes the add-in writes are understood:
// \P (paragraph break), \p...; (paragraph indents), {\fName|bN|iN|...;text} (font groups), \L and
// \l (underline on and off) and the escapes \\ \{ \}. Any other code is skipped up to its ';'.
// The parser never fails: text cut in the middle of a group (the record holds 2047 characters)
// simply ends there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellicor::companion {

struct MTextRun {
  std::u16string text;
  std::u16string font;  // empty: the shape's own font
  bool bold = false, italic = false, underline = false;
};

struct MTextParagraph {
  // Indents in MText units (multiples of the character width the CAD side uses): the left
  // indent of the paragraph and the offset of its first line from it (negative for a hanging
  // bullet).
  double leftIndent = 0, firstIndent = 0;
  // Runs before the first tab (a bullet or number), drawn at the first-line indent; the rest
  // start at the left indent. Without a tab, `label` is empty.
  std::vector<MTextRun> label;
  std::vector<MTextRun> body;
};

// True when `text` looks like MText the add-in wrote rather than plain text with line feeds.
bool LooksLikeMText(std::u16string_view text);

std::vector<MTextParagraph> ParseMText(std::u16string_view text);

}  // namespace vellicor::companion
