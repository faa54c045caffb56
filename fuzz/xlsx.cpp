// The whole .xlsx loader over raw file bytes: the package, every part reader, and the model's
// invariants on what it loads.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "fuzz/WorkbookChecks.h"

using namespace vellicor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFile scratch(".xlsx");
  const std::string& path = scratch.Write(data, size);
  fuzz::LoadAndCheck(path);
  return 0;
}
