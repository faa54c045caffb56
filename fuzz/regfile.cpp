// The registry export file of the settings store: a file that parses writes back, and what is
// written parses again to the same tree (the same bytes once more); a refused file leaves the
// tree as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/sim/RegFile.h"

using namespace vellicor;
using namespace vellicor::platform::sim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RegistryTree tree;
  RegValue marker{u"Marker", platform::reg::Dword, {std::byte{1}, std::byte{0}, std::byte{0}, std::byte{0}}};
  tree.currentUser.ChildOrCreate(u"Software").values[u"MARKER"] = marker;
  std::string before;
  VELLICOR_FUZZ_CHECK(FormatRegFile(tree, before));

  RegFileStatus status = ParseRegFile(bytes, tree);
  std::string written;
  RegFileStatus format = FormatRegFile(tree, written);
  if (!status) {
    VELLICOR_FUZZ_CHECK(!status.error.empty());
    VELLICOR_FUZZ_CHECK(format && written == before);
    return 0;
  }
  // A parsed tree is one the writer can write, and its file reads back to the same tree.
  VELLICOR_FUZZ_CHECK(format);
  RegistryTree again;
  VELLICOR_FUZZ_CHECK(ParseRegFile(written, again));
  std::string rewritten;
  VELLICOR_FUZZ_CHECK(FormatRegFile(again, rewritten));
  VELLICOR_FUZZ_CHECK(rewritten == written);
  return 0;
}
