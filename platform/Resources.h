// The add-in library's own resources (FindResourceW/LoadResource on Windows) and the system's
// picture loader (OleLoadPicture), which turns resource bytes into a picture object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/com/Hresult.h"
#include "addin/host/Dispatch.h"
#include "resources/Dialogs.h"

namespace vellicor::platform {

struct ResourceData {
  enum class State {
    Missing,     // no resource of that type and id
    Unloadable,  // found, but loading it failed
    Loaded,
  };
  State state = State::Missing;
  std::span<const std::byte> bytes;  // valid while the library is loaded
};

class ModuleResources {
 public:
  virtual ~ModuleResources() = default;
  // A resource of a named type ("IMAGE", "REGISTRY") with a numeric id.
  virtual ResourceData Find(std::u16string_view type, std::uint16_t id) = 0;
  // Creates a picture (IPictureDisp) from picture file bytes presented as a read-only stream:
  // the whole stream, not runnable. Returns the loader's HRESULT; `picture` is set on success.
  virtual HRESULT LoadPicture(std::span<const std::byte> bytes, DispatchPtr& picture) = 0;
  // The language the library's dialogs, menus and strings are shown in, as the system's resource
  // loader would choose among the library's languages: Japanese for a user whose UI language is
  // Japanese, English otherwise.
  virtual resources::Language UiLanguage() const = 0;
};

}  // namespace vellicor::platform
