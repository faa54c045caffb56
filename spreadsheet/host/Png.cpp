/*
 * Builds PNG files. Encode checks the pixel buffer against the image size, then writes the
 * signature, an IHDR chunk filled from kHeader's fields, one IDAT chunk and an empty IEND chunk.
 * AppendChunk frames each chunk: it puts the big-endian length and the type before the data and
 * the CRC-32 of type and data after it. The image rows, each with a leading filter byte of 0, go
 * through StoredZlib. StoredZlib wraps them in a zlib stream of uncompressed deflate blocks with
 * an Adler-32 trailer, so no compressor is involved.
 */
#include "spreadsheet/host/Png.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace vellicor::standin::png {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kStoredBlockMax = 65535;  // a stored deflate block's length is 16 bits

// Builds, at compile time, the byte-at-a-time table for the reflected CRC-32 that PNG uses on its
// chunks. Entry n is n after eight shift-and-conditional-xor steps.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto kCrcTable = MakeCrcTable();

// `type` must hold at least four characters, and only the first four are copied. The CRC span
// starts at `at + 4`, so it covers the type and the data but not the length field.
void AppendChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
  std::size_t at = out.size();
  out.resize(at + 8);
  std::span<std::uint8_t> head(out.data() + at, 8);
  bytes::Put(head, kChunkHead[0], static_cast<std::uint32_t>(data.size()), bytes::Order::Big);
  for (std::size_t i = 0; i < 4; ++i) head[4 + i] = static_cast<std::uint8_t>(type[i]);
  out.insert(out.end(), data.begin(), data.end());
  std::uint32_t crc = Crc32(std::span<const std::uint8_t>(out.data() + at + 4, 4 + data.size()));
  std::uint8_t tail[4];
  bytes::Put(tail, bytes::Field{"CRC", 0, 4}, crc, bytes::Order::Big);
  out.insert(out.end(), tail, tail + 4);
}

// A zlib stream of stored deflate blocks: header, blocks, Adler-32 of the raw data.
std::vector<std::uint8_t> StoredZlib(std::span<const std::uint8_t> raw) {
  std::vector<std::uint8_t> z;
  // Reserves room for the data, five header bytes per full block, and slack for the last block
  // header, the two zlib header bytes and the four-byte trailer.
  z.reserve(raw.size() + raw.size() / kStoredBlockMax * 5 + 16);
  z.push_back(0x78);  // deflate, 32K window
  z.push_back(0x01);  // no dictionary, fastest; (0x78 * 256 + 0x01) is a multiple of 31
  std::size_t pos = 0;
  // The loop is a do-while so that empty input still yields one final, empty stored block. For
  // example, 70000 raw bytes make a block of 65535 and a final block of 4465.
  do {
    std::size_t n = std::min(kStoredBlockMax, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    auto len = static_cast<std::uint16_t>(n);
    // NLEN is the one's complement of LEN. Both are written low byte first, as deflate orders
    // them, unlike the big-endian PNG and zlib fields around them.
    auto nlen = static_cast<std::uint16_t>(~len);
    z.push_back(static_cast<std::uint8_t>(len));
    z.push_back(static_cast<std::uint8_t>(len >> 8));
    z.push_back(static_cast<std::uint8_t>(nlen));
    z.push_back(static_cast<std::uint8_t>(nlen >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  std::uint8_t adler[4];
  bytes::Put(adler, bytes::Field{"Adler32", 0, 4}, Adler32(raw), bytes::Order::Big);
  z.insert(z.end(), adler, adler + 4);
  return z;
}

}  // namespace

// Passing a previous result as `crc` continues the checksum over further data. The inversion
// before and after the loop follows standard CRC-32, so an empty span with crc 0 gives 0.
std::uint32_t Crc32(std::span<const std::uint8_t> data, std::uint32_t crc) {
  crc = ~crc;
  for (std::uint8_t b : data) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Both sums are reduced after every byte, so neither can grow past the modulus between steps.
// Empty data gives 1, because a stays 1 and b stays 0.
std::uint32_t Adler32(std::span<const std::uint8_t> data) {
  constexpr std::uint32_t kMod = 65521;
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    a = (a + byte) % kMod;
    b = (b + a) % kMod;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> Encode(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgb) {
  // The expected size is computed in size_t. For example, a 2 x 1 image needs exactly 6 bytes.
  if (width == 0 || height == 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
    throw std::invalid_argument("PNG: the pixels do not match the image size");
  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());

  std::uint8_t header[bytes::SizeOf(kHeader)] = {};
  // The values are given in kHeader's order: width, height, bit depth 8, colour type 2 (RGB), then
  // compression, filter and interlace methods, all 0.
  const std::uint32_t values[] = {width, height, 8, 2, 0, 0, 0};
  for (std::size_t i = 0; i < std::size(kHeader); ++i) bytes::Put(header, kHeader[i], values[i], bytes::Order::Big);
  AppendChunk(out, "IHDR", header);

  std::size_t stride = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * height);
  // Each scanline is one filter byte followed by width * 3 pixel bytes. A 2 x 1 image gives 7 raw
  // bytes and an 18-byte zlib stream: 2 header bytes, 5 block-header bytes, 7 data bytes and 4
  // bytes of Adler-32.
  for (std::uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // filter type: none
    auto row = rgb.subspan(y * stride, stride);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  AppendChunk(out, "IDAT", StoredZlib(raw));
  AppendChunk(out, "IEND", {});
  return out;
}

}  // namespace vellicor::standin::png
