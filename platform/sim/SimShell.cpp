/*
 * Fakes shell calls for tests. Open logs each path and returns the configured outcome,
 * CreateDirectory touches the disk only when realDirectories is set, and SystemMessage maps a
 * fixed set of codes to the system's English texts.
 */
#include "platform/sim/SimShell.h"

#include <filesystem>
#include <system_error>

namespace vellicor::platform::sim {

// The path is logged before the outcome, so failed opens are recorded too.
bool SimShell::Open(std::u16string_view path) {
  opened.emplace_back(path);
  return openSucceeds;
}

bool SimShell::CreateDirectory(std::u16string_view path) {
  // Without realDirectories every call succeeds and nothing is created.
  if (!realDirectories) return true;
  std::error_code ec;
  // With the error_code overload, a folder that already exists or any error gives false instead of
  // throwing.
  return std::filesystem::create_directory(std::filesystem::path(std::u16string(path)), ec);
}

std::optional<std::u16string> SimShell::SystemMessage(HRESULT hr) {
  // The texts the system gives for the common codes, in English.
  struct Text { HRESULT hr; std::u16string_view text; };
  static constexpr Text kTexts[] = {
      {hr::NotImpl, u"Not implemented"},
      {hr::NoInterface, u"No such interface supported"},
      {hr::Pointer, u"Invalid pointer"},
      {hr::Abort, u"Operation aborted"},
      {hr::Fail, u"Unspecified error"},
      {hr::Unexpected, u"Catastrophic failure"},
      {hr::AccessDenied, u"Access is denied."},
      {hr::OutOfMemory, u"Not enough memory resources are available to complete this operation."},
      {hr::InvalidArg, u"The parameter is incorrect."},
      {hr::DispUnknownInterface, u"Unknown interface."},
      {hr::DispMemberNotFound, u"Member not found."},
      {hr::DispParamNotFound, u"Parameter not found."},
      {hr::DispTypeMismatch, u"Type mismatch."},
      {hr::DispUnknownName, u"Unknown name."},
      {hr::DispException, u"Exception occurred."},
      {hr::DispOverflow, u"Out of present range."},
      {hr::DispBadIndex, u"Invalid index."},
      {hr::DispBadParamCount, u"Invalid number of parameters."},
  };
  // Linear search; any code not in the table gives nullopt.
  for (const auto& t : kTexts)
    if (t.hr == hr) return std::u16string(t.text);
  return std::nullopt;
}

}  // namespace vellicor::platform::sim
