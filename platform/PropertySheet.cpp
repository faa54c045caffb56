/*
 * Implements the data exchange between page fields and controls, and a sheet that passes each
 * page's dialog template to the installed PropertySheetSystem and relays the backend's callbacks
 * to its pages. DoModal runs the sheet. The backend then calls PageInitialize at each page's first
 * activation, which gives the page its window and loads its fields into the controls.
 * PageKillActive saves a page's controls when it is left, PageApply commits it, and PageReset
 * discards it. When DoModal returns, every window pointer is cleared, so IsUp and IsCreated become
 * false again.
 */
#include "platform/PropertySheet.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Platform.h"
#include "platform/Shell.h"
#include "platform/Ui.h"

namespace vellicor::platform {

namespace {

// Falls back to "Vellicor" when the module title comes back empty.
std::u16string AppTitle() {
  std::u16string title = ModuleTitle();
  return title.empty() ? std::u16string(u"Vellicor") : title;
}

// Accepts space and the range from tab to carriage return, which takes in line feed, vertical tab
// and form feed.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The whole text as a number, blanks around it allowed; the text is ASCII or it is no number.
bool ParseReal(std::u16string_view text, double& value) {
  // Any unit above 0x7F rejects the whole text, so narrowing each unit to char loses nothing.
  std::string narrow;
  for (char16_t c : text) {
    if (c > 0x7F) return false;
    narrow.push_back(static_cast<char>(c));
  }
  const char* begin = narrow.c_str();
  char* end = nullptr;
  // strtod skips leading whitespace itself, so only the rest after the number is checked below. "
  // 2.5 " gives 2.5, while "2.5x" and "" fail, and `value` is written only on success.
  double parsed = std::strtod(begin, &end);
  if (end == begin) return false;
  for (const char* p = end; *p; ++p)
    if (!IsBlank(static_cast<char16_t>(*p))) return false;
  value = parsed;
  return true;
}

}  // namespace

int AppMessageBox(std::u16string_view text, std::uint32_t style) {
  auto* ui = Current().ui;
  // Without an installed Ui, no box is shown and the result reads as Cancel.
  return ui ? ui->MessageBox(text, AppTitle(), style) : id::Cancel;
}

void DataExchange::Text(std::int32_t id, std::u16string& value) {
  // Once a field has failed, every later call in the same exchange does nothing, leaving its field
  // and control as they are.
  if (failed_) return;
  if (saving_) value = window_.ItemText(id);
  else PutText(id, value);
}

void DataExchange::PutText(std::int32_t id, std::u16string_view text) {
  // An unchanged text is left alone: setting it would still tell the page that it changed.
  if (window_.ItemText(id) != text) window_.SetItemText(id, text);
}

void DataExchange::Real(std::int32_t id, double& value) {
  if (failed_) return;
  if (!saving_) {
    char buffer[64];
    // Fifteen significant digits turn 0.1 into "0.1" and 1e20 into "1e+20". The ASCII bytes are
    // then widened one by one into UTF-16.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    PutText(id, std::u16string(buffer, buffer + std::char_traits<char>::length(buffer)));
    return;
  }
  // A refused text leaves the field's old value in place. The message appears only once, because
  // the failed flag stops the fields after it.
  if (!ParseReal(window_.ItemText(id), value)) {
    AppMessageBox(u"Please enter a number.", mb::Ok | mb::IconExclamation);
    failed_ = true;
  }
}

void DataExchange::Check(std::int32_t id, std::int32_t& value) {
  if (failed_) return;
  if (saving_) value = window_.IsItemChecked(id) ? 1 : 0;
  else window_.CheckItem(id, value != 0);
}

void DataExchange::Radio(std::initializer_list<std::int32_t> ids, std::int32_t& value) {
  if (failed_) return;
  std::int32_t position = 0;
  // Saving starts at -1 for "none checked", and if several buttons are checked, the last one in
  // `ids` wins. Loading a value outside the positions unchecks every button.
  if (saving_) value = -1;
  for (std::int32_t id : ids) {
    if (saving_) {
      if (window_.IsItemChecked(id)) value = position;
    } else {
      window_.CheckItem(id, position == value);
    }
    ++position;
  }
}

void DataExchange::ComboIndex(std::int32_t id, std::int32_t& value) {
  if (failed_) return;
  if (saving_) value = window_.ComboCurSel(id);
  else window_.ComboSetCurSel(id, value);
}

void CPropertyPage::SetModified(bool modified) {
  // The flag is kept even while the sheet is down. The frame is told only while the sheet is up
  // and the page belongs to it.
  modified_ = modified;
  if (sheet_ && sheet_->IsUp()) {
    std::int32_t index = sheet_->GetPageIndex(this);
    if (index >= 0) sheet_->Window().SetModified(index, modified);
  }
}

bool CPropertyPage::UpdateData(bool saving) {
  // Before the page is created, or after the sheet has closed, there are no controls, so no
  // exchange runs and the result is false.
  if (!window_) return false;
  DataExchange dx(*window_, saving);
  DoDataExchange(dx);
  return !dx.Failed();
}

bool CPropertyPage::OnInitDialog() {
  UpdateData(false);
  return true;
}

bool CPropertyPage::OnApply() {
  // Whatever OnOK does, the default apply always succeeds and lets the sheet close.
  OnOK();
  return true;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  page->sheet_ = this;
  pages_.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(std::int32_t index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

std::int32_t CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i] == page) return static_cast<std::int32_t>(i);
  return -1;
}

