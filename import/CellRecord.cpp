/*
 * Clears cell records between cells and writes escaped text into their fixed UTF-16 fields, so
 * that each record goes out with no bytes left over from the cell before it.
 */
#include "import/CellRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "base/HostCodes.h"
#include "base/text/Utf16.h"

namespace vellicor {

void CellRecord::Reset() { Reset(std::size(text)); }

void CellRecord::Reset(std::size_t textUnits) {
  auto* bytes = reinterpret_cast<std::byte*>(this);
  // The record is cleared in three spans: everything before `text`, the first `textUnits` units of
  // `text`, and everything from `formula` to the end; only the unused tail of `text` (up to 8,192
  // bytes) is skipped.
  constexpr std::size_t kTextStart = offsetof(CellRecord, text), kTextEnd = offsetof(CellRecord, formula);
  std::memset(bytes, 0, kTextStart);
  std::memset(text, 0, std::min(textUnits, std::size(text)) * sizeof(char16_t));
  std::memset(bytes + kTextEnd, 0, sizeof *this - kTextEnd);
  cbSize = kSize;
  underline = xl::None;
}

// Worked example: capacity 4 and text "a{b" escape to widths 1, 2 and 1, so `escaped` is 4. "a"
// and "\{" fill units 0–2, and "b" no longer fits before the terminator, so the field holds "a\{"
// and 4 is returned.
std::size_t EscapeRecordText(std::u16string_view text, char16_t* field, std::size_t capacity) {
  std::size_t old = text::FieldLength(field, capacity);
  std::size_t n = 0, escaped = 0;
  // With capacity 0 nothing is written, and only the escaped length is measured.
  bool full = capacity == 0;
  for (char16_t c : text) {
    bool special = c == u'\\' || c == u'{' || c == u'}';
    std::size_t width = special ? 2 : 1;
    escaped += width;
    if (full || n + width > capacity - 1) {  // stop writing at the first unit that does not fit
      full = true;
      continue;
    }
    if (special) field[n++] = u'\\';
    field[n++] = c;
  }
  if (capacity == 0) return escaped;
  // A high surrogate cut off from its partner would leave half a character.
  std::size_t written = n;
  if (escaped > n && n > 0 && field[n - 1] >= 0xD800 && field[n - 1] <= 0xDBFF) --n;
  // Zeroes from the new end through the old content's terminator, so a shorter text leaves no tail
  // of the previous one. Because the clearing starts at `n`, a dropped high surrogate is zeroed
  // too.
  std::size_t clearTo = std::min(std::max(old, written) + 1, capacity);
  if (clearTo > n) std::memset(field + n, 0, (clearTo - n) * sizeof(char16_t));
  return escaped;
}

}  // namespace vellicor
