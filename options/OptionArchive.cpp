/*
 * Encodes and decodes the option file's items byte by byte in little-endian order. The writer
 * appends to a growing buffer. The reader walks a borrowed span with a position and throws
 * OptionFileError before any read past its end. Lengths use an escalating prefix in which the
 * all-ones value of each width announces the next wider field. Strings put that prefix after an
 * optional wide marker, so the reader can tell the two string forms apart from their first three
 * bytes.
 */
#include "options/OptionArchive.h"

#include <bit>
#include <cstring>

namespace vellicor::options {

namespace {
constexpr std::uint8_t kEscape = 0xFF;
constexpr std::uint16_t kWideMarker = 0xFFFE;  // after the escape byte: a UTF-16 string follows
}  // namespace

void OptionWriter::Little(std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void OptionWriter::Int(std::int32_t value) { Little(static_cast<std::uint32_t>(value), 4); }

void OptionWriter::Real(double value) { Little(std::bit_cast<std::uint64_t>(value), 8); }

// Each wider form is announced by the largest value of the narrower one.
void OptionWriter::Length(std::uint64_t count) {
  // Example: 300 is written as FF 2C 01. A count of exactly 0xFFFE is written as FF FF FF and then
  // four bytes, because a 2-byte 0xFFFE would read as the wide marker.
  if (count < 0xFF) return Little(count, 1);
  Little(0xFF, 1);
  if (count < 0xFFFE) return Little(count, 2);
  Little(0xFFFF, 2);
  if (count < 0xFFFFFFFF) return Little(count, 4);
  Little(0xFFFFFFFF, 4);
  Little(count, 8);
}

void OptionWriter::String(std::u16string_view text) {
  Little(kEscape, 1);
  Little(kWideMarker, 2);
  Length(text.size());
  for (char16_t c : text) Little(c, 2);
}

std::u16string DecodeWindows1252(std::string_view narrow) {
  // 0x80..0x9F hold punctuation and a few letters; 0 marks the five unassigned bytes, which
  // decode as the C1 control of the same number, as Windows does.
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
      0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
  std::u16string out;
  out.reserve(narrow.size());
  for (char ch : narrow) {
    auto b = static_cast<std::uint8_t>(ch);
    // Bytes below 0x80 and from 0xA0 up map to the code point of the same value. In 0x80..0x9F, a
    // zero table entry falls through to that same rule.
    out.push_back(b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t{b});
  }
  return out;
}

std::uint64_t OptionReader::Little(int bytes) {
  if (Remaining() < static_cast<std::size_t>(bytes))
    throw OptionFileError("The options file ends before its last item.");
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
  pos_ += bytes;
  return value;
}

std::int32_t OptionReader::Int() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Little(4))); }

double OptionReader::Real() { return std::bit_cast<double>(Little(8)); }

std::uint64_t OptionReader::Length(std::uint8_t first) {
  if (first < 0xFF) return first;
  std::uint64_t n = Little(2);
  if (n < 0xFFFE) return n;
  // The writer moves to the next width at 0xFFFE, so it never writes that value as a 2-byte
  // length; here it could only be a second marker.
  if (n == kWideMarker) throw OptionFileError("The options file holds a string with a second wide marker.");
  n = Little(4);
  if (n < 0xFFFFFFFF) return n;
  return Little(8);
}

std::u16string OptionReader::String() {
  auto first = static_cast<std::uint8_t>(Little(1));
  bool wide = false;
  if (first == kEscape) {
    std::uint64_t word = Little(2);
    if (word == kWideMarker) {
      wide = true;
      first = static_cast<std::uint8_t>(Little(1));
    } else {
      // The two bytes were just consumed, so stepping back lets Length read them as a 2-byte
      // length. For example, FF 2C 01 gives a narrow string of 300 characters.
      pos_ -= 2;  // an ordinary long length: read it again below
    }
  }
  const std::uint64_t count = Length(first);
  const std::uint64_t unit = wide ? 2 : 1;
  // Dividing instead of multiplying keeps a huge count from overflowing. The check runs before
  // resize, so a bad length cannot allocate more than the bytes that remain.
  if (count > Remaining() / unit) throw OptionFileError("The options file ends inside a string.");
  std::u16string text;
  if (wide) {
    text.resize(count);
    for (std::uint64_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(Little(2));
  } else {
    std::string_view raw(reinterpret_cast<const char*>(bytes_.data() + pos_), count);
    pos_ += count;
    text = narrow_ ? narrow_(raw) : DecodeWindows1252(raw);
  }
  return text;
}

}  // namespace vellicor::options
