// The drawing-data text the companion publishes (layer names and the colour list), read as the
// options sheet reads it from the shared memory: UTF-16LE.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "options/DrawingData.h"

using namespace vellicor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text = fuzz::Utf16Of(data, size);
  options::DrawingData parsed = options::ParseDrawingData(text);
  // Nothing is made up: every name is a piece of the text.
  std::size_t units = 0;
  for (const auto& layer : parsed.layers) units += layer.size();
  VELLICOR_FUZZ_CHECK(units <= text.size());
  if (parsed.colours)
    for (const auto& colour : *parsed.colours) VELLICOR_FUZZ_CHECK(colour.name.size() <= text.size());
  return 0;
}
