// The picture of a chart that Chart.Export writes: the chart's cached series drawn as columns,
// bars, lines, areas, points or pie slices on a white ground, in a few fixed colours, without
// text.
#pragma once

#include <cstdint>
#include <vector>

#include "spreadsheet/model/Drawing.h"

namespace vellicor::standin {

// An RGB image, three bytes per pixel, row by row from the top.
struct Raster {
  std::uint32_t width = 0, height = 0;  // pixels
  std::vector<std::uint8_t> rgb;
};

// Draws the chart at the given size in pixels (each clamped to 16 .. 2048).
Raster DrawChart(const model::ChartData& chart, std::uint32_t width, std::uint32_t height);

}  // namespace vellicor::standin
