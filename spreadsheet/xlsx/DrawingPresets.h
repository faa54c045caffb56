// DrawingML preset geometries (<a:prstGeom prst>) as the host's Shape.AutoShapeType codes
// (Office MsoAutoShapeType) and the adjustment values the host reports when the file states
// none.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vellicor::xlsx {

struct PresetShape {
  std::int32_t autoShapeType = 0;
  std::vector<float> defaultAdjustments;  // Adjustments.Item(1..n) of an unadjusted shape
  bool angles = false;                    // the adjustments are angles (degrees), not fractions
};

// The preset's code and defaults. A name that is no known preset has no Office code of its
// own: it gets kAutoShapeMixed (-2), so that no reader takes it for a rectangle or any other
// kind it treats apart.
PresetShape FindPreset(std::string_view prst);

// One <a:gd fmla="val N"> of a preset: N / 100000, or for angle adjustments N / 60000 degrees
// folded into (-180, 180] as the host reports the arc's angles (16200000 -> -90).
float AdjustmentValue(double n, bool angle);

}  // namespace vellicor::xlsx
