// The whole Windows backend in one object: construct it, and it installs itself as the
// process's platform until it goes away (like the in-process SimPlatform).
//
//   int wmain() {
//     vellicor::platform::win32::Win32Platform platform;          // real windows, registry, ...
//     platform.ui.responder = [](const auto&) { return 1; };        // no box is ever shown
//     ...
//   }
//
// Windows created through it belong to the constructing thread, which must pump messages
// (or wait in SendMessageW) for other processes to reach them.
#pragma once

#include "platform/Platform.h"
#include "platform/win32/Win32Clipboard.h"
#include "platform/win32/Win32CommonDialogs.h"
#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32FileReader.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32PropertySheet.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Resources.h"
#include "platform/win32/Win32SharedMemory.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32Ui.h"
#include "platform/win32/Win32Windows.h"

namespace vellicor::platform::win32 {

class Win32Platform {
 public:
  // `module` (an HINSTANCE) owns the window class, the dialogs and the resources and is the
  // path ModulePath gives; null = the module holding this code (the DLL when linked into one).
  explicit Win32Platform(void* module = nullptr);
  ~Win32Platform();  // restores the services installed before
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  const Services& Installed() const { return services_; }

  Win32Windows windows;
  Win32Registry registry;
  Win32Shell shell;
  Win32Ui ui;
  Win32Files files;
  Win32Clock clock;
  Win32Dialogs dialogs;
  Win32Resources resources;
  Win32Clipboard clipboard;
  Win32PropertySheets sheets;
  Win32CommonDialogs commonDialogs;
  Win32SharedMemory sharedMemory;
  Win32FileReader fileReader;

 private:
  Services services_;
  Services previous_;
};

}  // namespace vellicor::platform::win32
