// xl/styles.xml: number formats, fonts, fills, borders and the cell formats (cellXfs) that cells
// refer to by their s attribute, turned into the model's cell styles with the host's codes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "spreadsheet/model/ConditionalFormat.h"
#include "spreadsheet/model/Style.h"
#include "spreadsheet/xlsx/Colors.h"

namespace vellicor::xlsx {

class XmlReader;

struct StyleSheet {
  ColorContext colors;
  model::Font defaultFont;                // the first font: the Normal style's
  std::vector<model::CellStyle> formats;  // cellXfs, by index; never empty
  std::vector<model::DifferentialFormat> dxfs;  // by dxfId: what conditional formats change
};

// The styles of a package without styles.xml: Calibri 11 and the General format.
StyleSheet DefaultStyleSheet(const ThemeColors& theme);
// Throws FormatError when the part has more than `maxFormats` cell formats (or fonts, fills,
// borders, number formats, differential formats).
StyleSheet ParseStyles(std::string_view xml, const ThemeColors& theme, std::size_t maxFormats);

// A <font> or <rPr> element as written; attributes the element leaves out are noted so that a
// run can take them from the workbook's default font.
struct FileFont {
  model::Font font;
  FileColor color;
  bool hasName = false, hasSize = false;
};
// Reads the children of the <font> or <rPr> element whose Start the reader stands on.
FileFont ReadFont(XmlReader& r);
// The model font of a <font> or <rPr>; name and size it lacks come from `base`.
model::Font ResolveFont(const FileFont& file, const ColorContext& colors, const model::Font& base);

// Host codes of the file's enumerations (unknown names give the host's default).
std::int32_t PatternCode(std::string_view patternType);
std::int32_t HorizontalCode(std::string_view horizontal);
std::int32_t VerticalCode(std::string_view vertical);
std::int32_t UnderlineCode(std::string_view underline);
std::int32_t OrientationCode(std::int64_t textRotation);
// LineStyle and Weight of a border style name ("thin", "mediumDashDot", ...).
void BorderCodes(std::string_view style, std::int32_t& lineStyle, std::int32_t& weight);

}  // namespace vellicor::xlsx
