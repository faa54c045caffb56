/*
 * Runs dialogs without windows: a SimDialog builds its controls from a template and keeps their
 * text, check, enabled, visible and combo box state, which the handler reads and changes. Test
 * input such as clicks, selections and typing first updates that state the way the real control
 * would, then forwards a notification to the handler's Command. Once EndDialog runs, all input is
 * ignored. DoModal initializes the handler, lets the driver act, cancels a dialog still left open,
 * and detaches the handler before returning the result.
 */
#include "platform/sim/SimDialogs.h"

#include <algorithm>

#include "platform/Ui.h"

namespace vellicor::platform::sim {

// Enabled and visible come from the style bits; only list view controls get a SimListView, so List
// gives nullptr for any other control.
SimDialog::SimDialog(const resources::DialogTemplate& dialog, DialogHandler& handler)
    : template_(&dialog), handler_(&handler), caption_(dialog.caption) {
  for (const auto& c : dialog.controls) {
    SimControl control;
    control.id = c.id;
    control.className = std::u16string(c.className);
    control.text = std::u16string(c.text);
    control.style = c.style;
    control.enabled = (c.style & resources::style::Disabled) == 0;
    control.visible = (c.style & resources::style::Visible) != 0;
    if (c.className == resources::kListViewClass) control.list = std::make_shared<SimListView>();
    controls_.push_back(std::move(control));
  }
}

bool SimControl::IsCombo() const { return className == resources::kComboBoxClass; }
bool SimControl::IsDropDownList() const {
  return IsCombo() && (style & resources::style::ComboTypeMask) == resources::style::ComboDropDownList;
}
bool SimControl::IsEdit() const { return className == resources::kEditClass; }

namespace {

// The order of a sorted combo box: case-insensitive, as the system's list compares by default.
bool SortsBefore(std::u16string_view a, std::u16string_view b) {
  // Only ASCII A to Z is folded; other characters compare by code unit, and a prefix sorts first,
  // so "ab" goes before "AbC".
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char16_t x = fold(a[i]), y = fold(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

SimControl* SimDialog::Find(std::int32_t id) {
  for (auto& c : controls_)
    if (c.id == id) return &c;
  return nullptr;
}

// Reuses Find by casting the constness away; the pointer returned is const, so nothing is changed
// through it.
const SimControl* SimDialog::Control(std::int32_t id) const { return const_cast<SimDialog*>(this)->Find(id); }

void SimDialog::SetItemText(std::int32_t id, std::u16string_view text) {
  if (auto* c = Find(id)) c->text = std::u16string(text);
}
std::u16string SimDialog::ItemText(std::int32_t id) const {
  auto* c = Control(id);
  if (!c) return {};
  // A drop-down list has no edit field, so its text is the selected item's text, or empty with no
  // selection.
  if (c->IsDropDownList())
    return c->selection >= 0 ? c->items[static_cast<std::size_t>(c->selection)].text : std::u16string();
  return c->text;
}
void SimDialog::CheckItem(std::int32_t id, bool checked) {
  if (auto* c = Find(id)) c->checked = checked;
}
bool SimDialog::IsItemChecked(std::int32_t id) const {
  auto* c = Control(id);
  return c && c->checked;
}
void SimDialog::EnableItem(std::int32_t id, bool enabled) {
  if (auto* c = Find(id)) c->enabled = enabled;
}
bool SimDialog::IsItemEnabled(std::int32_t id) const {
  auto* c = Control(id);
  return c && c->enabled;
}
void SimDialog::ShowItem(std::int32_t id, bool visible) {
  if (auto* c = Find(id)) c->visible = visible;
}

bool SimDialog::IsItemVisible(std::int32_t id) const {
  auto* c = Control(id);
  return c && c->visible;
}

std::int32_t SimDialog::ComboAddString(std::int32_t id, std::u16string_view text) {
  auto* c = Find(id);
  if (!c || !c->IsCombo()) return -1;
  std::size_t at = c->items.size();
  // Inserts after equal items: "b" into {"a","B","c"} passes "a" and "B" (neither sorts after it)
  // and stops before "c", at 2.
  if (c->style & resources::style::ComboSort) {
    at = 0;
    while (at < c->items.size() && !SortsBefore(text, c->items[at].text)) ++at;
  }
  c->items.insert(c->items.begin() + static_cast<std::ptrdiff_t>(at), SimComboItem{std::u16string(text), 0});
  // Keeps the same item selected: with selection 2, an insert at 1 moves it to 3; -1 stays -1.
  if (c->selection >= static_cast<std::int32_t>(at)) ++c->selection;
  return static_cast<std::int32_t>(at);
}

void SimDialog::ComboResetContent(std::int32_t id) {
  if (auto* c = Find(id); c && c->IsCombo()) {
    c->items.clear();
    c->selection = -1;
    // A drop-down list's text is never read, since ItemText reads its selection instead.
    if (!c->IsDropDownList()) c->text.clear();
  }
}

std::int32_t SimDialog::ComboCount(std::int32_t id) const {
  auto* c = Control(id);
  return c && c->IsCombo() ? static_cast<std::int32_t>(c->items.size()) : -1;
}

std::u16string SimDialog::ComboItemText(std::int32_t id, std::int32_t index) const {
  auto* c = Control(id);
  if (!c || index < 0 || index >= static_cast<std::int32_t>(c->items.size())) return {};
  return c->items[static_cast<std::size_t>(index)].text;
}

std::int32_t SimDialog::ComboCurSel(std::int32_t id) const {
  auto* c = Control(id);
  return c && c->IsCombo() ? c->selection : -1;
}

void SimDialog::ComboSetCurSel(std::int32_t id, std::int32_t index) {
  auto* c = Find(id);
  if (!c || !c->IsCombo()) return;
  // Any out-of-range index, -1 included, clears the selection instead of being refused.
  if (index < 0 || index >= static_cast<std::int32_t>(c->items.size())) {
    c->selection = -1;
    if (!c->IsDropDownList()) c->text.clear();
    return;
  }
  c->selection = index;
  if (!c->IsDropDownList()) c->text = c->items[static_cast<std::size_t>(index)].text;
}

void SimDialog::ComboSetItemData(std::int32_t id, std::int32_t index, std::uint32_t data) {
  auto* c = Find(id);
  if (c && index >= 0 && index < static_cast<std::int32_t>(c->items.size())) c->items[static_cast<std::size_t>(index)].data = data;
}

std::uint32_t SimDialog::ComboItemData(std::int32_t id, std::int32_t index) const {
  auto* c = Control(id);
  if (!c || index < 0 || index >= static_cast<std::int32_t>(c->items.size())) return 0;
  return c->items[static_cast<std::size_t>(index)].data;
}

std::int32_t SimDialog::ComboWidthForItems(std::int32_t id) const {
  auto* c = Control(id);
  if (!c) return 0;
  std::size_t widest = 0;
  for (const auto& item : c->items) widest = std::max(widest, item.text.size());
  // Counts code units of the longest item: 10 gives 10 * 7 + 7 + 17 + 4 = 98.
  return static_cast<std::int32_t>(widest) * 7 + 7 + 17 + 2 * 2;
}

void SimDialog::ComboSetDroppedWidth(std::int32_t id, std::int32_t pixels) {
  if (auto* c = Find(id)) c->droppedWidth = pixels;
}

std::int32_t SimDialog::ComboDroppedWidth(std::int32_t id) const {
  auto* c = Control(id);
  return c ? c->droppedWidth : 0;
}

SimListView* SimDialog::List(std::int32_t id) {
  SimControl* c = Find(id);
  return c ? c->list.get() : nullptr;
}

void SimDialog::EndDialog(std::intptr_t result) {
  // The first EndDialog wins; later calls leave the result unchanged.
  if (ended_) return;
  ended_ = true;
  result_ = result;
}

bool SimDialog::Send(std::int32_t id, std::uint16_t code) {
  // Refuses after the dialog ends or once DoModal has detached the handler; true means only that
  // the handler was called.
  if (ended_ || !handler_) return false;
  handler_->Command(*this, id, code);
  return true;
}

bool SimDialog::Click(std::int32_t id) {
  const SimControl* c = Control(id);
  // Unlike ClickCheck, this changes no check state; ended dialogs are refused in Send.
  if (!c || !c->enabled || !c->visible || c->className != resources::kButtonClass) return false;
  return Send(id, notify::ButtonClicked);
}

bool SimDialog::ClickCheck(std::int32_t id) {
  SimControl* c = Find(id);
  if (!c || ended_ || !c->enabled || !c->visible || c->className != resources::kButtonClass) return false;
  // The low four style bits give the button kind.
  std::uint32_t kind = c->style & 0xF;
  if (kind == resources::style::AutoRadioButton) {
    // The group: back to the control that starts it, forward to the next that starts another.
    auto self = static_cast<std::size_t>(c - controls_.data());
    // With controls 0 (Group), 1, 2 and 3 (Group), all auto radio buttons, clicking 2 clears 0 to
    // 2 and checks 2; 3 is untouched. Other button kinds keep their state but still notify.
    std::size_t first = self;
    while (first > 0 && !(controls_[first].style & resources::style::Group)) --first;
    for (std::size_t i = first; i < controls_.size(); ++i) {
      if (i > first && (controls_[i].style & resources::style::Group)) break;
      if ((controls_[i].style & 0xF) == resources::style::AutoRadioButton) controls_[i].checked = false;
    }
    c->checked = true;
  } else if (kind == resources::style::AutoCheckBox) {
    c->checked = !c->checked;
  }
  return Send(id, notify::ButtonClicked);
}

bool SimDialog::Select(std::int32_t id, std::int32_t index) {
  SimControl* c = Find(id);
  if (!c || ended_ || !c->enabled || !c->visible || !c->IsCombo()) return false;
  // Unlike ComboSetCurSel, an out-of-range index is refused; the selection is set before
  // notifying, so the handler reads the new one.
  if (index < 0 || index >= static_cast<std::int32_t>(c->items.size())) return false;
  ComboSetCurSel(id, index);
  return Send(id, notify::ComboSelChange);
}

// Replaces the whole text; in an editable combo the typed text is no longer an item, so the
// selection is dropped. Drop-down lists and other classes refuse.
bool SimDialog::Type(std::int32_t id, std::u16string_view text) {
  SimControl* c = Find(id);
  if (!c || ended_ || !c->enabled || !c->visible) return false;
  if (c->IsEdit()) {
    c->text = std::u16string(text);
    return Send(id, notify::EditChange);
  }
  if (c->IsCombo() && !c->IsDropDownList()) {
    c->text = std::u16string(text);
    c->selection = -1;
    return Send(id, notify::ComboEditChange);
  }
  return false;
}

bool SimDialog::PressEnter() {
  // The first default push button in template order is clicked; if it is disabled or hidden this
  // returns false without falling back to Ok.
  for (const auto& c : controls_) {
    if (c.className == resources::kButtonClass && (c.style & 0xF) == resources::style::DefPushButton)
      return Click(c.id);
  }
  // With no default button, Ok is sent whether or not the template has an Ok control.
  return Send(id::Ok, notify::ButtonClicked);
}

// Whether the dialog ends is up to the handler's answer to Cancel.
void SimDialog::Close() { Send(id::Cancel, notify::ButtonClicked); }

std::intptr_t SimDialogs::DoModal(const resources::DialogTemplate& dialog, DialogHandler& handler) {
  // Nothing is recorded when creation fails.
  if (failCreate) return -1;
  auto d = std::make_shared<SimDialog>(dialog, handler);
  shown.push_back(d);
  handler.Initialize(*d);
  // Initialize may end the dialog itself, and then the driver is skipped.
  if (!d->Ended()) {
    if (driver) driver(*d);
    else d->Close();
  }
  // If the handler ignored the Cancel, the dialog is marked abandoned, sent Cancel once more, then
  // ended as Cancel; EndDialog does nothing if that second Cancel already ended it.
  if (!d->Ended()) {
    d->abandoned_ = true;
    d->Close();
    d->EndDialog(id::Cancel);
  }
  // A dialog kept in `shown` can no longer reach a handler that the caller may destroy after this
  // returns.
  d->handler_ = nullptr;
  return d->Result();
}

}  // namespace vellicor::platform::sim
