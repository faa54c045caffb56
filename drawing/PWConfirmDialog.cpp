/*
 * Shows the hand-back dialog: the document text goes in at start-up. Check In (OK), Update Server
 * Copy and Free each store their code and end the dialog with OK.
 */
#include "drawing/PWConfirmDialog.h"

#include "platform/Ui.h"
#include "resources/Dialogs.h"

namespace vellicor {

CVellicorPWConfirmDialog::CVellicorPWConfirmDialog(std::u16string documentText)
    : CDialog(resources::FindDialog(resources::IDD_PW_CONFIRM)), m_strDocument(std::move(documentText)) {}

bool CVellicorPWConfirmDialog::OnInitDialog() {
  Window().SetItemText(resources::IDC_PW_DOCUMENT, m_strDocument);
  return true;
}

bool CVellicorPWConfirmDialog::OnCommand(std::int32_t id, std::uint16_t code) {
  if (code == platform::notify::ButtonClicked && id == resources::IDC_PW_UPDATE_SERVER) {
    Choose(kUpdateServerCopy);
    return true;
  }
  if (code == platform::notify::ButtonClicked && id == resources::IDC_PW_FREE) {
    Choose(kFree);
    return true;
  }
  // Cancel and every other command go to the base class, so the choice stays kCancelled.
  return CDialog::OnCommand(id, code);
}

void CVellicorPWConfirmDialog::OnOK() { Choose(kCheckIn); }

void CVellicorPWConfirmDialog::Choose(std::int32_t choice) {
  m_nChoice = choice;
  EndDialog(platform::id::Ok);
}

}  // namespace vellicor
