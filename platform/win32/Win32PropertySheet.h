// Property sheets of the UI framework over the system's PropertySheetW: every page an
// in-memory template built from the table, created by the system at its first activation; the
// pages' notifications (kill-active, apply, reset) and commands go to the handler, and the
// frame is subclassed so that added buttons, menu commands and Help reach the sheet. Owner-drawn
// combo boxes of the pages draw colour items (swatch and name).
#pragma once

#include "platform/PropertySheet.h"

namespace vellicor::platform::win32 {

class Win32PropertySheets final : public PropertySheetSystem {
 public:
  // `module` holds the pages; null = the module holding this code.
  explicit Win32PropertySheets(void* module = nullptr);
  // An exception thrown by the handler cancels the sheet and comes out of DoModal.
  std::intptr_t DoModal(std::u16string_view caption, std::span<const resources::DialogTemplate* const> pages,
                        std::int32_t startPage, PropertySheetHandler& handler) override;

 private:
  void* module_;
};

}  // namespace vellicor::platform::win32
