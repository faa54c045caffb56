// The library's COM module: its object table, and the count of live COM objects and server locks
// that decides whether the library may be unloaded (DllCanUnloadNow).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/com/Guid.h"
#include "base/com/Hresult.h"

namespace vellicor {

// One creatable class of the library.
struct ClassEntry {
  Guid clsid;
  std::u16string_view progId;           // version independent
  std::u16string_view versionedProgId;
  std::u16string_view description;
};

class ComModule {
 public:
  static ComModule& Instance();

  // Start-up and shut-down of the library's application object: the object table and the type
  // library identifier become known, and are forgotten again.
  void Init();
  void Term();
  bool IsInitialized() const { return initialized_; }
  std::span<const ClassEntry> ObjectTable() const;
  const Guid& TypeLibrary() const;

  // A live object, a server lock or an external reference to the class factory. Both return the
  // new count.
  std::int32_t Lock() { return ++locks_; }
  std::int32_t Unlock() { return --locks_; }
  std::int32_t LockCount() const { return locks_; }

  // DllCanUnloadNow: S_OK when no COM object, no server lock and no object of the UI framework
  // (a dialog) is alive; otherwise S_FALSE.
  HRESULT CanUnloadNow() const;

 private:
  bool initialized_ = false;
  std::int32_t locks_ = 0;
};

}  // namespace vellicor
