// xl/worksheets/sheetN.xml: cells (values, formulas, formats, rich text), geometry, merges,
// conditional formats, the selection and print options, read in one pass into a model sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "spreadsheet/model/Workbook.h"
#include "spreadsheet/xlsx/SharedStrings.h"
#include "spreadsheet/xlsx/Styles.h"

namespace vellicor::xlsx {

struct Limits;
struct SheetDrawingRefs;

// What the sheets of a workbook have used so far of the limits that span the workbook.
struct Budget {
  std::uint64_t cells = 0;        // cells and row records
  std::uint64_t textUnits = 0;    // UTF-16 units of cell texts, formulas and runs
  std::uint64_t mergedCells = 0;  // cells covered by merged areas
  std::uint64_t conditionalFormats = 0;  // conditional format rules
  std::uint64_t conditionalAreas = 0;    // areas those rules apply to
};

struct SheetContext {
  const StyleSheet& styles;
  const std::vector<std::uint32_t>& styleIds;  // cellXfs index -> the workbook model's style index
  const model::Workbook& workbook;             // for the fonts of styles (rich-text runs)
  const std::vector<RichText>& sharedStrings;
  const Limits& limits;
  Budget& budget;
  bool date1904 = false;
  int maxDigitWidth = 7;     // pixels, of the workbook's default font
  double defaultRowHeight = 15;  // points, when the sheet states none
  SheetDrawingRefs* drawingRefs = nullptr;  // receives the sheet's drawing references, when set
};

// Throws FormatError or XmlError.
void ParseWorksheet(std::string_view xml, model::Sheet& sheet, const SheetContext& context);

// Days since the epoch of the workbook's date system for an ISO 8601 date-time (t="d" cells):
// "2020-01-02T03:04:05" -> 43832.127835648...; nothing when the text is no such date.
std::optional<double> IsoDateSerial(std::string_view text, bool date1904);

}  // namespace vellicor::xlsx
