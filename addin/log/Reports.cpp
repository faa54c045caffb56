/*
 * Shows message boxes through the platform's UI service and formats COM error codes. Without a UI
 * service, reports are dropped and questions answer IDNO.
 */
#include "addin/log/Reports.h"

#include "base/text/Utf16.h"
#include "platform/Platform.h"

namespace vellicor {

void ShowReport(std::u16string_view text) {
  if (auto* ui = platform::Current().ui) ui->MessageBox(text, ModuleTitle(), platform::mb::Ok | platform::mb::IconExclamation);
}

int AskQuestion(std::u16string_view text) {
  auto* ui = platform::Current().ui;
  return ui ? ui->MessageBox(text, ModuleTitle(), platform::mb::YesNo | platform::mb::IconQuestion) : platform::id::No;
}

std::u16string ComErrorText(HRESULT hr) {
  if (auto* shell = platform::Current().shell) {
    if (auto text = shell->SystemMessage(hr)) return *text;
  }
  auto bits = static_cast<std::uint32_t>(hr);
  // For example, 0x80040205 gives "IDispatch error #5".
  if (bits >= 0x80040201u && bits <= 0x8004FFFFu)
    return text::Format(u"IDispatch error #%d", {static_cast<std::int64_t>(bits - 0x80040200u)});
  return text::Format(u"Unknown error 0x%0lX", {static_cast<std::int64_t>(bits)});
}

}  // namespace vellicor
