/*
 * Fills one Services table with pointers to this object's own backend members and installs it,
 * keeping the table installed before so the destructor can put it back.
 */
#include "platform/win32/Win32Platform.h"

namespace vellicor::platform::win32 {

Win32Platform::Win32Platform(void* module)
    : windows(module), shell(module), ui(module), dialogs(module), resources(module), sheets(module) {
  services_.windows = &windows;
  services_.registry = &registry;
  services_.shell = &shell;
  services_.ui = &ui;
  services_.files = &files;
  services_.clock = &clock;
  services_.dialogs = &dialogs;
  services_.resources = &resources;
  services_.clipboard = &clipboard;
  services_.sheets = &sheets;
  services_.commonDialogs = &commonDialogs;
  services_.sharedMemory = &sharedMemory;
  services_.fileReader = &fileReader;
  // Install hands back the table it replaces.
  previous_ = Install(services_);
}

Win32Platform::~Win32Platform() { Install(previous_); }

}  // namespace vellicor::platform::win32
