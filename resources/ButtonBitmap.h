// The add-in's button picture (resource "IMAGE" 210): a Windows bitmap file of 32 x 32 pixels at
// 32 bits per pixel, BITMAPFILEHEADER + BITMAPINFOHEADER + uncompressed bottom-up BGRA rows,
// 4150 bytes. resources/VellicorButton.bmp holds the same bytes for the resource compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vellicor::resources {

inline constexpr std::u16string_view kButtonImageType = u"IMAGE";
constexpr std::uint16_t kButtonImageId = 210;
constexpr std::size_t kButtonBitmapSize = 4150;

std::span<const std::byte, kButtonBitmapSize> ButtonBitmap();

}  // namespace vellicor::resources
