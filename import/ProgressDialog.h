// CProgressDialog: the modeless progress window of an import (a text line and a bar).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Ui.h"

namespace vellicor {

class CProgressDialog {
 public:
  static constexpr std::u16string_view kTemplateName = u"IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F";
  static constexpr std::u16string_view kInitialText = u"Reading the Excel data...";

  // Creates and shows the window; a window that cannot be created leaves a silent object.
  CProgressDialog();
  ~CProgressDialog();  // closes and destroys the window

  void SetText(std::u16string_view text);
  void SetRange(std::int32_t lower, std::int32_t upper);
  void SetPos(std::int32_t pos);
  void SetStep(std::int32_t step);
  void StepIt();

 private:
  std::unique_ptr<platform::ProgressWindow> window_;
};

}  // namespace vellicor
