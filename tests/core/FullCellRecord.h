// A cell record with every field set to a value no other field has (reserved bytes stay zero),
// so that a field written at the wrong place or decoded from the wrong place shows.
#pragma once

#include <cstdint>
#include <limits>

#include "base/text/Utf16.h"
#include "import/CellRecord.h"

namespace vellicor::testing {

inline CellRecord FullCellRecord() {
  CellRecord r;
  r.Reset();
  r.left = 0.1;
  r.top = -0.0;
  r.width = 48;
  r.height = 15.75;
  r.mergeWidth = 1e21;
  r.mergeHeight = 5e-324;
  r.fontSize = std::numeric_limits<double>::quiet_NaN();
  r.orientation = -4171;
  r.indentLevel = 3;
  r.horzAlign = -4152;
  r.vertAlign = -4108;
  r.fillColor = 0x00EEDDCC;
  r.fillColorIndex = -4105;
  r.fillPattern = 17;
  r.patternColor = 0x00123456;
  r.underline = -4119;
  r.fontColor = 0x00ABCDEF;
  r.wrapText = 1;
  r.bold = 2;
  r.italic = 3;
  r.strikethrough = 4;
  r.superscript = 5;
  r.subscript = 6;
  r.edgeLeft = {1, 2, 0x0000FF, 1, {}};
  r.edgeTop = {-4115, 4, 0x00FF00, 7, {}};
  r.edgeRight = {4, -4138, 0xFF0000, 8, {}};
  r.edgeBottom = {-4119, 1, std::numeric_limits<std::int32_t>::min(), 9, {}};
  r.diagDown = {13, 2, 0x00FFFF};
  r.diagUp = {-4142, -4105, std::numeric_limits<std::int32_t>::max()};
  text::CopyToField(r.address, std::size(r.address), u"$C$7");
  text::CopyToField(r.mergeAddress, std::size(r.mergeAddress), u"$C$7:$E$8");
  text::CopyToField(r.text, std::size(r.text), u"Total");
  text::CopyToField(r.formula, std::size(r.formula), u"=A1");
  text::CopyToField(r.fontRuns, std::size(r.fontRuns), u"a:b");
  text::CopyToField(r.fontName, std::size(r.fontName), u"Calibri");
  text::CopyToField(r.rangeText, std::size(r.rangeText), u"Data");
  text::CopyToField(r.sheetName, std::size(r.sheetName), u"Donn\u00e9es");
  text::CopyToField(r.numberFormat, std::size(r.numberFormat), u"0.0");
  return r;
}

}  // namespace vellicor::testing
