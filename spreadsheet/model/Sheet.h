// One worksheet of the workbook model: cells, geometry in points, merges, selection, print set-up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "spreadsheet/model/A1.h"
#include "spreadsheet/model/CellValue.h"
#include "spreadsheet/model/ConditionalFormat.h"
#include "spreadsheet/model/Drawing.h"
#include "spreadsheet/model/Style.h"

namespace vellicor::model {

// One cell. What most cells lack (a formula, rich-text runs, a fixed displayed text) lives in a
// separate block, so that a plain cell stays small.
class Cell {
 public:
  CellValue value;
  std::uint32_t style = 0;  // index into Workbook::Style()

  Cell() = default;
  Cell(CellValue v, std::uint32_t s = 0) : value(std::move(v)), style(s) {}
  Cell(const Cell& other)
      : value(other.value), style(other.style), column_(other.column_),
        extra_(other.extra_ ? std::make_unique<Extra>(*other.extra_) : nullptr) {}
  // Assigning a cell keeps the place it is stored at; the sheet itself moves stored cells only
  // by move construction, which carries the place along.
  Cell& operator=(const Cell& other) {
    if (this != &other) {
      value = other.value;
      style = other.style;
      extra_ = other.extra_ ? std::make_unique<Extra>(*other.extra_) : nullptr;
    }
    return *this;
  }
  Cell& operator=(Cell&& other) noexcept {
    value = std::move(other.value);
    style = other.style;
    extra_ = std::move(other.extra_);
    return *this;
  }
  Cell(Cell&&) noexcept = default;

  std::int32_t Column() const { return column_; }  // 1-based, once the sheet holds the cell

  // As the host shows it, "=A1+1"; empty when the cell has none.
  const std::u16string& Formula() const { return extra_ ? extra_->formula : Empty().formula; }
  void SetFormula(std::u16string formula);
  // Rich text; empty when one font covers the text.
  const std::vector<TextRun>& Runs() const { return extra_ ? extra_->runs : Empty().runs; }
  void SetRuns(std::vector<TextRun> runs);
  // The displayed text fixed by whoever made the cell; null when it is rendered from the value.
  const std::u16string* ShownText() const { return extra_ && extra_->shownText ? &*extra_->shownText : nullptr; }
  void SetShownText(std::u16string text);

 private:
  struct Extra {
    std::u16string formula;
    std::vector<TextRun> runs;
    std::optional<std::u16string> shownText;
  };
  friend class Sheet;
  static const Extra& Empty();
  Extra& MutableExtra();
  std::int32_t column_ = 0;  // where the sheet keeps the cell; fills what would be padding
  std::unique_ptr<Extra> extra_;
};

struct Selection {
  std::vector<Rect> areas{Rect{}};
  std::int32_t activeRow = 1, activeColumn = 1;
};

// What a sheet of the workbook is. A chart sheet holds one chart and no cells: it counts in
// the workbook's sheet indexes but is no worksheet.
enum class SheetKind { Worksheet, Chart };

class Sheet {
 public:
  explicit Sheet(std::u16string name, SheetKind kind = SheetKind::Worksheet) : name_(std::move(name)), kind_(kind) {}
  Sheet(const Sheet&) = delete;  // it keeps pointers into its own cells
  Sheet& operator=(const Sheet&) = delete;

  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string n) { name_ = std::move(n); }
  SheetKind Kind() const { return kind_; }
  bool IsWorksheet() const { return kind_ == SheetKind::Worksheet; }

  // Cells. Rows and columns are 1-based.
  const Cell* Find(std::int32_t row, std::int32_t col) const;
  // The cell, created empty when absent. The reference stays valid until another cell of the
  // row is created.
  Cell& At(std::int32_t row, std::int32_t col);
  // A new cell for a loader that meets cells in any order: a later cell at the same place
  // replaces the earlier one. Cells come in order at no search; those out of order are sorted
  // once, when the sheet is next read. The reference stays valid until the sheet is next
  // changed or read.
  Cell& Append(std::int32_t row, std::int32_t col);
  // After loading: sorts what Append left out of order and gives every row back its spare
  // capacity, so that the sheet holds no more than its cells.
  void FinishLoading();
  std::size_t CellCount() const {
    Settle();
    return cellCount_;
  }
  void ReserveCells(std::size_t) {}  // cells are kept by row; nothing to reserve ahead
  template <typename F> void ForEachCell(F&& f) const {
    Settle();
    for (const auto& [row, cells] : rows_cells_)
      for (const auto& cell : cells) f(row, cell.column_, cell);
  }
  // Calls f(row, col, cell) for the stored cells inside `block`, row by row; the cost follows
  // the stored cells, not the size of the block.
  template <typename F> void ForEachCellIn(const Rect& block, F&& f) const {
    Settle();
    for (auto r = rows_cells_.lower_bound(block.top); r != rows_cells_.end() && r->first <= block.bottom; ++r) {
      const RowCells& cells = r->second;
      auto it = std::lower_bound(cells.begin(), cells.end(), block.left,
                                 [](const Cell& e, std::int32_t c) { return e.column_ < c; });
      for (; it != cells.end() && it->column_ <= block.right; ++it) f(r->first, it->column_, *it);
    }
  }
  // The block from A1-most to the last cell that holds a value or a format; nothing when empty.
  std::optional<Rect> UsedBlock() const;