// While the sheet is down, this reports the start page that DoModal will use.
std::int32_t CPropertySheet::GetActiveIndex() const { return window_ ? window_->ActiveIndex() : startPage_; }

bool CPropertySheet::SetActivePage(std::int32_t index) {
  // While the sheet is down, this only records the start page, range-checked here. While it is up,
  // the backend switches pages and may refuse.
  if (!window_) {
    if (index < 0 || index >= GetPageCount()) return false;
    startPage_ = index;
    return true;
  }
  return window_->SetActivePage(index);
}

std::intptr_t CPropertySheet::DoModal() {
  PropertySheetSystem* sheets = Current().sheets;
  if (!sheets || pages_.empty()) return -1;
  std::vector<const resources::DialogTemplate*> templates;
  for (auto* page : pages_) {
    // One page without a template means no sheet is shown at all.
    if (!page->Template()) return -1;
    templates.push_back(page->Template());
  }
  // An out-of-range page given to the constructor falls back to the first page.
  std::int32_t start = startPage_ >= 0 && startPage_ < GetPageCount() ? startPage_ : 0;
  std::intptr_t result = -1;
  try {
    result = sheets->DoModal(caption_, templates, start, *this);
  } catch (...) {
    window_ = nullptr;
    for (auto* page : pages_) page->window_ = nullptr;
    throw;
  }
  window_ = nullptr;
  for (auto* page : pages_) page->window_ = nullptr;
  return result;
}

int CPropertySheet::MessageBox(std::u16string_view text, std::uint32_t style) { return AppMessageBox(text, style); }

void CPropertySheet::SheetInitialize(PropertySheetWindow& sheet) {
  window_ = &sheet;
  OnInitDialog();
}

void CPropertySheet::PageInitialize(PropertySheetWindow& sheet, std::int32_t index, DialogWindow& page) {
  // The sheet window is set here too because the start page's initialisation comes before
  // SheetInitialize, and its OnInitDialog may use the sheet's Window().
  window_ = &sheet;
  CPropertyPage* p = GetPage(index);
  if (!p) return;
  p->window_ = &page;
  p->OnInitDialog();
}

void CPropertySheet::PageCommand(std::int32_t index, std::int32_t id, std::uint16_t code) {
  if (CPropertyPage* p = GetPage(index); p && p->IsCreated()) p->OnCommand(id, code);
}

bool CPropertySheet::PageKillActive(std::int32_t index) {
  CPropertyPage* p = GetPage(index);
  // A page that was never created has nothing to keep, so it always lets go.
  return !p || !p->IsCreated() || p->OnKillActive();
}

bool CPropertySheet::PageApply(std::int32_t index) {
  CPropertyPage* p = GetPage(index);
  if (!p || !p->IsCreated()) return true;
  if (!p->OnApply()) return false;
  // The flag is cleared directly rather than through SetModified, so the frame is not told.
  p->modified_ = false;
  return true;
}

void CPropertySheet::PageReset(std::int32_t index) {
  if (CPropertyPage* p = GetPage(index); p && p->IsCreated()) p->OnReset();
}

bool CPropertySheet::SheetCommand(std::int32_t id, std::uint16_t code) { return OnCommand(id, code); }

}  // namespace vellicor::platform
