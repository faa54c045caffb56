// The items of an option file: a flat little-endian sequence of 32-bit ints, 64-bit reals and
// strings, with no padding and no trailer. Strings are written in the wide form (the bytes
// FF FE FF, a length in characters, UTF-16LE without terminator); a narrow string (no marker,
// 8-bit characters) is read too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vellicor::options {

class OptionWriter {
 public:
  void Int(std::int32_t value);
  void Real(double value);
  void String(std::u16string_view text);
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  void Little(std::uint64_t value, int bytes);
  void Length(std::uint64_t count);
  std::vector<std::uint8_t> bytes_;
};

// A file that ends before an item is complete, or a string whose length is impossible.
class OptionFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Converts a narrow string of the file to UTF-16 (Windows: the thread's ANSI code page).
using NarrowDecoder = std::function<std::u16string(std::string_view)>;
// Windows-1252, the ANSI code page of Western systems: the decoder when none is given.
std::u16string DecodeWindows1252(std::string_view narrow);

// Reads items from the bytes of a file; every read throws OptionFileError past the end. A
// length never makes it allocate more than the bytes that remain.
class OptionReader {
 public:
  explicit OptionReader(std::span<const std::uint8_t> bytes, NarrowDecoder narrow = DecodeWindows1252)
      : bytes_(bytes), narrow_(std::move(narrow)) {}
  std::int32_t Int();
  double Real();
  std::u16string String();
  std::size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  std::uint64_t Little(int bytes);
  std::uint64_t Length(std::uint8_t first);
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  NarrowDecoder narrow_;
};

}  // namespace vellicor::options
