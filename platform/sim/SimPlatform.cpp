/*
 * Gathers the in-process services into one table and installs it as the process's platform on
 * construction; the destructor reinstalls the table it replaced. The Use* methods repoint one
 * entry and install the table again.
 */
#include "platform/sim/SimPlatform.h"

namespace vellicor::platform::sim {

// registry uses the given store, else memoryStore, which is declared earlier and so is already
// constructed.
SimPlatform::SimPlatform(RegistryStore* store) : registry(store ? *store : memoryStore) {
  // December 10, 2025 20:14:05
  clock.time.tm_year = 125;
  clock.time.tm_mon = 11;
  clock.time.tm_mday = 10;
  clock.time.tm_hour = 20;
  clock.time.tm_min = 14;
  clock.time.tm_sec = 5;
  services_ = Services{&windows, &registry, &shell, &ui, &files, &clock};
  services_.dialogs = &dialogs;
  services_.resources = &resources;
  services_.clipboard = &clipboard;
  services_.sheets = &sheets;
  services_.commonDialogs = &commonDialogs;
  services_.sharedMemory = &sharedMemory;
  services_.fileReader = &fileReader;
  previous_ = Install(services_);
}

SimPlatform::~SimPlatform() { Install(previous_); }

// Only the address is kept, so the swapped object must outlive this platform or a later swap.
void SimPlatform::UseFiles(FileSystem& f) { services_.files = &f; Reinstall(); }
void SimPlatform::UseClock(Clock& c) { services_.clock = &c; Reinstall(); }
void SimPlatform::UseSharedMemory(SharedMemory& s) { services_.sharedMemory = &s; Reinstall(); }
void SimPlatform::Reinstall() { Install(services_); }

}  // namespace vellicor::platform::sim
