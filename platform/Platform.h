// The process-wide set of platform services. The Windows library installs the Win32 backend
// when it loads; tests and the Linux tools install the in-process backend.
#pragma once

#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/Ui.h"
#include "platform/Window.h"

namespace vellicor::platform {

class DialogSystem;     // platform/Dialog.h
class ModuleResources;  // platform/Resources.h
class PropertySheetSystem;  // platform/PropertySheet.h
class CommonDialogs;        // platform/CommonDialogs.h
class SharedMemory;         // platform/SharedMemory.h
class FileReader;           // platform/FileReader.h

struct Services {
  WindowSystem* windows = nullptr;
  RegistryApi* registry = nullptr;
  Shell* shell = nullptr;
  Ui* ui = nullptr;
  FileSystem* files = nullptr;
  Clock* clock = nullptr;
  DialogSystem* dialogs = nullptr;     // modal dialogs of the UI framework
  ModuleResources* resources = nullptr;  // the library's own resources, the picture loader
  Clipboard* clipboard = nullptr;
  PropertySheetSystem* sheets = nullptr;   // modal property sheets
  CommonDialogs* commonDialogs = nullptr;  // file dialogs, folder browser, pop-up menus
  SharedMemory* sharedMemory = nullptr;    // named mappings published by the companion
  FileReader* fileReader = nullptr;        // option files
};

// The installed services; every member is set once a backend is installed.
const Services& Current();
// Installs a backend; returns the previous one (restored by the caller when it is done).
Services Install(const Services& services);

class ScopedInstall {
 public:
  explicit ScopedInstall(const Services& s) : previous_(Install(s)) {}
  ~ScopedInstall() { Install(previous_); }
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

 private:
  Services previous_;
};

}  // namespace vellicor::platform
