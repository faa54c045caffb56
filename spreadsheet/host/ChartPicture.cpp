/*
 * Draws a chart as an RGB raster. DrawChart clamps each side to 16..2048 pixels, paints the canvas
 * white and passes it to the bar, line-family or pie painter chosen by the chart's kind. Bars and
 * Lines get their plot area from PlotArea, whose value range always includes 0; they map values to
 * pixels through Plot and finish with Axes. Pie colours each pixel by its angle. Canvas owns the
 * raster and clips every pixel it writes, so painters may pass coordinates outside the image.
 */
#include "spreadsheet/host/ChartPicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellicor::standin {

namespace {

using model::ChartData;

constexpr std::uint32_t kMinSide = 16, kMaxSide = 2048;
constexpr std::uint32_t kWhite = 0xFFFFFF, kAxis = 0x404040;
// Series colours, 0xRRGGBB.
constexpr std::uint32_t kSeriesColours[] = {0x4472C4, 0xED7D31, 0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47};

// Series past the sixth reuse the colours cyclically, so series 6 takes the first colour again.
std::uint32_t SeriesColour(std::size_t i) { return kSeriesColours[i % std::size(kSeriesColours)]; }

class Canvas {
 public:
  // Three bytes per pixel, row by row, every byte starting at 0xFF.
  Canvas(std::uint32_t w, std::uint32_t h) { r_.width = w; r_.height = h; r_.rgb.assign(std::size_t{w} * h * 3, 0xFF); }
  Raster Take() { return std::move(r_); }
  int Width() const { return static_cast<int>(r_.width); }
  int Height() const { return static_cast<int>(r_.height); }

  void Plot(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    // The offset is (y * width + x) * 3 with red first. On a canvas 10 pixels wide, pixel (2, 1)
    // starts at byte 36.
    std::size_t at = (static_cast<std::size_t>(y) * r_.width + static_cast<std::size_t>(x)) * 3;
    r_.rgb[at] = static_cast<std::uint8_t>(colour >> 16);
    r_.rgb[at + 1] = static_cast<std::uint8_t>(colour >> 8);
    r_.rgb[at + 2] = static_cast<std::uint8_t>(colour);
  }
  // Pixels [x0, x1) x [y0, y1), in any order of the corners.
  void Box(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Clamping to the canvas before the loops keeps a large box from walking pixels outside the
    // image; Plot still checks each pixel.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, Width()), y1 = std::min(y1, Height());
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Plot(x, y, colour);
  }
  // A line `thick` pixels wide.
  void Line(double x0, double y0, double x1, double y1, int thick, std::uint32_t colour) {
    // Takes one step per pixel along the longer axis, and at least one step. At each rounded point
    // it stamps a thick-by-thick square; with thick 2 the square covers x-1 and x.
    double steps = std::max({std::fabs(x1 - x0), std::fabs(y1 - y0), 1.0});
    for (int i = 0; i <= static_cast<int>(steps); ++i) {
      double t = i / steps;
      int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t)), y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
      Box(x - thick / 2, y - thick / 2, x - thick / 2 + thick, y - thick / 2 + thick, colour);
    }
  }

 private:
  Raster r_;
};

struct Plot {
  int left, top, right, bottom;  // pixels; bottom and right exclusive
  double low, high;              // the value range shown, 0 included
  // Maps values linearly, low to bottom and high to top. With low 0, high 10, top 10 and bottom
  // 110, the value 5 lands on row 60.
  int Y(double v) const { return bottom - static_cast<int>(std::lround((v - low) / (high - low) * (bottom - top))); }
  int X(double v) const { return left + static_cast<int>(std::lround((v - low) / (high - low) * (right - left))); }
};

std::size_t CategoryCount(const ChartData& chart) {
  std::size_t n = 0;
  for (const auto& s : chart.series) n = std::max(n, s.values.size());
  return n;
}

Plot PlotArea(const Canvas& c, const ChartData& chart) {
  // The margins are a tenth of the size plus 2 on the left, top and bottom, and a twentieth plus 2
  // on the right. low and high start at 0, so the range always spans zero.
  Plot p{c.Width() / 10 + 2, c.Height() / 10 + 2, c.Width() - c.Width() / 20 - 2, c.Height() - c.Height() / 10 - 2, 0, 0};
  for (const auto& s : chart.series)
    for (double v : s.values)
      if (std::isfinite(v)) p.low = std::min(p.low, v), p.high = std::max(p.high, v);
  // A flat range, such as all values 0, is given a height of 1 so that X and Y never divide by
  // zero.
  if (p.high - p.low < 1e-12) p.high = p.low + 1;
  return p;
}

void Axes(Canvas& c, const Plot& p, bool horizontalBars) {
  if (horizontalBars) {
    // For horizontal bars the value axis runs along x, so the zero line is vertical at X(0).
    // Otherwise it is horizontal at Y(0).
    int zero = p.X(0);
    c.Line(zero, p.top, zero, p.bottom, 1, kAxis);
    c.Line(p.left, p.bottom, p.right, p.bottom, 1, kAxis);
  } else {
    int zero = p.Y(0);
    c.Line(p.left, p.top, p.left, p.bottom, 1, kAxis);
    c.Line(p.left, zero, p.right, zero, 1, kAxis);
  }
}

