// The in-memory dialog template (DLGTEMPLATE followed by its DLGITEMTEMPLATEs) that
// CreateDialogIndirectParamW and DialogBoxIndirectParamW read, built from the table of
// resources/Dialogs. Standard library only, so its bytes can be checked anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "resources/Dialogs.h"

namespace vellicor::platform::win32 {

constexpr std::uint32_t kDsSetFont = 0x40;    // DS_SETFONT: point size and face follow the title
constexpr std::uint32_t kWsChild = 0x40000000u;

class DialogTemplateBytes {
 public:
  // The dialog's own controls, then `extra` (controls a backend adds, such as the progress
  // window's text and bar). Every control is made a child window. Caption, texts and font are
  // those of `language` (the texts of `extra` are taken as given).
  explicit DialogTemplateBytes(const resources::DialogTemplate& dialog,
                               resources::Language language = resources::Language::English,
                               std::span<const resources::ControlTemplate> extra = {});

  // DWORD-aligned, as the system requires of a template and of each item in it.
  const void* Data() const { return words_.data(); }
  std::size_t Size() const { return size_; }  // bytes

 private:
  std::vector<std::uint32_t> words_;
  std::size_t size_ = 0;
};

}  // namespace vellicor::platform::win32
