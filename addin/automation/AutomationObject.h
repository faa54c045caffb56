// The add-in's automation object as the core publishes it on its COM add-in entry: what a macro,
// the companion or another add-in reaches as COMAddIns("Vellicor.Vellicor2025").Object. It calls
// IVellicorAddin's methods by name or DISPID while the add-in object lives, and answers
// kObjectDisconnected afterwards, like a COM object whose server has gone.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "addin/host/Dispatch.h"

namespace vellicor {

class CVellicorAddin;

// RPC_E_DISCONNECTED: "The object invoked has disconnected from its clients."
constexpr HRESULT kObjectDisconnected = MakeHresult(0x80010108u);

class AddinAutomation final : public Dispatch {
 public:
  explicit AddinAutomation(std::weak_ptr<CVellicorAddin*> addin) : addin_(std::move(addin)) {}

  // The add-in has no host-object members: DISP_E_MEMBERNOTFOUND.
  Variant Invoke(host::Member member, DispKind kind, std::span<const Variant> args) override;
  HRESULT Query(HostInterface iid, std::shared_ptr<Dispatch>& out) override;

  // IDispatch::GetIDsOfNames + Invoke: DISP_E_UNKNOWNNAME for a name that is no method.
  HRESULT CallMethod(std::u16string_view name, std::span<const Variant> args, Variant* result = nullptr);
  HRESULT CallMethod(std::int32_t dispid, std::span<const Variant> args, Variant* result = nullptr);

  // The add-in object behind it, or null once it is gone.
  CVellicorAddin* Addin() const;

 private:
  std::weak_ptr<CVellicorAddin*> addin_;
};

}  // namespace vellicor
