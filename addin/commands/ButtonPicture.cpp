#include "addin/commands/ButtonPicture.h"

#include "platform/Platform.h"
#include "platform/Resources.h"
#include "resources/ButtonBitmap.h"

namespace vellicor {

HRESULT LoadButtonPicture(DispatchPtr& picture) {
  picture = nullptr;
  auto* resources = platform::Current().resources;
  if (!resources) return S_FALSE;
  platform::ResourceData data = resources->Find(resources::kButtonImageType, resources::kButtonImageId);
  switch (data.state) {
    case platform::ResourceData::State::Missing: return S_FALSE;
    case platform::ResourceData::State::Unloadable: return S_OK;
    case platform::ResourceData::State::Loaded: break;
  }
  return resources->LoadPicture(data.bytes, picture);
}

}  // namespace vellicor
