// Runs a registrar script against the registry: registration writes its keys and values,
// removal takes them away again without touching what other products keep beside them.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/com/Hresult.h"
#include "addin/registration/RegistrarParser.h"
#include "platform/Registry.h"

namespace vellicor::registration {

// HRESULT_FROM_WIN32.
constexpr HRESULT HresultFromWin32(LSTATUS status) {
  return status <= 0 ? static_cast<HRESULT>(status)
                     : MakeHresult((static_cast<std::uint32_t>(status) & 0xFFFFu) | 0x80070000u);
}

// A script that does not parse.
constexpr HRESULT E_BADSCRIPT = MakeHresult(0x80020009u);  // DISP_E_EXCEPTION, as the COM registrar answers

enum class Mode { Register, Unregister };

// Registration, key by key in script order: a ForceRemove key is first deleted with all its
// subkeys; every key is created or opened; its default and named values are written. Stops at the
// first refused registry call and returns its HRESULT.
//
// Removal, depth first: a ForceRemove key goes with everything below it; otherwise the named
// values the script gives are deleted, the subkeys handled, and the key deleted once it has no
// subkeys left (a key that keeps subkeys keeps its values too). A key for which the script gives no data at all (a shared
// path key such as Software or Addins) is deleted only when it holds no values either. NoRemove
// keys are never deleted, but their subkeys are handled. Missing keys and values are no error.
HRESULT RunScript(const Script& script, Mode mode, platform::RegistryApi& registry);

// Expands the replacements, parses and runs; a script that does not parse gives E_BADSCRIPT and
// its error in `error` (when given).
HRESULT RunScript(std::u16string_view script, std::span<const Replacement> replacements, Mode mode,
                  platform::RegistryApi& registry, ScriptError* error = nullptr);

// Deletes a key with all its subkeys. ERROR_SUCCESS also when the key is missing.
LSTATUS DeleteKeyTree(platform::RegistryApi& registry, platform::RegKey parent, std::u16string_view name);

// DllRegisterServer / DllUnregisterServer: the add-in class's registrar script with %MODULE% set
// to the library's full path, then the type library (registered or unregistered by the Windows
// layer's callback; none in-process). S_OK, or the HRESULT of the first failure.
HRESULT RegisterServer(std::u16string_view modulePath, platform::RegistryApi& registry,
                       const std::function<HRESULT()>& registerTypeLibrary = {});
HRESULT UnregisterServer(std::u16string_view modulePath, platform::RegistryApi& registry,
                         const std::function<HRESULT()>& unregisterTypeLibrary = {});

}  // namespace vellicor::registration
