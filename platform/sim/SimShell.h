// Shell services of the in-process backend.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace vellicor::platform::sim {

class SimShell final : public Shell {
 public:
  std::optional<std::u16string> DocumentsFolder() override { return documents; }
  bool Open(std::u16string_view path) override;
  std::u16string ModulePath() override { return modulePath; }
  bool CreateDirectory(std::u16string_view path) override;
  char16_t PathSeparator() const override { return separator; }
  std::optional<std::u16string> SystemMessage(HRESULT hr) override;

  std::optional<std::u16string> documents;
  std::u16string modulePath = u"Vellicor.dll";
  char16_t separator = u'/';
  bool openSucceeds = true;
  std::vector<std::u16string> opened;  // every path given to Open
  bool realDirectories = false;        // CreateDirectory creates folders on disk
};

}  // namespace vellicor::platform::sim
