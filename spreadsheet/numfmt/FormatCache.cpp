// A sheet uses a handful of format codes over thousands of cells: each thread keeps the last few
// parsed codes so that rendering a cell's text does not tokenize its code again.
#include <array>
#include <string>

#include "spreadsheet/numfmt/NumberFormat.h"
#include "spreadsheet/numfmt/Sections.h"

namespace vellicor::numfmt::detail {
namespace {

constexpr std::size_t kEntries = 16;  // codes kept per thread, replaced oldest first

struct Entry {
  std::u16string code;
  Format format;
  bool used = false;
};

struct Cache {
  std::array<Entry, kEntries> entries;
  std::size_t next = 0;  // the slot the next new code takes
};

}  // namespace

const Format& ParsedFormat(std::u16string_view code) {
  thread_local Cache cache;
  for (const Entry& e : cache.entries)
    if (e.used && e.code == code) return e.format;
  Entry& slot = cache.entries[cache.next];
  cache.next = (cache.next + 1) % kEntries;
  slot.format = ParseFormat(code);
  slot.code.assign(code);
  slot.used = true;
  return slot.format;
}

}  // namespace vellicor::numfmt::detail
