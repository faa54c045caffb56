// CEditableListCtrl: a report list whose cells can be edited in place. A double click on a
// cell's text puts an edit box (CListCtrlSubEdit, control 3999, a child of the list) over it;
// Enter or losing the focus takes the typed text into the cell, Escape drops it. The list and
// the edit box talk through three private messages, which the list also sends to its parent.
//
//   m_list.Attach(Window(), 259);            // in OnInitDialog
//   m_list.InsertColumn(0, u"Excel Points", 80);
//   m_list.SetFirstEditableColumn(1);        // column 0 stays as it is
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Dialog.h"
#include "platform/ListView.h"

namespace vellicor::options {

// Private messages: wParam is the row, lParam the column (0 and 0 for a cancel).
constexpr std::uint32_t MSG_EDIT_COMMIT = 1125;
constexpr std::uint32_t MSG_EDIT_CANCEL = 1126;
constexpr std::uint32_t MSG_EDIT_BEGIN = 1127;
constexpr std::int32_t kSubEditId = 3999;

class CEditableListCtrl;

// The in-place edit box: the cell it edits and the key that ended the edit.
class CListCtrlSubEdit {
 public:
  enum class EndKey { None, Enter, Escape };

  std::int32_t Row() const { return m_nRow; }
  std::int32_t Column() const { return m_nColumn; }
  EndKey EndedBy() const { return m_endKey; }

 private:
  friend class CEditableListCtrl;
  void OnKey(platform::ListEditKey key);
  void OnSetFocus();
  void OnKillFocus();

  CEditableListCtrl* m_pList = nullptr;
  std::int32_t m_nRow = 0;
  std::int32_t m_nColumn = 0;
  EndKey m_endKey = EndKey::None;
};

class CEditableListCtrl : private platform::ListViewHandler {
 public:
  CEditableListCtrl();
  CEditableListCtrl(const CEditableListCtrl&) = delete;
  CEditableListCtrl& operator=(const CEditableListCtrl&) = delete;

  // Takes over list control `id` of a dialog that is up; false when the dialog has no list
  // there. Everything below needs an attached list.
  bool Attach(platform::DialogWindow& window, std::int32_t id);
  bool IsAttached() const { return m_pList != nullptr; }

  // Columns before this one are never edited in place.
  void SetFirstEditableColumn(std::int32_t column) { m_nFirstEditableColumn = column; }
  std::int32_t FirstEditableColumn() const { return m_nFirstEditableColumn; }

  // A centred column `pixels` wide.
  void InsertColumn(std::int32_t column, std::u16string_view heading, std::int32_t pixels);
  // Full-row selection and grid lines.
  void SetReportStyle();

  std::int32_t GetItemCount() const;
  // Inserts a row at `row` (at the end when beyond it) with the text of column 0; returns its
  // position.
  std::int32_t InsertItem(std::int32_t row, std::u16string_view text);
  void SetItemText(std::int32_t row, std::int32_t column, std::u16string_view text);
  std::u16string GetItemText(std::int32_t row, std::int32_t column) const;
  void DeleteItem(std::int32_t row);
  bool IsSelected(std::int32_t row) const;
  // Deletes every selected row, from the last to the first.
  void DeleteSelectedItems();

  const CListCtrlSubEdit& SubEdit() const { return m_edit; }
  // The cell being edited, as the last double click chose it.
  std::int32_t EditRow() const { return m_nEditRow; }
  std::int32_t EditColumn() const { return m_nEditColumn; }

 private:
  friend class CListCtrlSubEdit;
  // ListViewHandler
  void OnDoubleClick(const platform::Point& client) override;
  void OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void OnEditKey(platform::ListEditKey key) override { m_edit.OnKey(key); }
  void OnEditSetFocus() override { m_edit.OnSetFocus(); }
  void OnEditKillFocus() override { m_edit.OnKillFocus(); }

  platform::ListView* m_pList = nullptr;
  std::int32_t m_nFirstEditableColumn = 0;
  std::int32_t m_nEditRow = -1;
  std::int32_t m_nEditColumn = -1;
  CListCtrlSubEdit m_edit;
};

}  // namespace vellicor::options
