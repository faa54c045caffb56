// A host object that is itself a COM object (DispatchClient, or an object of the COM layer):
// it can be handed to IDispatch callers as it is, for example as an argument of a host call.
#pragma once

struct IDispatch;

namespace vellicor::platform::win32 {

class ComExportable {
 public:
  virtual ~ComExportable() = default;
  // A new reference to the object's IDispatch.
  virtual IDispatch* NewComReference() = 0;
};

}  // namespace vellicor::platform::win32
