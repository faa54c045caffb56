// The cell loop: one range becomes MSG_TABLE_SIZE and one CellRecord per cell, row by row.
#pragma once

#include <cstdint>
#include <string>

#include "addin/host/Dispatch.h"

namespace vellicor {

class ImportContext;
class CProgressDialog;
class CSignalDialog;

// What the import driver hands to the cell loop for one range, and gets back.
struct RangeImport {
  ImportContext* addin = nullptr;
  CSignalDialog* signal = nullptr;  // may be null: nothing is sent then
  CProgressDialog* progress = nullptr;
  DispatchPtr range, workbook, worksheet;
  std::u16string rangeText;  // address, area, defined name, or empty
  std::u16string sheetName;
  // The driver's counters, written here so that its error report names the cell being read.
  std::int32_t* row = nullptr;
  std::int32_t* column = nullptr;
  // Out: the range's geometry in points.
  double left = 0, top = 0, width = 0, height = 0;
};

void ReadRangeCells(RangeImport& job);

}  // namespace vellicor
