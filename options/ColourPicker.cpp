/*
 * Binds a combo box on a dialog window, by its id, and fills it with colour entries. Each item
 * stores its colour as item data. Every call does nothing, or returns -1 for GetCurSel, until
 * Attach has stored the window.
 */
#include "options/ColourPicker.h"

namespace vellicor::options {

void CColourPickerCB::Attach(platform::DialogWindow& window, std::int32_t id) {
  window_ = &window;
  id_ = id;
  const auto& list = ColourIndexList();
  Replace(list);
}

void CColourPickerCB::Replace(std::span<const ColourEntry> entries) {
  if (!window_) return;
  window_->ComboResetContent(id_);
  for (const auto& e : entries) {
    std::int32_t at = window_->ComboAddString(id_, e.name);
    // An item that failed to be added, with a negative position, gets no colour data.
    if (at >= 0) window_->ComboSetItemData(id_, at, e.colour);
  }
  window_->ComboSetCurSel(id_, 0);
}

std::int32_t CColourPickerCB::GetCurSel() const { return window_ ? window_->ComboCurSel(id_) : -1; }

void CColourPickerCB::SetCurSel(std::int32_t position) {
  if (window_) window_->ComboSetCurSel(id_, position);
}

}  // namespace vellicor::options
