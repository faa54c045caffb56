// Shell services of Windows: the Documents folder, the "open" verb, the library's own path,
// directories, and the system's message texts.
#pragma once

#include "platform/Shell.h"

namespace vellicor::platform::win32 {

class Win32Shell final : public Shell {
 public:
  // `module` is the library whose path ModulePath gives; null = the module holding this code.
  explicit Win32Shell(void* module = nullptr) : module_(module) {}

  std::optional<std::u16string> DocumentsFolder() override;
  bool Open(std::u16string_view path) override;
  std::u16string ModulePath() override;
  bool CreateDirectory(std::u16string_view path) override;
  char16_t PathSeparator() const override { return u'\\'; }
  std::optional<std::u16string> SystemMessage(HRESULT hr) override;

 private:
  void* module_;
};

}  // namespace vellicor::platform::win32
