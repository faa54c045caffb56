// How an owner-drawn colour list draws one item: background, text colour, focus frame, and a
// swatch of the item's colour framed in black at the left, the name beside it.
#pragma once

#include <cstdint>

#include "platform/Dialog.h"

namespace vellicor::platform {

// The system colours the drawing uses, 0x00BBGGRR.
struct SystemColours {
  std::uint32_t highlight = 0, window = 0, windowText = 0, inactiveCaptionText = 0;
};

struct ColourItemDrawing {
  std::uint32_t background = 0;  // fills the item's rectangle
  std::uint32_t text = 0;        // the name's colour
  bool focusFrame = false;       // a focus rectangle around the item
  bool content = false;          // swatch and name are drawn (not for an empty list's item -1)
  Rect swatch;                   // filled with swatchColour and framed in black, one pixel
  std::uint32_t swatchColour = 0;
  Point textOrigin;              // the name is drawn here, transparent background
};

// `item` is the item's rectangle (pixels), `index` its number (-1 for an empty list).
ColourItemDrawing PlanColourItem(const Rect& item, std::int32_t index, std::uint32_t colour, bool selected,
                                 bool focused, bool disabled, const SystemColours& system);

}  // namespace vellicor::platform
