/*
 * Writes a Guid in upper-case registry form with braces, each field as fixed-width hex digits,
 * most significant first.
 */
#include "base/com/Guid.h"

namespace vellicor {

std::u16string Guid::ToString() const {
  constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string s = u"{";
  auto put = [&](std::uint64_t v, int digits) {
    for (int i = digits - 1; i >= 0; --i) s += kHex[(v >> (4 * i)) & 0xF];
  };
  put(data1, 8);
  s += u'-';
  put(data2, 4);
  s += u'-';
  put(data3, 4);
  s += u'-';
  // The first two data4 bytes form the fourth group; the other six form the last.
  put(data4[0], 2);
  put(data4[1], 2);
  s += u'-';
  for (int i = 2; i < 8; ++i) put(data4[i], 2);
  s += u'}';
  return s;
}

}  // namespace vellicor
