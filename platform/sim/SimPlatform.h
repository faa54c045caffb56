// The whole in-process backend in one object: construct it, and it installs itself as the
// process's platform until it goes away.
#pragma once

#include "platform/Platform.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimCommonDialogs.h"
#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimFileReader.h"
#include "platform/sim/SimFiles.h"
#include "platform/sim/SimPropertySheet.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimResources.h"
#include "platform/sim/SimSharedMemory.h"
#include "platform/sim/SimShell.h"
#include "platform/sim/SimUi.h"
#include "platform/sim/SimWindows.h"

namespace vellicor::platform::sim {

class SimPlatform {
 public:
  // With no store given, the registry lives in memory.
  explicit SimPlatform(RegistryStore* store = nullptr);
  ~SimPlatform();
  SimPlatform(const SimPlatform&) = delete;
  SimPlatform& operator=(const SimPlatform&) = delete;

  // Swaps the file system (for example to real files on disk).
  void UseFiles(FileSystem& files);
  void UseClock(Clock& clock);
  // Swaps the named shared memory (for example to blocks other processes publish).
  void UseSharedMemory(SharedMemory& shared);

  MemoryRegistryStore memoryStore;
  SimRegistry registry;
  SimWindows windows;
  SimShell shell;
  SimUi ui;
  MemoryFiles files;
  FixedClock clock;
  SimDialogs dialogs;
  SimResources resources;
  SimClipboard clipboard;
  SimPropertySheets sheets;
  SimCommonDialogs commonDialogs;
  SimSharedMemory sharedMemory;
  SimFileReader fileReader{files};

 private:
  void Reinstall();
  Services services_;
  Services previous_;
};

}  // namespace vellicor::platform::sim
