/*
 * Looks up the button image resource through the current platform's resource service and turns its
 * bytes into a picture object; a missing resource or a missing service gives S_FALSE, and an
 * unloadable one gives S_OK.
 */
#include "addin/commands/ButtonPicture.h"

#include "platform/Platform.h"
#include "platform/Resources.h"
#include "resources/ButtonBitmap.h"

namespace vellicor {

HRESULT LoadButtonPicture(DispatchPtr& picture) {
  // Cleared first, so that every early return leaves the caller without a picture.
  picture = nullptr;
  auto* resources = platform::Current().resources;
  if (!resources) return hr::False;
  platform::ResourceData data = resources->Find(resources::kButtonImageType, resources::kButtonImageId);
  switch (data.state) {
    case platform::ResourceData::State::Missing: return hr::False;
    case platform::ResourceData::State::Unloadable: return hr::Ok;
    case platform::ResourceData::State::Loaded: break;
  }
  return resources->LoadPicture(data.bytes, picture);
}

}  // namespace vellicor
