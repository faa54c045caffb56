// The library's class factory rules (DllGetClassObject and IClassFactory), with the counting that
// keeps the library loaded while a client holds the factory or a server lock.
#pragma once

#include <cstdint>
#include <functional>

#include "addin/com/AddinObject.h"
#include "base/com/Guid.h"
#include "base/com/Hresult.h"

namespace vellicor {

class ClassFactory {
 public:
  // Builds a new, unreferenced add-in COM object. The Windows layer installs one that builds its
  // COM class (derived from AddinObject); the default builds a plain AddinObject.
  using Creator = std::function<AddinObject*()>;

  // DllGetClassObject: for CLSID_VellicorAddin the one shared factory (made on the first request)
  // with an added reference, when asked as IUnknown or IClassFactory (E_NOINTERFACE otherwise);
  // CLASS_E_CLASSNOTAVAILABLE for any other class.
  static HRESULT GetClassObject(const Guid& clsid, const Guid& iid, ClassFactory*& out);

  // References held by clients; the first one locks the module, the last one unlocks it.
  std::uint32_t AddRef();
  std::uint32_t Release();
  std::uint32_t RefCount() const { return refs_; }

  // IClassFactory::CreateInstance. An aggregating creation must ask for IUnknown
  // (CLASS_E_NOAGGREGATION otherwise). A new object that does not answer `iid` is destroyed
  // again and E_NOINTERFACE returned. On success `out` holds one reference, `which` the
  // interface asked for.
  HRESULT CreateInstance(bool aggregated, const Guid& iid, AddinObject*& out, AddinInterface& which);
  // IClassFactory::LockServer. An unlock without an outstanding lock is ignored.
  HRESULT LockServer(bool lock);

  static void SetCreator(Creator creator);

 private:
  ClassFactory() = default;
  std::uint32_t refs_ = 0;
  std::uint32_t serverLocks_ = 0;
};

}  // namespace vellicor
