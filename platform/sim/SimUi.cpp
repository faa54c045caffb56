/*
 * Records message boxes and progress windows for tests to inspect, with hooks that replace the
 * default answers.
 */
#include "platform/sim/SimUi.h"

namespace vellicor::platform::sim {

int SimUi::MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t style) {
  MessageBoxCall call{std::u16string(text), std::u16string(caption), style};
  messages.push_back(call);
  if (responder) return responder(call);
  // Without a responder, the low four style bits decide: Yes for YesNo and YesNoCancel, Ok for
  // anything else.
  return (style & 0xF) == mb::YesNo || (style & 0xF) == mb::YesNoCancel ? id::Yes : id::Ok;
}

std::unique_ptr<ProgressWindow> SimUi::CreateProgressWindow(std::u16string_view templateName) {
  // A factory bypasses recording, so progress only gains states made here.
  if (progressFactory) return progressFactory(templateName);
  auto state = std::make_shared<ProgressState>();
  state->templateName = std::u16string(templateName);
  progress.push_back(state);
  return std::make_unique<HeadlessProgress>(state);
}

}  // namespace vellicor::platform::sim
