/*
 * Runs the dialog that edits two positional lists, the column widths and the row heights, each
 * shown as a two-column editable list with a label and a value. OnInitDialog sets up both lists
 * and fills them from the settings store, under the option key that the sheet's working mode
 * selects. Add and Remove change one list at a time and keep its labels numbered from 1. OnOK
 * joins each list's values, writes both back and ends the dialog; Cancel goes through the base
 * class and stores nothing.
 */
#include "options/TableSizeDialog.h"

#include "base/text/Utf16.h"
#include "options/MapText.h"
#include "options/OptionValues.h"
#include "options/SettingsStore.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "resources/Dialogs.h"

namespace vellicor::options {

namespace {

constexpr std::u16string_view kCaption = u"Vellicor";

// Without an installed UI this returns No, so Remove treats a missing UI as the user declining and
// deletes nothing.
int Ask(std::u16string_view text, std::uint32_t style) {
  platform::Ui* ui = platform::Current().ui;
  return ui ? ui->MessageBox(text, kCaption, style) : platform::id::No;
}

std::u16string RowLabel(std::int64_t n) { return text::FromUtf8(std::to_string(n)); }

std::u16string Label(bool columns, std::int64_t n) { return columns ? ColumnLabel(n) : RowLabel(n); }

// Each label is numbered from the row count plus one, so the third stored value of the width list
// is labelled "C" and of the height list "3".
void Fill(CEditableListCtrl& list, std::u16string_view stored, bool columns) {
  for (const auto& value : SplitMapText(stored)) {
    std::int32_t row = list.InsertItem(list.GetItemCount(), Label(columns, list.GetItemCount() + 1));
    list.SetItemText(row, 1, value);
  }
}

// Reads column 1 of every row in display order, which is the order in which the values are stored.
std::vector<std::u16string> Values(const CEditableListCtrl& list) {
  std::vector<std::u16string> values;
  std::int32_t count = list.GetItemCount();
  for (std::int32_t row = 0; row < count; ++row) values.push_back(list.GetItemText(row, 1));
  return values;
}

void SetUp(CEditableListCtrl& list, platform::DialogWindow& window, std::int32_t id, std::u16string_view label,
           std::u16string_view value) {
  list.Attach(window, id);
  list.InsertColumn(0, label, 50);
  list.InsertColumn(1, value, 80);
  list.SetReportStyle();
  list.SetFirstEditableColumn(1);
}

}  // namespace

std::u16string ColumnLabel(std::int64_t n) {
  // Bijective base 26, as the spreadsheet names its columns: Z is 26, AA 27, ZZ 702, AAA 703.
  std::u16string label;
  // Worked trace for 27: n becomes 26, giving 'A', then 26 / 26 = 1; n becomes 0, giving another
  // 'A'; the result is "AA". Zero or a negative n gives an empty label.
  while (n > 0) {
    --n;
    label.insert(label.begin(), static_cast<char16_t>(u'A' + n % 26));
    n /= 26;
  }
  return label;
}

CTableSizeDialog::CTableSizeDialog(std::int32_t funcState, platform::WindowHandle parent)
    : CDialog(resources::FindDialog(resources::IDD_TABLE_SIZE)), m_nFuncState(funcState), m_parent(parent) {}

std::u16string CTableSizeDialog::OptionKey() const { return SheetOptionKey(m_nFuncState, ReadUseGlobalOption()); }

bool CTableSizeDialog::OnInitDialog() {
  SetUp(m_widths, Window(), resources::IDC_WIDTH_LIST, u"Column", u"Width");
  SetUp(m_heights, Window(), resources::IDC_HEIGHT_LIST, u"Row", u"Height");
  std::u16string key = OptionKey();
  Fill(m_widths, CRegistry::ReadString(key, u"ColumnWidths", u""), true);
  Fill(m_heights, CRegistry::ReadString(key, u"RowHeights", u""), false);
  return true;
}

// Only button clicks on the four add and remove buttons are handled here. Every other command,
// including OK and Cancel, falls through to CDialog.
bool CTableSizeDialog::OnCommand(std::int32_t id, std::uint16_t code) {
  if (code == platform::notify::ButtonClicked) {
    switch (id) {
      case resources::IDC_WIDTH_ADD: Add(m_widths, true); return true;
      case resources::IDC_HEIGHT_ADD: Add(m_heights, false); return true;
      case resources::IDC_WIDTH_REMOVE: Remove(m_widths, true); return true;
      case resources::IDC_HEIGHT_REMOVE: Remove(m_heights, false); return true;
      default: break;
    }
  }
  return CDialog::OnCommand(id, code);
}

void CTableSizeDialog::Add(CEditableListCtrl& list, bool columns) {
  std::u16string value = Window().ItemText(resources::IDC_SIZE_VALUE);
  // Empty text, or text containing ';', is refused with a message, and the list is left unchanged.
  if (value.empty() || value.find(u';') != std::u16string::npos) {
    Ask(columns ? u"Invalid column width." : u"Invalid row height.", platform::mb::IconInformation);
    return;
  }
  std::int32_t row = list.InsertItem(list.GetItemCount(), Label(columns, list.GetItemCount() + 1));
  list.SetItemText(row, 1, value);
}

void CTableSizeDialog::Remove(CEditableListCtrl& list, bool columns) {
  std::u16string_view question = columns ? u"Are you sure you want to remove this column width?"
                                         : u"Are you sure you want to remove this row height?";
  if (Ask(question, platform::mb::YesNo | platform::mb::IconInformation) != platform::id::Yes) return;
  list.DeleteSelectedItems();
  // The values keep their order, so later ones move up to earlier columns or rows.
  std::int32_t count = list.GetItemCount();
  // Deleting row B of A to D would leave the labels A, C, D. Relabelling every row from 1 turns
  // them into A, B, C.
  for (std::int32_t row = 0; row < count; ++row) list.SetItemText(row, 0, Label(columns, row + 1));
}

void CTableSizeDialog::OnOK() {
  std::u16string key = OptionKey();
  // A failed write is not reported: the dialog still ends with Ok.
  CRegistry::WriteString(key, u"RowHeights", JoinMapText(Values(m_heights)));
  CRegistry::WriteString(key, u"ColumnWidths", JoinMapText(Values(m_widths)));
  EndDialog(platform::id::Ok);
}

}  // namespace vellicor::options
