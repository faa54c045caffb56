// CTableSizeDialog, the "Set the column widths and row heights" dialog (template 217): explicit
// widths of the table's columns and heights of its rows in drawing units, stored as
// ColumnWidths and RowHeights in the option key. Both lists are positional.
//
//   CTableSizeDialog dlg(sheet.FuncState());
//   dlg.DoModal();  // IDOK after storing both, IDCANCEL without storing
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "options/EditableListCtrl.h"
#include "platform/Dialog.h"
#include "platform/Window.h"

namespace vellicor::options {

// The spreadsheet column name of `n` (from 1): A to Z, AA to ZZ, AAA and on.
std::u16string ColumnLabel(std::int64_t n);

class CTableSizeDialog : public platform::CDialog {
 public:
  // `funcState` is the sheet's working mode, which chooses the option key with UseGlobalOption.
  // The dialog is owned by the active window (the options sheet); `parent` is kept for callers
  // that name one.
  explicit CTableSizeDialog(std::int32_t funcState, platform::WindowHandle parent = platform::kNoWindow);

  CEditableListCtrl& Widths() { return m_widths; }
  CEditableListCtrl& Heights() { return m_heights; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::int32_t id, std::uint16_t code) override;
  void OnOK() override;

 private:
  void Add(CEditableListCtrl& list, bool columns);
  void Remove(CEditableListCtrl& list, bool columns);
  std::u16string OptionKey() const;

  std::int32_t m_nFuncState;
  platform::WindowHandle m_parent;
  CEditableListCtrl m_widths;
  CEditableListCtrl m_heights;
};

}  // namespace vellicor::options