void Bars(Canvas& c, const ChartData& chart, bool horizontal) {
  Plot p = PlotArea(c, chart);
  std::size_t n = CategoryCount(chart), k = chart.series.size();
  double span = horizontal ? p.bottom - p.top : p.right - p.left;
  // Each category gets an equal slot: 80% of it holds the series' bars side by side, and 10% is
  // left on each side. Example: 400 pixels, 4 categories and 2 series give slots of 100 and bars
  // of 40, and series 1 of category 0 starts at 10 + 40 = 50.
  double group = span / static_cast<double>(std::max<std::size_t>(n, 1));
  double bar = group * 0.8 / static_cast<double>(std::max<std::size_t>(k, 1));
  for (std::size_t s = 0; s < k; ++s)
    for (std::size_t i = 0; i < chart.series[s].values.size(); ++i) {
      double v = chart.series[s].values[i];
      if (!std::isfinite(v)) continue;
      double from = group * static_cast<double>(i) + group * 0.1 + bar * static_cast<double>(s);
      // Each bar is at least one pixel wide, even when the bar width rounds to zero.
      int a = static_cast<int>(std::lround(from)), b = std::max(a + 1, static_cast<int>(std::lround(from + bar)));
      // Bars grow from the zero line, so negative values extend left or down from it. Box accepts
      // its corners in either order.
      if (horizontal) c.Box(p.X(0), p.top + a, p.X(v), p.top + b, SeriesColour(s));
      else c.Box(p.left + a, p.Y(0), p.left + b, p.Y(v), SeriesColour(s));
    }
  Axes(c, p, horizontal);
}

// Lines, areas and points: each value at the middle of its category.
void Lines(Canvas& c, const ChartData& chart) {
  Plot p = PlotArea(c, chart);
  // At least one category is assumed, so group stays finite when the series hold no values.
  std::size_t n = std::max<std::size_t>(CategoryCount(chart), 1);
  double group = static_cast<double>(p.right - p.left) / static_cast<double>(n);
  auto xOf = [&](std::size_t i) { return p.left + group * (static_cast<double>(i) + 0.5); };
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    const auto& values = chart.series[s].values;
    std::uint32_t colour = SeriesColour(s);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!std::isfinite(values[i])) continue;
      double x = xOf(i);
      int y = p.Y(values[i]);
      // Scatter points are 5-by-5 squares placed by value index, like the other kinds, not by any
      // x value.
      if (chart.kind == ChartData::Kind::Scatter) {
        c.Box(static_cast<int>(x) - 2, y - 2, static_cast<int>(x) + 3, y + 3, colour);
        continue;
      }
      // A segment joins only two neighbouring finite values, so a non-finite value leaves a gap on
      // both sides.
      if (i + 1 < values.size() && std::isfinite(values[i + 1])) {
        double x1 = xOf(i + 1);
        int y1 = p.Y(values[i + 1]);
        // Area draws one vertical line per pixel column, from zero to the height interpolated
        // between the two points.
        if (chart.kind == ChartData::Kind::Area)
          for (int px = static_cast<int>(x); px <= static_cast<int>(x1); ++px) {
            double t = (px - x) / (x1 - x);
            c.Line(px, p.Y(0), px, y + (y1 - y) * t, 1, colour);
          }
        else c.Line(x, y, x1, y1, 2, colour);
      }
    }
  }
  Axes(c, p, false);
}

// The first series' values as slices, clockwise from twelve o'clock.
void Pie(Canvas& c, const ChartData& chart) {
  // Only the first series is used, and negative values count by their size. Nothing is drawn when
  // every part is zero or non-finite.
  if (chart.series.empty()) return;
  std::vector<double> parts;
  double total = 0;
  for (double v : chart.series[0].values) {
    double part = std::isfinite(v) ? std::fabs(v) : 0;
    parts.push_back(part);
    total += part;
  }
  if (total <= 0) return;
  double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
  double radius = std::min(c.Width(), c.Height()) * 0.4;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy > radius * radius) continue;
      // atan2(dx, -dy) measures from straight up and turns toward +x, which is clockwise on an
      // image whose y grows downward.
      double angle = std::atan2(dx, -dy);  // 0 at the top, growing clockwise
      if (angle < 0) angle += 2 * std::numbers::pi;
      // The pixel's angle becomes a position along the running total, and the slice is the first
      // one whose cumulative end lies beyond it. Example: parts 1 and 3, total 4; a pixel at a
      // quarter turn has at = 1 and falls in slice 1.
      double at = angle / (2 * std::numbers::pi) * total, sum = 0;
      std::size_t slice = 0;
      while (slice + 1 < parts.size() && at >= sum + parts[slice]) sum += parts[slice++];
      c.Plot(x, y, SeriesColour(slice));
    }
}

}  // namespace

Raster DrawChart(const model::ChartData& chart, std::uint32_t width, std::uint32_t height) {
  Canvas c(std::clamp(width, kMinSide, kMaxSide), std::clamp(height, kMinSide, kMaxSide));
  c.Box(0, 0, c.Width(), c.Height(), kWhite);
  switch (chart.kind) {
    case ChartData::Kind::Bar: Bars(c, chart, true); break;
    case ChartData::Kind::Line: case ChartData::Kind::Area: case ChartData::Kind::Scatter: Lines(c, chart); break;
    case ChartData::Kind::Pie: Pie(c, chart); break;
    // Column and Other draw vertical bars, while Bar draws horizontal ones.
    case ChartData::Kind::Column: case ChartData::Kind::Other: Bars(c, chart, false); break;
  }
  return c.Take();
}

}  // namespace vellicor::standin
