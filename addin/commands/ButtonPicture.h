// The add-in's button picture (resource IMAGE 210) as a picture object, for the two picture
// methods of the automation interface.
#pragma once

#include "base/com/Hresult.h"
#include "addin/host/Dispatch.h"

namespace vellicor {

// S_FALSE without a picture when the library has no such resource; S_OK without a picture when
// it cannot be loaded; otherwise the picture loader's HRESULT, and the picture on success.
HRESULT LoadButtonPicture(DispatchPtr& picture);

}  // namespace vellicor
