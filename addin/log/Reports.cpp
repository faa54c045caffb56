#include "addin/log/Reports.h"

#include "base/text/Utf16.h"
#include "platform/Platform.h"

namespace vellicor {

std::u16string_view FileStem(std::u16string_view path) {
  auto slash = path.find_last_of(u"\\/");
  std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? name : name.substr(0, dot);
}

std::u16string ModuleTitle() {
  auto* shell = platform::Current().shell;
  return shell ? std::u16string(FileStem(shell->ModulePath())) : std::u16string(u"Vellicor");
}

void ShowReport(std::u16string_view text) {
  if (auto* ui = platform::Current().ui) ui->MessageBox(text, ModuleTitle(), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

int AskQuestion(std::u16string_view text) {
  auto* ui = platform::Current().ui;
  return ui ? ui->MessageBox(text, ModuleTitle(), platform::MB_YESNO | platform::MB_ICONQUESTION) : platform::IDNO;
}

std::u16string ComErrorText(HRESULT hr) {
  if (auto* shell = platform::Current().shell) {
    if (auto text = shell->SystemMessage(hr)) return *text;
  }
  auto bits = static_cast<std::uint32_t>(hr);
  if (bits >= 0x80040201u && bits <= 0x8004FFFFu)
    return text::Format(u"IDispatch error #%d", {static_cast<std::int64_t>(bits - 0x80040200u)});
  return text::Format(u"Unknown error 0x%0lX", {static_cast<std::int64_t>(bits)});
}

}  // namespace vellicor
