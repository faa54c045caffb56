#include "spreadsheet/model/Sheet.h"

#include <algorithm>

namespace vellicor::model {

namespace {
constexpr std::int64_t kIndexedMergeLimit = 65536;  // cells; larger merges are scanned
}

const Cell::Extra& Cell::Empty() {
  static const Extra kEmpty;
  return kEmpty;
}

Cell::Extra& Cell::MutableExtra() {
  if (!extra_) extra_ = std::make_unique<Extra>();
  return *extra_;
}

void Cell::SetFormula(std::u16string formula) {
  if (formula.empty() && !extra_) return;
  MutableExtra().formula = std::move(formula);
}

void Cell::SetRuns(std::vector<TextRun> runs) {
  if (runs.empty() && !extra_) return;
  MutableExtra().runs = std::move(runs);
}

void Cell::SetShownText(std::u16string text) { MutableExtra().shownText = std::move(text); }

namespace {
template <typename Row>
auto FindInRow(Row& cells, std::int32_t col) {
  return std::lower_bound(cells.begin(), cells.end(), col, [](const Cell& e, std::int32_t c) { return e.Column() < c; });
}
}  // namespace

const Cell* Sheet::Find(std::int32_t row, std::int32_t col) const {
  Settle();
  // Readers ask for many properties of one cell in a row: remember the row last found (rows are
  // map nodes, so the pointer stays valid while other rows are added).
  if (row == foundRow_ && foundCells_ && col == foundColumn_) return foundCell_;
  if (row != foundRow_ || !foundCells_) {
    auto r = rows_cells_.find(row);
    if (r == rows_cells_.end()) return nullptr;
    foundRow_ = row;
    foundCells_ = &r->second;
  }
  auto it = FindInRow(*foundCells_, col);
  foundColumn_ = col;
  foundCell_ = it != foundCells_->end() && it->column_ == col ? &*it : nullptr;
  return foundCell_;
}

Sheet::RowCells& Sheet::RowFor(std::int32_t row) {
  if (row == lastRow_ && lastCells_) return *lastCells_;
  auto hint = rows_cells_.lower_bound(row);
  if (hint == rows_cells_.end() || hint->first != row) {
    // Rows usually come in order: a new last row means the one before it is finished, so it
    // gives back its spare capacity (once per row: later cells of it grow it by doubling).
    if (hint == rows_cells_.end() && !rows_cells_.empty()) {
      RowCells& previous = std::prev(hint)->second;
      if (previous.capacity() != previous.size()) previous.shrink_to_fit();
    }
    hint = rows_cells_.emplace_hint(hint, row, RowCells{});
  }
  lastRow_ = row;
  lastCells_ = &hint->second;
  return hint->second;
}

Cell& Sheet::Append(std::int32_t row, std::int32_t col) {
  foundColumn_ = 0;  // a new cell may move the cells of its row
  RowCells& cells = RowFor(row);
  if (!cells.empty() && cells.back().column_ >= col && (unsettled_.empty() || unsettled_.back() != row))
    unsettled_.push_back(row);
  ++cellCount_;
  Cell& cell = cells.emplace_back();
  cell.column_ = col;
  return cell;
}

Cell& Sheet::At(std::int32_t row, std::int32_t col) {
  Settle();
  foundColumn_ = 0;  // a new cell may move the cells of its row
  RowCells& cells = RowFor(row);
  // Loading appends in column order: the common case costs no search.
  if (cells.empty() || cells.back().column_ < col) {
    ++cellCount_;
    Cell& cell = cells.emplace_back();
    cell.column_ = col;
    return cell;
  }
  auto it = FindInRow(cells, col);
  if (it != cells.end() && it->column_ == col) return *it;
  // vector::insert would shift the cells by assignment, which keeps each place: rebuild the row
  // by move construction instead.
  auto at = static_cast<std::size_t>(it - cells.begin());
  RowCells rebuilt;
  rebuilt.reserve(cells.size() + 1);
  for (std::size_t i = 0; i < at; ++i) rebuilt.emplace_back(std::move(cells[i]));
  rebuilt.emplace_back().column_ = col;
  for (std::size_t i = at; i < cells.size(); ++i) rebuilt.emplace_back(std::move(cells[i]));
  cells.swap(rebuilt);
  ++cellCount_;
  return cells[at];
}

void Sheet::SettleRows() const {
  std::sort(unsettled_.begin(), unsettled_.end());
  unsettled_.erase(std::unique(unsettled_.begin(), unsettled_.end()), unsettled_.end());
  std::vector<std::uint32_t> order;
  for (std::int32_t row : unsettled_) {
    auto r = rows_cells_.find(row);
    if (r == rows_cells_.end()) continue;
    RowCells& cells = r->second;
    order.resize(cells.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    // Stable: of two cells at one place, the one appended later comes last and stays.
    std::stable_sort(order.begin(), order.end(),
                     [&cells](std::uint32_t a, std::uint32_t b) { return cells[a].column_ < cells[b].column_; });
    RowCells sorted;
    sorted.reserve(cells.size());
    for (std::uint32_t i : order) {
      if (!sorted.empty() && sorted.back().column_ == cells[i].column_) sorted.pop_back();
      sorted.emplace_back(std::move(cells[i]));
    }
    cellCount_ -= cells.size() - sorted.size();
    if (sorted.size() != cells.size()) sorted.shrink_to_fit();
    cells.swap(sorted);
  }
  unsettled_.clear();
  unsettled_.shrink_to_fit();
  foundColumn_ = 0;
}

void Sheet::FinishLoading() {
  Settle();
  for (auto& [row, cells] : rows_cells_)
    if (cells.capacity() != cells.size()) cells.shrink_to_fit();
}

std::optional<Rect> Sheet::UsedBlock() const {
  Settle();
  if (cellCount_ == 0) return std::nullopt;
  Rect r{kMaxRows, kMaxColumns, 1, 1};
  for (const auto& [row, cells] : rows_cells_) {
    if (cells.empty()) continue;
    r.top = std::min(r.top, row);
    r.bottom = std::max(r.bottom, row);
    r.left = std::min(r.left, cells.front().column_);
    r.right = std::max(r.right, cells.back().column_);
  }
  return r;
}

void Sheet::SetDefaultColumnWidth(double p) { defaultColumnWidth_ = p; columnsDirty_ = true; }
void Sheet::SetDefaultRowHeight(double p) { defaultRowHeight_ = p; rowsDirty_ = true; }
void Sheet::SetColumnWidth(std::int32_t c, double p) { columns_[c].size = p; columnsDirty_ = true; }
void Sheet::SetRowHeight(std::int32_t r, double p) { rows_[r].size = p; rowsDirty_ = true; }
void Sheet::SetColumnHidden(std::int32_t c, bool h) { columns_[c].hidden = h; columnsDirty_ = true; }
void Sheet::SetRowHidden(std::int32_t r, bool h) { rows_[r].hidden = h; rowsDirty_ = true; }
void Sheet::SetColumnStyle(std::int32_t c, std::uint32_t s) { columns_[c].style = s; }
void Sheet::SetRowStyle(std::int32_t r, std::uint32_t s) { rows_[r].style = s; }

bool Sheet::ColumnHidden(std::int32_t c) const {
  auto it = columns_.find(c);
  return it != columns_.end() && it->second.hidden;
}
bool Sheet::RowHidden(std::int32_t r) const {
  auto it = rows_.find(r);
  return it != rows_.end() && it->second.hidden;
}

double Sheet::ColumnWidth(std::int32_t c) const {
  auto it = columns_.find(c);
  if (it == columns_.end()) return defaultColumnWidth_;
  if (it->second.hidden) return 0;
  return it->second.size.value_or(defaultColumnWidth_);
}

double Sheet::RowHeight(std::int32_t r) const {
  auto it = rows_.find(r);
  if (it == rows_.end()) return defaultRowHeight_;
  if (it->second.hidden) return 0;
  return it->second.size.value_or(defaultRowHeight_);
}

std::uint32_t Sheet::ColumnStyle(std::int32_t c) const {
  auto it = columns_.find(c);
  return it == columns_.end() ? 0 : it->second.style;
}
std::uint32_t Sheet::RowStyle(std::int32_t r) const {
  auto it = rows_.find(r);
  return it == rows_.end() ? 0 : it->second.style;
}

// Sum of the sizes of lines 1 .. index-1: the default for every line plus, from a cached prefix
// sum, the difference of each customised line before `index`.
double Sheet::Offset(const std::map<std::int32_t, Line>& lines, std::vector<std::pair<std::int32_t, double>>& cache,
                     bool& dirty, double defaultSize, std::int32_t index) const {
  if (dirty) {
    cache.clear();
    double sum = 0;
    for (const auto& [i, line] : lines) {
      double size = line.hidden ? 0 : line.size.value_or(defaultSize);
      if (size == defaultSize) continue;
      sum += size - defaultSize;
      cache.emplace_back(i, sum);
    }
    dirty = false;
  }
  double base = defaultSize * (index - 1);
  auto it = std::lower_bound(cache.begin(), cache.end(), index,
                             [](const std::pair<std::int32_t, double>& e, std::int32_t v) { return e.first < v; });
  if (it == cache.begin()) return base;
  return base + std::prev(it)->second;
}

double Sheet::ColumnLeft(std::int32_t c) const {
  return Offset(columns_, columnOffsets_, columnsDirty_, defaultColumnWidth_, c);
}
double Sheet::RowTop(std::int32_t r) const { return Offset(rows_, rowOffsets_, rowsDirty_, defaultRowHeight_, r); }

void Sheet::AddMerge(const Rect& r) {
  auto index = static_cast<std::uint32_t>(merges_.size());
  merges_.push_back(r);
  if (r.Count() > kIndexedMergeLimit) {
    largeMerges_.push_back(index);
    return;
  }
  for (std::int32_t row = r.top; row <= r.bottom; ++row)
    for (std::int32_t col = r.left; col <= r.right; ++col) mergeIndex_[Key(row, col)] = index;
}

Rect Sheet::MergeAreaOf(std::int32_t row, std::int32_t col) const {
  auto it = mergeIndex_.find(Key(row, col));
  if (it != mergeIndex_.end()) return merges_[it->second];
  for (auto i : largeMerges_)
    if (merges_[i].Contains(row, col)) return merges_[i];
  return Rect{row, col, row, col};
}

}  // namespace vellicor::model
