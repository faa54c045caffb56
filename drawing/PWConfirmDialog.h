// CVellicorPWConfirmDialog: how a document-store workbook goes back to the store after the
// import. Dialog 215: the document's name and four buttons.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Dialog.h"

namespace vellicor {

class CVellicorPWConfirmDialog : public platform::CDialog {
 public:
  // The hand-back choices.
  static constexpr std::int32_t kCheckIn = 1009;          // "Check In", the default button (OK)
  static constexpr std::int32_t kUpdateServerCopy = 1010;  // "Update Server Copy"
  static constexpr std::int32_t kFree = 1012;              // "Free"
  static constexpr std::int32_t kCancelled = 1013;         // "Cancel", the close box, or no dialog

  // `documentText` goes into the static text, for example "Document: Plan.xlsx".
  explicit CVellicorPWConfirmDialog(std::u16string documentText);

  std::int32_t Choice() const { return m_nChoice; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::int32_t id, std::uint16_t code) override;
  void OnOK() override;

 private:
  void Choose(std::int32_t choice);

  std::u16string m_strDocument;
  std::int32_t m_nChoice = kCancelled;
};

}  // namespace vellicor
