#include "platform/sim/SimDialogs.h"

#include "platform/Ui.h"

namespace vellicor::platform::sim {

SimDialog::SimDialog(const resources::DialogTemplate& dialog, DialogHandler& handler)
    : template_(&dialog), handler_(&handler), caption_(dialog.caption) {
  for (const auto& c : dialog.controls) {
    SimControl control;
    control.id = c.id;
    control.className = std::u16string(c.className);
    control.text = std::u16string(c.text);
    control.style = c.style;
    control.enabled = (c.style & resources::WS_DISABLED) == 0;
    control.visible = (c.style & resources::WS_VISIBLE) != 0;
    controls_.push_back(std::move(control));
  }
}

SimControl* SimDialog::Find(std::int32_t id) {
  for (auto& c : controls_)
    if (c.id == id) return &c;
  return nullptr;
}

const SimControl* SimDialog::Control(std::int32_t id) const { return const_cast<SimDialog*>(this)->Find(id); }

void SimDialog::SetItemText(std::int32_t id, std::u16string_view text) {
  if (auto* c = Find(id)) c->text = std::u16string(text);
}
std::u16string SimDialog::ItemText(std::int32_t id) const {
  auto* c = Control(id);
  return c ? c->text : std::u16string();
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

void SimDialog::EndDialog(std::intptr_t result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
}

bool SimDialog::Send(std::int32_t id, std::uint16_t code) {
  if (ended_ || !handler_) return false;
  handler_->Command(*this, id, code);
  return true;
}

bool SimDialog::Click(std::int32_t id) {
  const SimControl* c = Control(id);
  if (!c || !c->enabled || !c->visible || c->className != resources::kButtonClass) return false;
  return Send(id, BN_CLICKED);
}

bool SimDialog::PressEnter() {
  for (const auto& c : controls_) {
    if (c.className == resources::kButtonClass && (c.style & 0xF) == resources::BS_DEFPUSHBUTTON)
      return Click(c.id);
  }
  return Send(IDOK, BN_CLICKED);
}

void SimDialog::Close() { Send(IDCANCEL, BN_CLICKED); }

std::intptr_t SimDialogs::DoModal(const resources::DialogTemplate& dialog, DialogHandler& handler) {
  if (failCreate) return -1;
  auto d = std::make_shared<SimDialog>(dialog, handler);
  shown.push_back(d);
  handler.Initialize(*d);
  if (!d->Ended()) {
    if (driver) driver(*d);
    else d->Close();
  }
  if (!d->Ended()) {
    d->abandoned_ = true;
    d->Close();
    d->EndDialog(IDCANCEL);
  }
  d->handler_ = nullptr;
  return d->Result();
}

}  // namespace vellicor::platform::sim
