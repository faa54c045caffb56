// Shell services: special folders, the "open" verb, this library's own path, directories.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/com/Hresult.h"

namespace vellicor::platform {

class Shell {
 public:
  virtual ~Shell() = default;

  // The user's Documents folder (CSIDL_PERSONAL), without a trailing separator, or nothing.
  virtual std::optional<std::u16string> DocumentsFolder() = 0;
  // ShellExecuteW(NULL, "open", path, ...); true when the shell accepted it.
  virtual bool Open(std::u16string_view path) = 0;
  // Full path of the add-in library (GetModuleFileNameW of the library's own module).
  virtual std::u16string ModulePath() = 0;
  virtual bool CreateDirectory(std::u16string_view path) = 0;
  // The folder separator of paths on this platform: '\\' on Windows.
  virtual char16_t PathSeparator() const = 0;
  // The system's message text for an HRESULT in the user's language, without the trailing
  // line break (FormatMessageW), or nothing when the system has none.
  virtual std::optional<std::u16string> SystemMessage(HRESULT hr) = 0;
};

// File name without folder and extension, for either separator.
std::u16string_view FileStem(std::u16string_view path);
// The caption of the add-in's message boxes: "Vellicor" for ...\Vellicor.dll (the installed
// shell's module path; "Vellicor" when no shell is installed).
std::u16string ModuleTitle();

}  // namespace vellicor::platform
