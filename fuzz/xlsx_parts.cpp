// The .xlsx loader from a list of parts (fuzz/PartsList.h) packed into a valid zip package
// (stored entries with correct CRCs), so that mutations reach the XML tokenizer and every part
// reader; the model's invariants are checked on what loads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/PartsList.h"
#include "fuzz/WorkbookChecks.h"
#include "xlsx/PackageFixture.h"

using namespace vellicor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFile scratch(".xlsx");
  std::vector<xlsx::testing::ZipItem> items;
  for (auto& part : fuzz::ReadPartsList(data, size)) {
    // The archive refuses a name twice; the first one stands.
    if (std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.name == part.first; })) continue;
    items.emplace_back(std::move(part.first), std::move(part.second));
    items.back().deflate = false;  // stored: deflating every input would cost more than loading it
  }
  std::string zip = xlsx::testing::MakeZip(items);
  const std::string& path = scratch.Write(zip.data(), zip.size());
  fuzz::LoadAndCheck(path);
  return 0;
}
