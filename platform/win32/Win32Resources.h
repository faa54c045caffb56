// The library's own resources (FindResourceW, LoadResource) and the system's picture loader
// (OleLoadPicture over a stream on the bytes).
#pragma once

#include "platform/Resources.h"

namespace vellicor::platform::win32 {

class Win32Resources final : public ModuleResources {
 public:
  // `module` holds the resources; null = the module holding this code (the add-in library).
  explicit Win32Resources(void* module = nullptr);
  ResourceData Find(std::u16string_view type, std::uint16_t id) override;
  // The picture is an IPictureDisp behind a DispatchClient, so it can go back to COM callers.
  HRESULT LoadPicture(std::span<const std::byte> bytes, DispatchPtr& picture) override;

 private:
  void* module_;
};

}  // namespace vellicor::platform::win32
