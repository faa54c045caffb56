/*
 * Converts font and width settings into Excel's pixel and point sizes. A table of values Excel
 * gives for common default fonts is tried first. Otherwise the platform text measurer is asked,
 * and when it has no answer, a per-font estimate from kMetrics, or kUnknown, is used.
 */
#include "spreadsheet/xlsx/Geometry.h"

#include <algorithm>
#include <cmath>

#include "spreadsheet/textmetrics/TextMetrics.h"
#include "base/text/Utf16.h"

namespace vellicor::xlsx {

namespace {


// Measured by Excel at 96 dpi (the default column of 8.43 characters is 64 pixels with MDW 7,
// 8.38 characters is 72 pixels with MDW 8 for the Japanese defaults).
struct Measured {
  std::u16string_view name;
  double size;
  int mdw;
  double rowHeight;  // points; 0 when unknown
};
constexpr Measured kMeasured[] = {
    {u"Calibri", 11, 7, 15},
    {u"Arial", 10, 7, 12.75},
    {u"Aptos Narrow", 11, 7, 0},
    {u"MS PGothic", 11, 8, 13.5},
    {u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", 11, 8, 13.5},  // MS PGothic, Japanese name
    {u"Yu Gothic", 11, 8, 18.75},
    {u"\u6E38\u30B4\u30B7\u30C3\u30AF", 11, 8, 18.75},  // Yu Gothic, Japanese name
};

// Advance width of the digits in ems, and line height in ems, for the estimate.
struct Metrics {
  std::u16string_view name;
  double digit;
  double line;
};
constexpr Metrics kMetrics[] = {
    {u"Calibri", 0.507, 1.22},         {u"Calibri Light", 0.507, 1.22},  {u"Arial", 0.556, 1.15},
    {u"Helvetica", 0.556, 1.15},       {u"Liberation Sans", 0.556, 1.15}, {u"Arial Narrow", 0.456, 1.15},
    {u"Times New Roman", 0.5, 1.15},   {u"Liberation Serif", 0.5, 1.15}, {u"Cambria", 0.556, 1.17},
    {u"Courier New", 0.6, 1.13},       {u"Consolas", 0.55, 1.17},        {u"Verdana", 0.636, 1.22},
    {u"Tahoma", 0.546, 1.21},          {u"Segoe UI", 0.559, 1.33},       {u"Trebuchet MS", 0.524, 1.16},
    {u"Century Gothic", 0.552, 1.23},  {u"Georgia", 0.614, 1.14},        {u"Aptos", 0.53, 1.2},
    {u"Aptos Narrow", 0.46, 1.2},      {u"MS Gothic", 0.5, 1.0},         {u"MS PGothic", 0.5, 1.0},
    {u"Meiryo", 0.5, 1.5},             {u"Yu Gothic", 0.5, 1.3},
};
constexpr Metrics kUnknown = {u"", 0.55, 1.2};

const Metrics& MetricsOf(std::u16string_view name) {
  for (const auto& m : kMetrics)
    if (text::EqualsIgnoreCase(m.name, name)) return m;
  return kUnknown;
}

const Measured* MeasuredOf(std::u16string_view name, double size) {
  for (const auto& m : kMeasured)
    if (text::EqualsIgnoreCase(m.name, name) && m.size == size) return &m;
  return nullptr;
}

}  // namespace

int MaxDigitWidth(std::u16string_view name, double size) {
  if (const Measured* m = MeasuredOf(name, size)) return m->mdw;
  // A size that is not positive, is NaN or exceeds 409 is measured as 11.
  if (!(size > 0) || size > 409) size = 11;
  int widest = 0;
  for (char16_t digit = u'0'; digit <= u'9'; ++digit)
    if (auto w = textmetrics::DefaultMeasurer().TextWidth({name, size}, std::u16string_view(&digit, 1)))
      widest = std::max(widest, *w);
  if (widest > 0) return widest;
  double px = MetricsOf(name).digit * size * 96.0 / 72.0;
  // Estimate example: an unlisted font at 11 gives 0.55 * 11 * 96 / 72 = 8.07, rounded to 8; the
  // result is never below 1.
  return std::max(1, static_cast<int>(std::lround(px)));
}

double ColumnWidthPoints(double width, int mdw) {
  if (!(width > 0)) return 0;
  width = std::min(width, 255.0 + 1);  // Excel's widest column is 255 characters
  // Example with width 8.43 and mdw 7: trunc(128/7) = 18, (2158.08 + 18) / 256 = 8.5003, times 7 =
  // 59.5, truncated to 59 pixels, which is 44.25 points.
  double pixels = std::trunc(((256 * width + std::trunc(128.0 / mdw)) / 256) * mdw);
  return pixels * 0.75;
}

double DefaultColumnWidthPoints(double baseColWidth, int mdw) {
  // A negative, NaN or over-255 base width is taken as 8.
  if (!(baseColWidth >= 0) || baseColWidth > 255) baseColWidth = 8;
  double pixels = std::trunc(baseColWidth * mdw + 5);
  // Rounded up to a multiple of 8: base 8 with mdw 7 gives 61, raised to 64 pixels, which is 48
  // points.
  pixels = std::ceil(pixels / 8) * 8;
  return pixels * 0.75;
}

double DefaultRowHeightPoints(std::u16string_view name, double size) {
  if (const Measured* m = MeasuredOf(name, size); m && m->rowHeight > 0) return m->rowHeight;
  if (!(size > 0) || size > 409) size = 11;
  // The measurer's line height is taken as pixels, with 2 added before converting at 0.75 points
  // per pixel.
  if (auto line = textmetrics::DefaultMeasurer().LineHeight({name, size})) return (*line + 2) * 0.75;
  // Example: Verdana at 10 gives round(13.33 * 1.22) = 16, plus 2 = 18 pixels, which is 13.5
  // points.
  double px = std::round(size * 96.0 / 72.0 * MetricsOf(name).line) + 2;
  return px * 0.75;
}

}  // namespace vellicor::xlsx
