// xl/sharedStrings.xml and inline strings: plain and rich text (<r> runs with their fonts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/model/Style.h"

namespace vellicor::xlsx {

class XmlReader;
struct StyleSheet;

struct RichRun {
  std::uint32_t start = 0, length = 0;  // UTF-16 units of the text
  bool hasFont = false;                 // false: the run shows in the cell's own font
  model::Font font;
};

struct RichText {
  std::u16string text;
  std::vector<RichRun> runs;  // empty for plain text
};

// Reads an <si> or <is> element whose Start the reader stands on. Phonetic runs (<rPh>) are
// not part of the text. Throws FormatError when the text is longer than `maxLength` units.
void ReadRichText(XmlReader& r, const StyleSheet& styles, std::size_t maxLength, RichText& out);

// Throws FormatError for more than `maxCount` strings (more than the cells that could show them).
std::vector<RichText> ParseSharedStrings(std::string_view xml, const StyleSheet& styles, std::size_t maxLength,
                                         std::uint64_t maxCount);

// The model runs of a rich text shown in a cell whose font is `cellFont`; empty when one font
// equal to the cell's covers the whole text.
std::vector<model::TextRun> CellRuns(const RichText& text, const model::Font& cellFont);

}  // namespace vellicor::xlsx
