// The number-format pipeline: tokenizer, sections, classification and both renderers.
//
//   input := flags (1 byte: bit 0 the 1904 date system, bit 1 the code as UTF-16LE, else UTF-8)
//            | value (8 bytes, an IEEE double, little-endian) | format code
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/text/Utf16.h"
#include "fuzz/FuzzSupport.h"
#include "spreadsheet/numfmt/NumberFormat.h"
#include "spreadsheet/numfmt/Sections.h"

using namespace vellicor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  const std::uint8_t flags = data[0];
  double value;
  std::memcpy(&value, data + 1, sizeof value);
  const std::uint8_t* rest = data + 9;
  const std::size_t restSize = size - 9;
  std::u16string code = (flags & 2) ? fuzz::Utf16Of(rest, restSize)
                                    : text::FromUtf8(std::string_view(reinterpret_cast<const char*>(rest), restSize));

  numfmt::detail::Format format = numfmt::detail::ParseFormat(code);
  VELLICOR_FUZZ_CHECK(format.sections.size() <= 4);
  if (code.size() > numfmt::kMaxFormatCodeLength) VELLICOR_FUZZ_CHECK(format.sections.empty());
  (void)numfmt::Classify(code);

  // A format shows its number in bounded text: the code's literals, at most a few hundred
  // digits of a double, and its grouping.
  const std::size_t bound = (code.size() + 1) * 1000;
  numfmt::Rendered number = numfmt::FormatNumber(code, value, flags & 1);
  VELLICOR_FUZZ_CHECK(number.text.size() <= bound);
  numfmt::Rendered shown = numfmt::FormatText(code, u"Grain \u00e9 store");
  VELLICOR_FUZZ_CHECK(shown.text.size() <= bound * 4);
  (void)numfmt::BuiltinFormat(static_cast<int>(flags) - 8);
  return 0;
}
