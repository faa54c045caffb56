/*
 * Forwards calls on the published automation object to the add-in through a weak reference, and
 * resolves names to DISPIDs first. Each call checks the weak reference again, so once the add-in
 * has reset it, every call answers kObjectDisconnected.
 */
#include "addin/automation/AutomationObject.h"

#include "addin/automation/AddinMethods.h"

namespace vellicor {

Variant AddinAutomation::Invoke(host::Member member, DispKind, std::span<const Variant>) {
  throw ComError(hr::DispMemberNotFound, u"Unknown member " + std::u16string(host::MemberName(member)));
}

HRESULT AddinAutomation::Query(HostInterface, std::shared_ptr<Dispatch>& out) {
  out = nullptr;
  return hr::NoInterface;
}

CVellicorAddin* AddinAutomation::Addin() const {
  auto alive = addin_.lock();
  return alive ? *alive : nullptr;
}

HRESULT AddinAutomation::CallMethod(std::u16string_view name, std::span<const Variant> args, Variant* result) {
  const AddinMethod* method = FindAddinMethod(name);
  if (!method) return hr::DispUnknownName;
  return CallMethod(method->dispid, args, result);
}

HRESULT AddinAutomation::CallMethod(std::int32_t dispid, std::span<const Variant> args, Variant* result) {
  auto alive = addin_.lock();
  // Both an expired reference and a null stored pointer count as disconnected.
  if (!alive || !*alive) return kObjectDisconnected;
  return InvokeAddinMethod(**alive, dispid, args, result);
}

}  // namespace vellicor
