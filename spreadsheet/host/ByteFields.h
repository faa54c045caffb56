// Fixed binary layouts written by the stand-in host (metafile records, PNG chunks), declared as
// tables of fields so that each format's offsets are written down once and checked when compiled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vellicor::standin::bytes {

enum class Order : std::uint8_t { Little, Big };

struct Field {
  std::string_view name;
  std::size_t offset;  // bytes from the start of the structure
  std::size_t size;    // 1, 2 or 4 bytes
};

// True when the fields follow each other with no gap or overlap and end at `total`.
template <std::size_t N>
consteval bool Covers(const Field (&fields)[N], std::size_t total) {
  std::size_t end = 0;
  for (const Field& f : fields) {
    if (f.offset != end || (f.size != 1 && f.size != 2 && f.size != 4)) return false;
    end += f.size;
  }
  return end == total;
}

// The size of a structure that the table covers.
template <std::size_t N>
consteval std::size_t SizeOf(const Field (&fields)[N]) {
  return fields[N - 1].offset + fields[N - 1].size;
}

// Writes `value` into the field of `block` (which must hold the whole structure); the value is
// cut to the field's size.
inline void Put(std::span<std::uint8_t> block, const Field& f, std::uint32_t value, Order order) {
  for (std::size_t i = 0; i < f.size; ++i) {
    std::size_t shift = order == Order::Little ? i : f.size - 1 - i;
    block[f.offset + i] = static_cast<std::uint8_t>(value >> (8 * shift));
  }
}

// Reads a field of `block`.
inline std::uint32_t Get(std::span<const std::uint8_t> block, const Field& f, Order order) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < f.size; ++i) {
    std::size_t shift = order == Order::Little ? i : f.size - 1 - i;
    value |= static_cast<std::uint32_t>(block[f.offset + i]) << (8 * shift);
  }
  return value;
}

}  // namespace vellicor::standin::bytes
