#include "platform/ColourItem.h"

namespace vellicor::platform {

ColourItemDrawing PlanColourItem(const Rect& item, std::int32_t index, std::uint32_t colour, bool selected,
                                 bool focused, bool disabled, const SystemColours& system) {
  ColourItemDrawing d;
  d.background = selected ? system.highlight : system.window;
  d.text = selected ? ~system.windowText & 0xFFFFFFu : system.windowText;
  d.focusFrame = focused;
  if (index == -1) return d;
  d.content = true;
  std::int32_t h = item.Height() - 2;
  // The right edge is h itself, not left + h: a square at the left end for an item at x = 0.
  d.swatch = {item.left + 2, item.top + 2, h, item.bottom - 2};
  d.textOrigin = {item.left + h + 2, item.top + 2};
  d.swatchColour = colour;
  if (disabled) {
    d.swatchColour = system.inactiveCaptionText;
    d.text = system.inactiveCaptionText;
  }
  return d;
}

}  // namespace vellicor::platform
