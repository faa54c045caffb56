// One worksheet of the workbook model: cells, geometry in points, merges, selection, print set-up.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "spreadsheet/model/A1.h"
#include "spreadsheet/model/CellValue.h"
#include "spreadsheet/model/Style.h"

namespace vellicor::model {

struct Cell {
  CellValue value;
  std::u16string formula;          // as the host shows it, "=A1+1"; empty when the cell has none
  std::uint32_t style = 0;         // index into Workbook::Styles()
  std::vector<TextRun> runs;       // rich text; empty when one font covers the text
  std::optional<std::u16string> shownText;  // displayed text fixed by the creator (else rendered)
};

struct Selection {
  std::vector<Rect> areas{Rect{}};
  std::int32_t activeRow = 1, activeColumn = 1;
};

class Sheet {
 public:
  explicit Sheet(std::u16string name) : name_(std::move(name)) {}

  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string n) { name_ = std::move(n); }

  // Cells. Rows and columns are 1-based.
  const Cell* Find(std::int32_t row, std::int32_t col) const;
  Cell& At(std::int32_t row, std::int32_t col);  // creates an empty cell
  std::size_t CellCount() const { return cells_.size(); }
  void ReserveCells(std::size_t count) { cells_.reserve(count); }  // before bulk loading
  template <typename F> void ForEachCell(F&& f) const {
    for (const auto& [key, cell] : cells_) f(static_cast<std::int32_t>(key >> 16), static_cast<std::int32_t>(key & 0xFFFF), cell);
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
  double Offset(const std::map<std::int32_t, Line>& lines, std::vector<std::pair<std::int32_t, double>>& cache,
                bool& dirty, double defaultSize, std::int32_t index) const;

  std::u16string name_;
  std::unordered_map<std::uint64_t, Cell> cells_;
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
