// The library's own resources (FindResourceW, LoadResource) and the system's picture loader
// (OleLoadPicture over a stream on the bytes).
#pragma once

#include "platform/Resources.h"

namespace vellicor::platform::win32 {

// The library's language for the user's default UI language (GetUserDefaultUILanguage): Japanese
// when its primary language is Japanese, English otherwise. Under Wine the UI language follows
// LC_ALL or LANG, so LC_ALL=ja_JP.UTF-8 shows the Japanese resources.
resources::Language UserUiLanguage();
resources::Language LanguageForLangId(std::uint16_t langId);

class Win32Resources final : public ModuleResources {
 public:
  // `module` holds the resources; null = the module holding this code (the add-in library).
  explicit Win32Resources(void* module = nullptr);
  ResourceData Find(std::u16string_view type, std::uint16_t id) override;
  // The picture is an IPictureDisp behind a DispatchClient, so it can go back to COM callers.
  HRESULT LoadPicture(std::span<const std::byte> bytes, DispatchPtr& picture) override;
  resources::Language UiLanguage() const override { return UserUiLanguage(); }

 private:
  void* module_;
};

}  // namespace vellicor::platform::win32
