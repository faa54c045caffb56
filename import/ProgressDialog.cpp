/*
 * Wraps a platform progress window that the constructor creates and shows at once. Each setter
 * forwards to that window, and does nothing when the platform has no UI or the window could not be
 * created.
 */
#include "import/ProgressDialog.h"

#include "platform/Platform.h"

namespace vellicor {

CProgressDialog::CProgressDialog() {
  // The window exists only when a UI is present and creation succeeds; every method checks window_
  // for this reason.
  if (auto* ui = platform::Current().ui) window_ = ui->CreateProgressWindow(kTemplateName);
  if (window_) {
    window_->SetText(kInitialText);
    window_->Show();
  }
}

CProgressDialog::~CProgressDialog() = default;

void CProgressDialog::SetText(std::u16string_view text) { if (window_) window_->SetText(text); }
void CProgressDialog::SetRange(std::int32_t lower, std::int32_t upper) { if (window_) window_->SetRange(lower, upper); }
void CProgressDialog::SetPos(std::int32_t pos) { if (window_) window_->SetPos(pos); }
void CProgressDialog::SetStep(std::int32_t step) { if (window_) window_->SetStep(step); }
void CProgressDialog::StepIt() { if (window_) window_->StepIt(); }

}  // namespace vellicor