  // Geometry, points. A hidden row or column has zero size.
  void SetDefaultColumnWidth(double points);
  void SetDefaultRowHeight(double points);
  double DefaultColumnWidth() const { return defaultColumnWidth_; }
  double DefaultRowHeight() const { return defaultRowHeight_; }
  void SetColumnWidth(std::int32_t col, double points);
  void SetRowHeight(std::int32_t row, double points);
  void SetColumnHidden(std::int32_t col, bool hidden);
  void SetRowHidden(std::int32_t row, bool hidden);
  bool ColumnHidden(std::int32_t col) const;
  bool RowHidden(std::int32_t row) const;
  double ColumnWidth(std::int32_t col) const;  // 0 when hidden
  double RowHeight(std::int32_t row) const;    // 0 when hidden
  double ColumnLeft(std::int32_t col) const;   // distance of the column's left edge from column A
  double RowTop(std::int32_t row) const;
  std::uint32_t ColumnStyle(std::int32_t col) const;
  std::uint32_t RowStyle(std::int32_t row) const;
  void SetColumnStyle(std::int32_t col, std::uint32_t style);
  void SetRowStyle(std::int32_t row, std::uint32_t style);

  // Merged areas.
  void AddMerge(const Rect& r);
  const std::vector<Rect>& Merges() const { return merges_; }
  // The merged area holding the cell, or the cell itself.
  Rect MergeAreaOf(std::int32_t row, std::int32_t col) const;

  Selection& GetSelection() { return selection_; }
  const Selection& GetSelection() const { return selection_; }

  // Conditional formats in priority order: the first is FormatConditions.Item(1).
  std::vector<ConditionalFormat> conditionalFormats;

  // Drawing objects in z-order (back first): Shapes.Item(1) is the first.
  std::vector<DrawingObject> drawings;

  std::u16string printArea;  // "$A$1:$D$10" (areas separated by commas), empty when none
  bool printGridlines = false;
  bool hidden = false;

 private:
  struct Line {
    std::optional<double> size;  // custom width or height, points
    bool hidden = false;
    std::uint32_t style = 0;
  };
  static std::uint64_t Key(std::int32_t row, std::int32_t col) {
    return (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint32_t>(col);
  }
  // The cells of one row, sorted by column (but for rows listed in unsettled_).
  using RowCells = std::vector<Cell>;
  RowCells& RowFor(std::int32_t row);
  void Settle() const {
    if (!unsettled_.empty()) SettleRows();
  }
  void SettleRows() const;
  double Offset(const std::map<std::int32_t, Line>& lines, std::vector<std::pair<std::int32_t, double>>& cache,
                bool& dirty, double defaultSize, std::int32_t index) const;

  std::u16string name_;
  SheetKind kind_;
  // row -> its cells. Reading may sort a row that Append left out of order: mutable.
  mutable std::map<std::int32_t, RowCells> rows_cells_;
  mutable std::vector<std::int32_t> unsettled_;  // rows Append left out of order (may repeat)
  mutable std::size_t cellCount_ = 0;            // counts Append's replaced cells until settled
  std::int32_t lastRow_ = 0;  // the row of the last cell created, and its cells
  RowCells* lastCells_ = nullptr;
  mutable std::int32_t foundRow_ = 0;  // the row last found by Find
  mutable const RowCells* foundCells_ = nullptr;
  mutable std::int32_t foundColumn_ = 0;  // and the cell last found in it (0: none remembered)
  mutable const Cell* foundCell_ = nullptr;
  double defaultColumnWidth_ = 48;  // 8.43 characters of an 11-point Calibri
  double defaultRowHeight_ = 15;
  std::map<std::int32_t, Line> columns_, rows_;
  // Prefix sums of (size - default) over customised lines, rebuilt when the lines change.
  mutable std::vector<std::pair<std::int32_t, double>> columnOffsets_, rowOffsets_;
  mutable bool columnsDirty_ = true, rowsDirty_ = true;
  std::vector<Rect> merges_;
  std::unordered_map<std::uint64_t, std::uint32_t> mergeIndex_;  // cell -> merge, for small merges
  std::vector<std::uint32_t> largeMerges_;                         // merges too big to index by cell
  Selection selection_;
};

}  // namespace vellicor::model
