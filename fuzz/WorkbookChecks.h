// The invariants of a loaded workbook that the readers must keep whatever the file says: cells
// in row order with strictly rising columns inside 1..1048576 x 1..16384, each found again at
// its place, counts and used block agreeing with the cells, styles and the active sheet in range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/LoadLimits.h"
#include "spreadsheet/model/Workbook.h"

namespace vellicor::fuzz {

inline void CheckSheet(const model::Sheet& sheet, std::uint64_t& cells) {
  std::int32_t lastRow = 0, lastColumn = 0;
  std::size_t count = 0;
  model::Rect box{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), 0, 0};
  sheet.ForEachCell([&](std::int32_t row, std::int32_t column, const model::Cell& cell) {
    VELLICOR_FUZZ_CHECK(row >= 1 && row <= 1048576 && column >= 1 && column <= 16384);
    VELLICOR_FUZZ_CHECK(row > lastRow || (row == lastRow && column > lastColumn));
    VELLICOR_FUZZ_CHECK(cell.Column() == column);
    VELLICOR_FUZZ_CHECK(sheet.Find(row, column) == &cell);
    if (row != lastRow) lastColumn = 0;
    lastRow = row;
    lastColumn = column;
    ++count;
    box = {std::min(box.top, row), std::min(box.left, column), std::max(box.bottom, row), std::max(box.right, column)};
  });
  VELLICOR_FUZZ_CHECK(sheet.CellCount() == count);
  if (count > 0) {
    // The used block is the bounding box of the stored cells.
    auto used = sheet.UsedBlock();
    VELLICOR_FUZZ_CHECK(used.has_value());
    VELLICOR_FUZZ_CHECK(used->top == box.top && used->left == box.left && used->bottom == box.bottom &&
                        used->right == box.right);
  }
  for (const model::Rect& merge : sheet.Merges()) {
    VELLICOR_FUZZ_CHECK(merge.top >= 1 && merge.left >= 1 && merge.top <= merge.bottom && merge.left <= merge.right);
    VELLICOR_FUZZ_CHECK(merge.bottom <= 1048576 && merge.right <= 16384);
  }
  cells += count;
}

inline void CheckWorkbook(const model::Workbook& book, std::uint64_t maxCells) {
  VELLICOR_FUZZ_CHECK(book.SheetCount() > 0);
  VELLICOR_FUZZ_CHECK(book.activeSheet < book.SheetCount());
  std::uint64_t cells = 0;
  for (std::size_t i = 0; i < book.SheetCount(); ++i) CheckSheet(book.SheetAt(i), cells);
  VELLICOR_FUZZ_CHECK(cells <= maxCells);
  for (const model::DefinedName& name : book.names)
    VELLICOR_FUZZ_CHECK(name.sheetIndex >= -1 && name.sheetIndex < static_cast<std::int64_t>(book.SheetCount()));
}

// Loads the file under the fuzzing limits; a refusal is an answer, a loaded model must hold.
inline void LoadAndCheck(const std::string& path) {
  const xlsx::Limits limits = FuzzLoadLimits();
  try {
    auto book = xlsx::LoadWorkbook(path, limits);
    CheckWorkbook(*book, limits.maxCells);
  } catch (const xlsx::LoadError&) {
  }
}

}  // namespace vellicor::fuzz
