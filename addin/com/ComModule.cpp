/*
 * Keeps one process-wide module that holds a one-class object table and a lock count.
 */
#include "addin/com/ComModule.h"

#include "base/com/Identifiers.h"
#include "platform/Dialog.h"

namespace vellicor {

namespace {
constexpr ClassEntry kObjectTable[] = {
    {CLSID_VellicorAddin, kProgId, kVersionedProgId, u"Vellicor2025 Class"},
};
}  // namespace

ComModule& ComModule::Instance() {
  static ComModule module;
  return module;
}

void ComModule::Init() { initialized_ = true; }
void ComModule::Term() { initialized_ = false; }

std::span<const ClassEntry> ComModule::ObjectTable() const { return kObjectTable; }
const Guid& ComModule::TypeLibrary() const { return LIBID_VELLICORLib; }

// The library may unload only when both counts are zero; a remaining lock or any live dialog
// answers S_FALSE.
HRESULT ComModule::CanUnloadNow() const {
  return locks_ == 0 && platform::CDialog::LiveCount() == 0 ? hr::Ok : hr::False;
}

}  // namespace vellicor
