// The input of the parts-list targets: a package as a list of parts, so that mutations reach
// the part readers instead of dying at the zip CRC check.
//
//   part := name length (1 byte) | name | data length (4 bytes, little-endian) | data
//
// A length that runs past the end of the input is cut to what is left; at most kMaxParts parts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vellicor::fuzz {

inline constexpr std::size_t kMaxParts = 64;

inline std::vector<std::pair<std::string, std::string>> ReadPartsList(const std::uint8_t* data, std::size_t size) {
  std::vector<std::pair<std::string, std::string>> parts;
  std::size_t pos = 0;
  while (pos < size && parts.size() < kMaxParts) {
    std::size_t nameLength = data[pos++];
    nameLength = std::min(nameLength, size - pos);
    std::string name(reinterpret_cast<const char*>(data + pos), nameLength);
    pos += nameLength;
    std::uint32_t dataLength = 0;
    for (int i = 0; i < 4 && pos < size; ++i) dataLength |= static_cast<std::uint32_t>(data[pos++]) << (8 * i);
    std::size_t n = std::min<std::size_t>(dataLength, size - pos);
    parts.emplace_back(std::move(name), std::string(reinterpret_cast<const char*>(data + pos), n));
    pos += n;
  }
  return parts;
}

}  // namespace vellicor::fuzz
