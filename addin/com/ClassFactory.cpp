#include "addin/com/ClassFactory.h"

#include <memory>
#include <new>

#include "addin/com/ComModule.h"
#include "base/com/Identifiers.h"

namespace vellicor {

namespace {
ClassFactory::Creator& CurrentCreator() {
  static ClassFactory::Creator creator;
  return creator;
}
}  // namespace

void ClassFactory::SetCreator(Creator creator) { CurrentCreator() = std::move(creator); }

HRESULT ClassFactory::GetClassObject(const Guid& clsid, const Guid& iid, ClassFactory*& out) {
  out = nullptr;
  bool known = false;
  for (const auto& entry : ComModule::Instance().ObjectTable()) known = known || entry.clsid == clsid;
  if (!known) return hr::ClassNotAvailable;
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return hr::NoInterface;
  static ClassFactory shared;  // one factory for the life of the library
  shared.AddRef();
  out = &shared;
  return hr::Ok;
}

std::uint32_t ClassFactory::AddRef() {
  if (refs_++ == 0) ComModule::Instance().Lock();
  return refs_;
}

std::uint32_t ClassFactory::Release() {
  if (refs_ == 0) return 0;  // the factory is static: an extra release must not unbalance the module
  if (--refs_ == 0) ComModule::Instance().Unlock();
  return refs_;
}

HRESULT ClassFactory::CreateInstance(bool aggregated, const Guid& iid, AddinObject*& out, AddinInterface& which) {
  out = nullptr;
  if (aggregated && iid != IID_IUnknown) return hr::ClassNoAggregation;
  AddinObject* object = nullptr;
  try {
    object = CurrentCreator() ? CurrentCreator()() : new AddinObject();
  } catch (const std::bad_alloc&) {
    return hr::OutOfMemory;
  }
  if (!object) return hr::OutOfMemory;
  // Hold a reference while asking, so that a refused interface destroys the new object.
  object->AddRef();
  HRESULT hr = object->QueryInterface(iid, which);
  object->Release();
  if (Failed(hr)) return hr;
  out = object;
  return hr::Ok;
}

HRESULT ClassFactory::LockServer(bool lock) {
  // An unlock without a lock of its own would take a live object's count away and let the
  // library be unloaded under it; it is ignored.
  if (lock) {
    ++serverLocks_;
    ComModule::Instance().Lock();
  } else if (serverLocks_ > 0) {
    --serverLocks_;
    ComModule::Instance().Unlock();
  }
  return hr::Ok;
}

}  // namespace vellicor
