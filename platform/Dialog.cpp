/*
 * Runs the framework dialog: DoModal gives the template to the installed dialog system, with this
 * object as handler. Initialize and Command record the backend's window before they dispatch to
 * the virtual handlers, so Window and EndDialog work inside those handlers. A static count tracks
 * live dialog objects.
 */
#include "platform/Dialog.h"

#include "platform/Platform.h"
#include "platform/Ui.h"

namespace vellicor::platform {

namespace {
std::int32_t g_liveDialogs = 0;
}

CDialog::LiveCounter::LiveCounter() { ++g_liveDialogs; }
CDialog::LiveCounter::~LiveCounter() { --g_liveDialogs; }
std::int32_t CDialog::LiveCount() { return g_liveDialogs; }

CDialog::~CDialog() = default;

std::intptr_t CDialog::DoModal() {
  DialogSystem* dialogs = Current().dialogs;
  if (!dialogs || !template_) return -1;
  std::intptr_t result = dialogs->DoModal(*template_, *this);
  // After the modal run the window no longer exists, so EndDialog called later does nothing.
  window_ = nullptr;
  return result;
}

void CDialog::Initialize(DialogWindow& window) {
  window_ = &window;
  OnInitDialog();
}

void CDialog::Command(DialogWindow& window, std::int32_t id, std::uint16_t code) {
  window_ = &window;
  OnCommand(id, code);
}

bool CDialog::OnCommand(std::int32_t id, std::uint16_t code) {
  if (code != notify::ButtonClicked) return false;
  if (id == id::Ok) { OnOK(); return true; }
  if (id == id::Cancel) { OnCancel(); return true; }
  return false;
}

void CDialog::EndDialog(std::intptr_t result) {
  if (window_) window_->EndDialog(result);
}

}  // namespace vellicor::platform
