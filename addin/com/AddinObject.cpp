/*
 * Answers QueryInterface from a fixed table, with IUnknown handled before the table is searched.
 * References are counted without locking. A member holds the module lock for the object's whole
 * life.
 */
#include "addin/com/AddinObject.h"

#include "addin/com/ComModule.h"
#include "base/com/Identifiers.h"

namespace vellicor {

namespace {
constexpr InterfaceEntry kInterfaces[] = {
    {IID_IVellicorAddin, AddinInterface::VellicorAddin},
    {IID_ISupportErrorInfo, AddinInterface::SupportErrorInfo},
    {IID_IDispatch, AddinInterface::Dispatch},
    {IID__IDTExtensibility2, AddinInterface::DTExtensibility2},
    {IID_IRibbonExtensibility, AddinInterface::RibbonExtensibility},
};
}  // namespace

AddinObject::ModuleLock::ModuleLock() { ComModule::Instance().Lock(); }
AddinObject::ModuleLock::~ModuleLock() { ComModule::Instance().Unlock(); }

std::span<const InterfaceEntry> AddinObject::Interfaces() { return kInterfaces; }

std::optional<AddinInterface> AddinObject::FindInterface(const Guid& iid) {
  if (iid == IID_IUnknown) return AddinInterface::Unknown;
  for (const auto& e : kInterfaces)
    if (e.iid == iid) return e.which;
  return std::nullopt;
}

HRESULT AddinObject::InterfaceSupportsErrorInfo(const Guid& iid) {
  return iid == IID_IVellicorAddin ? hr::Ok : hr::False;
}

// The new count comes from the decrement itself, because refs_ must not be read after delete this.
std::uint32_t AddinObject::Release() {
  std::uint32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT AddinObject::QueryInterface(const Guid& iid, AddinInterface& out) {
  auto which = FindInterface(iid);
  if (!which) return hr::NoInterface;
  out = *which;
  // A successful query adds a reference, so the caller owns one reference for each interface
  // answered.
  AddRef();
  return hr::Ok;
}

}  // namespace vellicor
