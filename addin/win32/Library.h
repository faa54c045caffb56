// The add-in library as a loaded module: its instance handle and path, the Win32 platform services
// it installs for its own code, and the scope that every entry point opens so that the library's
// resources, windows and registry are the current ones for the call.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace vellicor::library {

// DLL_PROCESS_ATTACH: remembers the module, installs its platform services, starts the
// application object (the COM module) and the class factory's creator.
void Attach(void* module);
// DLL_PROCESS_DETACH. When the process is ending (`processEnding`) nothing is torn down: other
// libraries may be gone already.
void Detach(bool processEnding);

void* Module();             // the library's HINSTANCE
std::u16string ModulePath();  // its full path

// Makes the library current for the duration of an entry point from outside: its services (and
// through them its own resources) are the installed ones, whatever a caller installed before.
class Scope {
 public:
  Scope();
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  platform::Services previous_;
};

}  // namespace vellicor::library
