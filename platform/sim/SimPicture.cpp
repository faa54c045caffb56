/*
 * Checks the headers of a BMP file held in memory and reports its size, depth, compression, pixel
 * offset and row stride, without reading pixels. Each failure returns an empty optional and puts a
 * reason in `error`. SimPicture answers every dispatch call with an error.
 */
#include "platform/sim/SimPicture.h"

namespace vellicor::platform::sim {

namespace {

// Little-endian read; callers must make sure that `at + 3` lies inside `b`.
std::uint32_t U32(std::span<const std::byte> b, std::size_t at) {
  return std::to_integer<std::uint32_t>(b[at]) | std::to_integer<std::uint32_t>(b[at + 1]) << 8 |
         std::to_integer<std::uint32_t>(b[at + 2]) << 16 | std::to_integer<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::byte> b, std::size_t at) {
  return static_cast<std::uint16_t>(std::to_integer<std::uint32_t>(b[at]) | std::to_integer<std::uint32_t>(b[at + 1]) << 8);
}

constexpr std::size_t kFileHeader = 14;
constexpr std::int64_t kMaxSide = 32767;

}  // namespace

std::optional<BitmapInfo> ReadBitmapFile(std::span<const std::byte> b, std::u16string& error) {
  auto fail = [&](std::u16string_view why) -> std::optional<BitmapInfo> {
    error = std::u16string(why);
    return std::nullopt;
  };
  // 54 bytes covers the 14-byte file header and the smallest, 40-byte info header, so offsets up
  // to 50, including the colour count at 46, can be read.
  if (b.size() < kFileHeader + 40) return fail(u"too short for the bitmap headers");
  if (b[0] != std::byte('B') || b[1] != std::byte('M')) return fail(u"no bitmap file signature");
  std::uint32_t headerSize = U32(b, 14);
  if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
    return fail(u"unknown bitmap header size");
  if (kFileHeader + headerSize > b.size()) return fail(u"bitmap header beyond the data");
  BitmapInfo info;
  info.width = static_cast<std::int32_t>(U32(b, 18));
  info.height = static_cast<std::int32_t>(U32(b, 22));
  std::uint16_t planes = U16(b, 26);
  info.bitsPerPixel = U16(b, 28);
  info.compression = U32(b, 30);
  info.pixelOffset = U32(b, 10);
  // A negative height marks top-down rows; widening to 64 bits keeps the negation of the smallest
  // int32 from overflowing.
  std::int64_t height = info.height < 0 ? -static_cast<std::int64_t>(info.height) : info.height;
  if (info.width <= 0 || info.width > kMaxSide || height == 0 || height > kMaxSide) return fail(u"bad bitmap size");
  if (planes != 1) return fail(u"bad plane count");
  std::uint16_t bpp = info.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return fail(u"bad bit count");
  // Bit-field masks are accepted only at 16 or 32 bits; every other compression is rejected.
  bool bitFields = info.compression == 3 && (bpp == 16 || bpp == 32);
  if (info.compression != 0 && !bitFields) return fail(u"compressed bitmaps are not read");
  // Colour table (or the three masks of BI_BITFIELDS after a 40-byte header) before the pixels.
  std::uint64_t colours = 0;
  if (bpp <= 8) {
    std::uint32_t used = U32(b, 46);
    if (used > (1u << bpp)) return fail(u"bad colour count");
    // A zero colour count means a full table. At 8 bits that is 256 entries, or 1024 bytes.
    colours = used ? used : (1u << bpp);
  }
  // For example, a 40-byte header at 8 bits with a full table needs pixels at or after 14 + 40 +
  // 1024 = 1078.
  std::uint64_t tableEnd = kFileHeader + headerSize + colours * 4 + (bitFields && headerSize == 40 ? 12 : 0);
  if (info.pixelOffset < tableEnd) return fail(u"pixels overlap the headers");
  // Rows are padded to 4 bytes. Width 3 at 24 bits is 72 bits, and (72 + 31) / 32 = 3, which gives
  // 12 bytes.
  std::uint64_t stride = ((static_cast<std::uint64_t>(info.width) * bpp + 31) / 32) * 4;
  info.rowStride = static_cast<std::uint32_t>(stride);
  // The offset is checked against the size first, so the subtraction cannot wrap; the product is
  // taken in 64 bits.
  if (info.pixelOffset > b.size() || stride * static_cast<std::uint64_t>(height) > b.size() - info.pixelOffset)
    return fail(u"pixels beyond the data");
  return info;
}

Variant SimPicture::Invoke(host::Member member, DispKind, std::span<const Variant>) {
  // Every member, whatever its kind or arguments, throws DispMemberNotFound.
  throw ComError(hr::DispMemberNotFound, u"Unknown member " + std::u16string(host::MemberName(member)));
}

}  // namespace vellicor::platform::sim
