// Column widths and row heights: from the file's character-based widths to points.
//
// A column width in the file counts characters of the maximum digit width (MDW) of the
// workbook's default font (the first font of styles.xml), padding included; Excel turns it
// into whole pixels at 96 dpi. 1 pixel = 0.75 point.
#pragma once

#include <string_view>

namespace vellicor::xlsx {

// The maximum digit width in pixels at 96 dpi of a font: Excel's values for common fonts, else
// the font's own metrics where text can be measured, else an estimate from a typical digit
// advance. Example: Calibri 11 -> 7, Arial 10 -> 7.
int MaxDigitWidth(std::u16string_view fontName, double sizePoints);

// A <col width> (characters, padding included) in points:
// pixels = Truncate(((256 * width + Truncate(128 / MDW)) / 256) * MDW).
double ColumnWidthPoints(double width, int mdw);

// The default column width when <sheetFormatPr> gives no defaultColWidth: baseColWidth
// characters plus 5 pixels of padding, rounded up to a multiple of 8 pixels (8 -> 64 px = 48 pt
// for an MDW of 7).
double DefaultColumnWidthPoints(double baseColWidth, int mdw);

// The row height of a font when the sheet states none (Calibri 11 -> 15 pt, Arial 10 -> 12.75 pt):
// known values, else the measured line height plus 2 pixels, else an estimate.
double DefaultRowHeightPoints(std::u16string_view fontName, double sizePoints);

}  // namespace vellicor::xlsx
