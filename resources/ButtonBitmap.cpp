#include "resources/ButtonBitmap.h"

#include <array>

namespace vellicor::resources {

namespace {

constexpr int kSide = 32;
constexpr std::uint32_t kHeaderSize = 14 + 40;

// Colours as 0xAARRGGBB. Outside the picture the pixels are fully transparent.
constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kGrid = 0xFF505A64u;
constexpr std::uint32_t kHeader = 0xFF2B579Au;
constexpr std::uint32_t kCell = 0xFFFFFFFFu;
constexpr std::uint32_t kArrow = 0xFF1E8C3Cu;

// A small table with a header row and an arrow into its lower right corner. x, y from the top
// left corner.
constexpr std::uint32_t Pixel(int x, int y) {
  // Arrow: a shaft and a head pointing down-right, drawn over the table.
  if (y >= 20 && y <= 29 && x >= 20 && x <= 29) {
    int d = x - y;
    if (d >= -1 && d <= 1 && x <= 27) return kArrow;     // shaft along the diagonal
    if (y == 29 && x >= 23) return kArrow;                // head: bottom edge
    if (x == 29 && y >= 23) return kArrow;                // head: right edge
    if (y >= 26 && x >= 26) return kArrow;                // head: filled corner
  }
  constexpr int left = 2, top = 4, right = 27, bottom = 25;  // inclusive
  if (x < left || x > right || y < top || y > bottom) return kClear;
  bool vertical = x == left || x == right || (x - left) % 5 == 0;
  bool horizontal = y == top || y == bottom || y == top + 5 || (y > top + 5 && (y - top - 5) % 5 == 0);
  if (vertical || horizontal) return kGrid;
  return y < top + 5 ? kHeader : kCell;
}

void Put16(std::byte* p, std::uint16_t v) {
  p[0] = std::byte(v & 0xFF);
  p[1] = std::byte(v >> 8);
}
void Put32(std::byte* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::byte((v >> (8 * i)) & 0xFF);
}

std::array<std::byte, kButtonBitmapSize> Build() {
  std::array<std::byte, kButtonBitmapSize> b{};
  std::byte* p = b.data();
  // BITMAPFILEHEADER
  p[0] = std::byte('B');
  p[1] = std::byte('M');
  Put32(p + 2, static_cast<std::uint32_t>(kButtonBitmapSize));  // bfSize
  Put32(p + 6, 0);                                                // bfReserved1, bfReserved2
  Put32(p + 10, kHeaderSize);                                     // bfOffBits
  // BITMAPINFOHEADER
  Put32(p + 14, 40);                      // biSize
  Put32(p + 18, kSide);                   // biWidth
  Put32(p + 22, kSide);                   // biHeight: positive, rows bottom-up
  Put16(p + 26, 1);                       // biPlanes
  Put16(p + 28, 32);                      // biBitCount
  Put32(p + 30, 0);                       // biCompression: BI_RGB
  Put32(p + 34, kSide * kSide * 4);       // biSizeImage
  Put32(p + 38, 3780);                    // biXPelsPerMeter: 96 dpi
  Put32(p + 42, 3780);                    // biYPelsPerMeter
  Put32(p + 46, 0);                       // biClrUsed
  Put32(p + 50, 0);                       // biClrImportant
  std::byte* px = p + kHeaderSize;
  for (int row = 0; row < kSide; ++row) {
    int y = kSide - 1 - row;
    for (int x = 0; x < kSide; ++x, px += 4) Put32(px, Pixel(x, y));  // B, G, R, A in memory
  }
  return b;
}

static_assert(kHeaderSize + kSide * kSide * 4 == kButtonBitmapSize);

}  // namespace

std::span<const std::byte, kButtonBitmapSize> ButtonBitmap() {
  static const std::array<std::byte, kButtonBitmapSize> bytes = Build();
  return bytes;
}

}  // namespace vellicor::resources
