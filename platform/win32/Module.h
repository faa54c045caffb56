// The module (exe or DLL) that holds this code: the instance handle for window classes and
// dialogs, and the path GetModuleFileNameW gives for it.
#pragma once

#include <string>

namespace vellicor::platform::win32 {

// HINSTANCE of the module this code is linked into (the DLL when inside one), as a pointer.
void* ThisModule();
// Full path of a module; null means ThisModule(). Empty on failure.
std::u16string ModuleFileName(void* module = nullptr);
// The system's text for a Win32 error or HRESULT in the user's language, without the trailing
// line break; empty when the system has none.
std::u16string SystemText(unsigned long code);

}  // namespace vellicor::platform::win32
