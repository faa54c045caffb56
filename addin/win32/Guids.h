// The core's Guid and the system's GUID, field by field.
#pragma once

#include "base/com/Guid.h"
#include "platform/win32/Win32.h"

namespace vellicor::library {

inline Guid FromIid(REFIID iid) {
  Guid g;
  g.data1 = iid.Data1;
  g.data2 = iid.Data2;
  g.data3 = iid.Data3;
  for (int i = 0; i < 8; ++i) g.data4[i] = iid.Data4[i];
  return g;
}

inline GUID ToIid(const Guid& guid) {
  GUID g{};
  g.Data1 = guid.data1;
  g.Data2 = guid.data2;
  g.Data3 = guid.data3;
  for (int i = 0; i < 8; ++i) g.Data4[i] = guid.data4[i];
  return g;
}

}  // namespace vellicor::library
