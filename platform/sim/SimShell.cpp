#include "platform/sim/SimShell.h"

#include <filesystem>
#include <system_error>

namespace vellicor::platform::sim {

bool SimShell::Open(std::u16string_view path) {
  opened.emplace_back(path);
  return openSucceeds;
}

bool SimShell::CreateDirectory(std::u16string_view path) {
  if (!realDirectories) return true;
  std::error_code ec;
  return std::filesystem::create_directory(std::filesystem::path(std::u16string(path)), ec);
}

std::optional<std::u16string> SimShell::SystemMessage(HRESULT hr) {
  // The texts the system gives for the common codes, in English.
  struct Text { HRESULT hr; std::u16string_view text; };
  static constexpr Text kTexts[] = {
      {E_NOTIMPL, u"Not implemented"},
      {E_NOINTERFACE, u"No such interface supported"},
      {E_POINTER, u"Invalid pointer"},
      {E_ABORT, u"Operation aborted"},
      {E_FAIL, u"Unspecified error"},
      {E_UNEXPECTED, u"Catastrophic failure"},
      {E_ACCESSDENIED, u"Access is denied."},
      {E_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
      {E_INVALIDARG, u"The parameter is incorrect."},
      {DISP_E_UNKNOWNINTERFACE, u"Unknown interface."},
      {DISP_E_MEMBERNOTFOUND, u"Member not found."},
      {DISP_E_PARAMNOTFOUND, u"Parameter not found."},
      {DISP_E_TYPEMISMATCH, u"Type mismatch."},
      {DISP_E_UNKNOWNNAME, u"Unknown name."},
      {DISP_E_EXCEPTION, u"Exception occurred."},
      {DISP_E_OVERFLOW, u"Out of present range."},
      {DISP_E_BADINDEX, u"Invalid index."},
      {DISP_E_BADPARAMCOUNT, u"Invalid number of parameters."},
  };
  for (const auto& t : kTexts)
    if (t.hr == hr) return std::u16string(t.text);
  return std::nullopt;
}

}  // namespace vellicor::platform::sim
