// A PNG encoder for the pictures the stand-in host writes (Chart.Export): 8-bit RGB, no
// interlace, the image data in stored (uncompressed) deflate blocks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "spreadsheet/host/ByteFields.h"

namespace vellicor::standin::png {

// The IHDR chunk's data, big-endian.
inline constexpr bytes::Field kHeader[] = {
    {"Width", 0, 4},            // pixels
    {"Height", 4, 4},           // pixels
    {"BitDepth", 8, 1},         // 8
    {"ColorType", 9, 1},        // 2: RGB
    {"Compression", 10, 1},     // 0: deflate
    {"Filter", 11, 1},          // 0: adaptive (every row here uses filter type 0, none)
    {"Interlace", 12, 1},       // 0: none
};
static_assert(bytes::Covers(kHeader, 13));

// A chunk's frame around its data: length and type before, CRC-32 of type and data after.
inline constexpr bytes::Field kChunkHead[] = {{"Length", 0, 4}, {"Type", 4, 4}};
static_assert(bytes::Covers(kChunkHead, 8));

std::uint32_t Crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> data);

// The PNG file of an image of `width` x `height` pixels (each at least 1); `rgb` holds three
// bytes per pixel, row by row from the top.
std::vector<std::uint8_t> Encode(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgb);

}  // namespace vellicor::standin::png
