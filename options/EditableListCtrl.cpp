/*
 * Wraps a platform list view so that its cells can be edited in place. Attach makes this object
 * the list's handler, so double clicks, edit-box keys and edit-box focus changes come back through
 * the ListViewHandler overrides; edit-box events go on to the embedded CListCtrlSubEdit. The edit
 * box ends an edit by sending MSG_EDIT_COMMIT or MSG_EDIT_CANCEL to the list. That message arrives
 * in OnMessage, which copies the text, hides the box and passes the message on to the parent.
 * Attach must come first; before it, the other calls do nothing or return 0, -1 or an empty text.
 */
#include "options/EditableListCtrl.h"

#include <algorithm>

namespace vellicor::options {

// The edit box reaches the list view only through this back pointer, so it is set before any event
// can arrive.
CEditableListCtrl::CEditableListCtrl() { m_edit.m_pList = this; }

bool CEditableListCtrl::Attach(platform::DialogWindow& window, std::int32_t id) {
  // Unhooks any previously attached list so that it stops calling into this object.
  if (m_pList) m_pList->SetHandler(nullptr);
  m_pList = window.List(id);
  m_nEditRow = m_nEditColumn = -1;
  if (!m_pList) return false;
  m_pList->SetHandler(this);
  return true;
}

void CEditableListCtrl::InsertColumn(std::int32_t column, std::u16string_view heading, std::int32_t pixels) {
  if (m_pList) m_pList->InsertColumn(column, heading, pixels, true);
}

void CEditableListCtrl::SetReportStyle() {
  if (m_pList) m_pList->SetFullRowSelectAndGridLines();
}

std::int32_t CEditableListCtrl::GetItemCount() const { return m_pList ? m_pList->ItemCount() : 0; }

std::int32_t CEditableListCtrl::InsertItem(std::int32_t row, std::u16string_view text) {
  if (!m_pList) return -1;
  // Clamps the row to the end. With 3 rows, InsertItem(10, text) inserts at 3.
  return m_pList->InsertItem(std::min(row, m_pList->ItemCount()), text);
}

void CEditableListCtrl::SetItemText(std::int32_t row, std::int32_t column, std::u16string_view text) {
  if (m_pList) m_pList->SetItemText(row, column, text);
}

std::u16string CEditableListCtrl::GetItemText(std::int32_t row, std::int32_t column) const {
  return m_pList ? m_pList->ItemText(row, column) : std::u16string();
}

void CEditableListCtrl::DeleteItem(std::int32_t row) {
  if (m_pList) m_pList->DeleteItem(row);
}

bool CEditableListCtrl::IsSelected(std::int32_t row) const { return m_pList && m_pList->IsSelected(row); }

void CEditableListCtrl::DeleteSelectedItems() {
  // Going from the last row to the first keeps the unvisited indices valid. Going forward,
  // deleting row 1 would shift row 2 into its place, and that row would be skipped.
  for (std::int32_t row = GetItemCount() - 1; row >= 0; --row)
    if (IsSelected(row)) DeleteItem(row);
}

void CEditableListCtrl::OnDoubleClick(const platform::Point& client) {
  if (!m_pList) return;
  platform::ListHit hit = m_pList->SubItemHitTest(client);
  // Only a hit on a cell's label in an editable column starts an edit. The edit cell is recorded
  // only after these checks pass.
  if (hit.row < 0 || hit.column < 0 || !hit.onLabel || hit.column < m_nFirstEditableColumn) return;
  m_nEditRow = hit.row;
  m_nEditColumn = hit.column;
  m_pList->CreateEdit(kSubEditId);
  m_edit.m_nRow = hit.row;
  m_edit.m_nColumn = hit.column;
  m_pList->MoveEdit(m_pList->SubItemLabelRect(hit.row, hit.column));
  m_pList->SetEditText(m_pList->ItemText(hit.row, hit.column));
  m_pList->ShowEdit(true);
  m_pList->FocusEdit();
  // The parent learns the cell through wParam (the row) and lParam (the column).
  m_pList->SendToParent(MSG_EDIT_BEGIN, static_cast<std::uintptr_t>(hit.row), hit.column);
}

void CEditableListCtrl::OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!m_pList) return;
  if (message == MSG_EDIT_COMMIT) {
    // The row may have gone since the edit began; the list then ignores the text.
    m_pList->SetItemText(static_cast<std::int32_t>(wParam), static_cast<std::int32_t>(lParam), m_pList->EditText());
    m_pList->MoveEdit(platform::Rect{});
    m_pList->ShowEdit(false);
    // If this focus change takes the focus from the edit box, OnKillFocus finds the end key
    // already set to Enter and sends no second commit.
    m_pList->SetFocus();
    m_pList->SendToParent(MSG_EDIT_COMMIT, wParam, lParam);
  } else if (message == MSG_EDIT_CANCEL) {
    m_pList->ShowEdit(false);
    m_pList->SetFocus();
    m_pList->SendToParent(MSG_EDIT_CANCEL, 0, 0);
  }
}

void CListCtrlSubEdit::OnKey(platform::ListEditKey key) {
  platform::ListView* list = m_pList->m_pList;
  if (!list) return;
  if (key == platform::ListEditKey::Enter) {
    // The end key is set before Send, so a kill-focus that happens while the list handles the
    // message does not commit a second time.
    m_endKey = EndKey::Enter;
    list->Send(MSG_EDIT_COMMIT, static_cast<std::uintptr_t>(m_nRow), m_nColumn);
  } else {
    m_endKey = EndKey::Escape;
    list->Send(MSG_EDIT_CANCEL, 0, 0);
  }
}

void CListCtrlSubEdit::OnSetFocus() {
  if (platform::ListView* list = m_pList->m_pList) list->SelectAllEditText();
  // Clearing the end key each time the box gains focus means a later loss of focus without Enter
  // or Escape counts as a commit.
  m_endKey = EndKey::None;
}

void CListCtrlSubEdit::OnKillFocus() {
  platform::ListView* list = m_pList->m_pList;
  if (!list) return;
  list->ShowEdit(false);
  // Losing focus any other way, such as a click elsewhere, keeps the typed text, just as Enter
  // does.
  if (m_endKey == EndKey::None) list->Send(MSG_EDIT_COMMIT, static_cast<std::uintptr_t>(m_nRow), m_nColumn);
}

}  // namespace vellicor::options
