// Report-view list controls of a dialog (the system's list view in report view), found by id
// through DialogWindow::List, with an edit box child for editing a cell in place. The core
// writes the editing behaviour once as a ListViewHandler; the backends deliver the list's double
// clicks, the edit box's keys and focus changes, and private messages sent to the list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellicor::platform {

struct Point;
struct Rect;

// The keys that end an in-place edit.
enum class ListEditKey { Enter, Escape };

// What the list hit at a point: row and column, -1 when outside every cell; `onLabel` when the
// point is on the cell's text rather than its icon or beyond the last column.
struct ListHit {
  std::int32_t row = -1, column = -1;
  bool onLabel = false;
};

// What the backend calls for a list that has a handler.
class ListViewHandler {
 public:
  virtual ~ListViewHandler() = default;
  // A double click with the left button, in the list's client pixels, after the list's own
  // handling (selection).
  virtual void OnDoubleClick(const Point& client) = 0;
  // A message sent to the list with Send that the list itself does not know (WM_USER and up).
  virtual void OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // Enter or Escape pressed in the edit box; the key goes no further.
  virtual void OnEditKey(ListEditKey key) = 0;
  virtual void OnEditSetFocus() = 0;
  virtual void OnEditKillFocus() = 0;
};

class ListView {
 public:
  virtual ~ListView() = default;
  // Events go to `handler` (null: none) from now on.
  virtual void SetHandler(ListViewHandler* handler) = 0;

  // A column `pixels` wide, its heading and cells centred when `centred`.
  virtual void InsertColumn(std::int32_t column, std::u16string_view heading, std::int32_t pixels, bool centred) = 0;
  virtual std::int32_t ColumnCount() const = 0;
  // Whole rows are selected, and grid lines drawn between cells.
  virtual void SetFullRowSelectAndGridLines() = 0;

  virtual std::int32_t ItemCount() const = 0;
  // A row with the text of column 0 at `row` (at the end when beyond it); returns its position,
  // or -1 when it could not be inserted.
  virtual std::int32_t InsertItem(std::int32_t row, std::u16string_view text) = 0;
  virtual bool DeleteItem(std::int32_t row) = 0;
  virtual void SetItemText(std::int32_t row, std::int32_t column, std::u16string_view text) = 0;
  virtual std::u16string ItemText(std::int32_t row, std::int32_t column) const = 0;
  virtual bool IsSelected(std::int32_t row) const = 0;
  virtual void SetSelected(std::int32_t row, bool selected) = 0;

  // Client pixels of the list.
  virtual ListHit SubItemHitTest(const Point& client) const = 0;
  // The rectangle of a cell's text, in the list's client pixels.
  virtual Rect SubItemLabelRect(std::int32_t row, std::int32_t column) const = 0;
  virtual void SetFocus() = 0;
  // Sends a message to the list (it reaches the handler's OnMessage) or to the list's parent.
  virtual void Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  virtual void SendToParent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;

  // The in-place edit box: a child of the list with a border, automatic horizontal scrolling,
  // control id `id` and the list's font, created hidden by the first call.
  virtual void CreateEdit(std::int32_t id) = 0;
  virtual bool HasEdit() const = 0;
  // The edit box's rectangle in the list's client pixels.
  virtual void MoveEdit(const Rect& rect) = 0;
  virtual Rect EditRect() const = 0;
  virtual void SetEditText(std::u16string_view text) = 0;
  virtual std::u16string EditText() const = 0;
  virtual void ShowEdit(bool visible) = 0;
  virtual bool IsEditVisible() const = 0;
  // Gives the edit box the focus (its set-focus event follows).
  virtual void FocusEdit() = 0;
  // Selects the edit box's whole text and scrolls the caret into view.
  virtual void SelectAllEditText() = 0;
};

}  // namespace vellicor::platform
