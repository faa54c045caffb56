// A headless report-view list: rows of texts, the selection, the focus between the list and its
// in-place edit box, and fixed geometry (a 20-pixel header, 16-pixel rows, columns side by side
// from x 0) for hit tests. Tests play the user with the events a real list and edit box send.
//
//   auto* list = dialog.List(259);
//   list->DoubleClickCell(0, 1);   // the edit box opens over row 0, column 1
//   list->TypeInEdit(u"2.5");
//   list->PressEditKey(platform::ListEditKey::Enter);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/ListView.h"

namespace vellicor::platform::sim {

class SimListView final : public ListView {
 public:
  static constexpr std::int32_t kHeaderHeight = 20;
  static constexpr std::int32_t kRowHeight = 16;

  struct Column {
    std::u16string heading;
    std::int32_t width = 0;
    bool centred = false;
  };
  struct Message {
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    bool operator==(const Message&) const = default;
  };
  enum class Focus { Elsewhere, List, Edit };

  // ListView
  void SetHandler(ListViewHandler* handler) override { handler_ = handler; }
  void InsertColumn(std::int32_t column, std::u16string_view heading, std::int32_t pixels, bool centred) override;
  std::int32_t ColumnCount() const override { return static_cast<std::int32_t>(columns_.size()); }
  void SetFullRowSelectAndGridLines() override { fullRowSelect_ = gridLines_ = true; }
  std::int32_t ItemCount() const override { return static_cast<std::int32_t>(rows_.size()); }
  std::int32_t InsertItem(std::int32_t row, std::u16string_view text) override;
  bool DeleteItem(std::int32_t row) override;
  void SetItemText(std::int32_t row, std::int32_t column, std::u16string_view text) override;
  std::u16string ItemText(std::int32_t row, std::int32_t column) const override;
  bool IsSelected(std::int32_t row) const override;
  void SetSelected(std::int32_t row, bool selected) override;
  ListHit SubItemHitTest(const Point& client) const override;
  Rect SubItemLabelRect(std::int32_t row, std::int32_t column) const override;
  void SetFocus() override { MoveFocus(Focus::List); }
  void Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void SendToParent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
    parentMessages.push_back({message, wParam, lParam});
  }
  void CreateEdit(std::int32_t id) override;
  bool HasEdit() const override { return hasEdit_; }
  void MoveEdit(const Rect& rect) override { editRect_ = rect; }
  Rect EditRect() const override { return editRect_; }
  void SetEditText(std::u16string_view text) override { editText_ = std::u16string(text); }
  std::u16string EditText() const override { return editText_; }
  void ShowEdit(bool visible) override { editVisible_ = hasEdit_ && visible; }
  bool IsEditVisible() const override { return editVisible_; }
  void FocusEdit() override;
  void SelectAllEditText() override { editAllSelected_ = true; }

  // The user's side. Each returns false, and sends nothing, when the list has no such row or
  // the edit box is not up.
  bool Click(std::int32_t row);      // selects only this row; the list takes the focus
  bool CtrlClick(std::int32_t row);  // adds the row to the selection or takes it out
  // A double click at a point of the list (client pixels): the first click's selection and
  // focus, then the double click.
  void DoubleClick(const Point& client);
  void DoubleClickCell(std::int32_t row, std::int32_t column);  // at the centre of the cell
  bool TypeInEdit(std::u16string_view text);                    // replaces the edit box's text
  bool PressEditKey(ListEditKey key);
  void FocusElsewhere() { MoveFocus(Focus::Elsewhere); }  // another control takes the focus

  Focus FocusOwner() const { return focus_; }
  bool FullRowSelectAndGridLines() const { return fullRowSelect_ && gridLines_; }
  const std::vector<Column>& Columns() const { return columns_; }
  std::int32_t EditId() const { return editId_; }
  bool EditTextAllSelected() const { return editAllSelected_; }

  std::vector<Message> parentMessages;  // what the list sent its parent, in order

 private:
  struct Row {
    std::vector<std::u16string> cells;
    bool selected = false;
  };
  void MoveFocus(Focus to);
  bool ValidRow(std::int32_t row) const { return row >= 0 && row < ItemCount(); }

  ListViewHandler* handler_ = nullptr;
  std::vector<Column> columns_;
  std::vector<Row> rows_;
  bool fullRowSelect_ = false, gridLines_ = false;
  bool hasEdit_ = false, editVisible_ = false, editAllSelected_ = false;
  std::int32_t editId_ = 0;
  Rect editRect_;
  std::u16string editText_;
  Focus focus_ = Focus::Elsewhere;
};

}  // namespace vellicor::platform::sim
