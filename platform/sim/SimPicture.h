// The in-process picture loader: reads a Windows bitmap file (BITMAPFILEHEADER followed by a
// BITMAPINFOHEADER or a later version of it) and gives a picture object with its size. Refuses
// anything else, in bounded memory, with the error the system's loader gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "addin/host/Dispatch.h"

namespace vellicor::platform::sim {

// The system picture loader's answer to data that is no picture it can read.
constexpr HRESULT CTL_E_INVALIDPICTURE = MakeHresult(0x800A01E1u);

struct BitmapInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;        // positive: rows stored bottom-up
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t compression = 0;  // 0 BI_RGB, 3 BI_BITFIELDS
  std::uint32_t pixelOffset = 0;  // bfOffBits
  std::uint32_t rowStride = 0;    // bytes per stored row (a multiple of 4)
};

// Nothing, and the reason in `error`, for bytes that are no uncompressed (or bit-field) bitmap
// file whose pixels lie within the data.
std::optional<BitmapInfo> ReadBitmapFile(std::span<const std::byte> bytes, std::u16string& error);

// A loaded picture (the IPictureDisp the system loader would give).
class SimPicture final : public Dispatch {
 public:
  explicit SimPicture(BitmapInfo info) : info_(info) {}
  Variant Invoke(host::Member member, DispKind, std::span<const Variant>) override;
  HRESULT Query(HostInterface, std::shared_ptr<Dispatch>& out) override {
    out = nullptr;
    return hr::NoInterface;
  }
  const BitmapInfo& Info() const { return info_; }

 private:
  BitmapInfo info_;
};

}  // namespace vellicor::platform::sim
