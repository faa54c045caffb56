/*
 * Holds the list's columns and rows, maps client pixels to cells with fixed geometry, and models
 * the focus moving between the list and its in-place edit box. The simulated user actions change
 * selection and focus first and only then call the handler. The edit box must be created, shown
 * and focused before TypeInEdit or PressEditKey accept input.
 */
#include "platform/sim/SimListView.h"

namespace vellicor::platform::sim {

void SimListView::InsertColumn(std::int32_t column, std::u16string_view heading, std::int32_t pixels, bool centred) {
  // Any column out of range appends. With two columns, -1 or 5 both become 2.
  if (column < 0 || column > ColumnCount()) column = ColumnCount();
  columns_.insert(columns_.begin() + column, Column{std::u16string(heading), pixels, centred});
}

std::int32_t SimListView::InsertItem(std::int32_t row, std::u16string_view text) {
  // A negative row is refused, but a row past the end is appended; the position actually used is
  // returned.
  if (row < 0) return -1;
  if (row > ItemCount()) row = ItemCount();
  Row r;
  r.cells.emplace_back(text);
  rows_.insert(rows_.begin() + row, std::move(r));
  return row;
}

bool SimListView::DeleteItem(std::int32_t row) {
  if (!ValidRow(row)) return false;
  rows_.erase(rows_.begin() + row);
  return true;
}

void SimListView::SetItemText(std::int32_t row, std::int32_t column, std::u16string_view text) {
  if (!ValidRow(row) || column < 0 || column >= ColumnCount()) return;
  auto& cells = rows_[static_cast<std::size_t>(row)].cells;
  // Rows start with one cell and grow only as columns are set; cells never set read back as empty
  // from ItemText.
  if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
  cells[static_cast<std::size_t>(column)] = std::u16string(text);
}

std::u16string SimListView::ItemText(std::int32_t row, std::int32_t column) const {
  if (!ValidRow(row) || column < 0) return {};
  const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
  return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : std::u16string();
}

bool SimListView::IsSelected(std::int32_t row) const { return ValidRow(row) && rows_[static_cast<std::size_t>(row)].selected; }

void SimListView::SetSelected(std::int32_t row, bool selected) {
  if (ValidRow(row)) rows_[static_cast<std::size_t>(row)].selected = selected;
}

ListHit SimListView::SubItemHitTest(const Point& client) const {
  ListHit hit;
  if (client.y < kHeaderHeight || client.x < 0) return hit;
  // For example, y from 20 to 35 is row 0 and y 36 is row 1; points in the header return the
  // default hit.
  std::int32_t row = (client.y - kHeaderHeight) / kRowHeight;
  if (row >= ItemCount()) return hit;
  std::int32_t left = 0;
  for (std::int32_t c = 0; c < ColumnCount(); ++c) {
    std::int32_t right = left + columns_[static_cast<std::size_t>(c)].width;
    // Columns lie side by side from x 0. With widths 100 and 80, x 150 falls in column 1.
    if (client.x < right) return ListHit{row, c, true};
    left = right;
  }
  return ListHit{row, -1, false};  // right of the last column
}

Rect SimListView::SubItemLabelRect(std::int32_t row, std::int32_t column) const {
  if (!ValidRow(row) || column < 0 || column >= ColumnCount()) return {};
  std::int32_t left = 0;
  for (std::int32_t c = 0; c < column; ++c) left += columns_[static_cast<std::size_t>(c)].width;
  std::int32_t top = kHeaderHeight + row * kRowHeight;
  // For example, with widths 100 and 80, row 2 column 1 gives left 100, top 52, right 180, bottom
  // 68.
  return Rect{left, top, left + columns_[static_cast<std::size_t>(column)].width, top + kRowHeight};
}

void SimListView::Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (handler_) handler_->OnMessage(message, wParam, lParam);
}

void SimListView::CreateEdit(std::int32_t id) {
  // A second call keeps the first id.
  if (hasEdit_) return;
  hasEdit_ = true;
  editId_ = id;
}

void SimListView::FocusEdit() {
  // A hidden edit box cannot take the focus.
  if (hasEdit_ && editVisible_) MoveFocus(Focus::Edit);
}

// As the system does it: the window losing the focus hears of it before the one gaining it.
void SimListView::MoveFocus(Focus to) {
  if (focus_ == to) return;
  Focus from = focus_;
  focus_ = to;
  // Leaving the edit clears its select-all state, and kill-focus is sent before set-focus.
  if (from == Focus::Edit) {
    editAllSelected_ = false;
    if (handler_) handler_->OnEditKillFocus();
  }
  if (to == Focus::Edit && focus_ == Focus::Edit && handler_) handler_->OnEditSetFocus();
}

bool SimListView::Click(std::int32_t row) {
  if (!ValidRow(row)) return false;
  MoveFocus(Focus::List);
  // A plain click clears every other row's selection.
  for (auto& r : rows_) r.selected = false;
  rows_[static_cast<std::size_t>(row)].selected = true;
  return true;
}

bool SimListView::CtrlClick(std::int32_t row) {
  if (!ValidRow(row)) return false;
  MoveFocus(Focus::List);
  rows_[static_cast<std::size_t>(row)].selected = !rows_[static_cast<std::size_t>(row)].selected;
  return true;
}

void SimListView::DoubleClick(const Point& client) {
  MoveFocus(Focus::List);
  ListHit hit = SubItemHitTest(client);
  // A click in the header or below the last row leaves the selection alone, but the handler still
  // hears of the double click.
  if (hit.row >= 0) {
    for (auto& r : rows_) r.selected = false;
    rows_[static_cast<std::size_t>(hit.row)].selected = true;
  }
  if (handler_) handler_->OnDoubleClick(client);
}

void SimListView::DoubleClickCell(std::int32_t row, std::int32_t column) {
  Rect r = SubItemLabelRect(row, column);
  // An invalid cell gives an empty rect, so the point is (0,0) in the header: the selection does
  // not change, and the handler is still called.
  DoubleClick(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

bool SimListView::TypeInEdit(std::u16string_view text) {
  if (!editVisible_ || focus_ != Focus::Edit) return false;
  editText_ = std::u16string(text);
  // Typed text replaces any selected text, so select-all is cleared.
  editAllSelected_ = false;
  return true;
}

bool SimListView::PressEditKey(ListEditKey key) {
  if (!editVisible_ || focus_ != Focus::Edit) return false;
  // The handler decides what the key does; the call returns true even when no handler is set.
  if (handler_) handler_->OnEditKey(key);
  return true;
}

}  // namespace vellicor::platform::sim
