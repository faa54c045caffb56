/*
 * Renders a drawing object, group members included, as a Windows metafile: a fixed header followed
 * by records of 16-bit parameters. Draw picks a scale that fits the 16-bit coordinate range and
 * sets the window, and DrawTree walks groups down to their leaves. For each leaf, DrawOne creates
 * a pen and a brush, emits one outline record for the shape's kind, and deletes them again. Finish
 * writes the header last, because it needs the total size and the largest record.
 */
#include "spreadsheet/host/Metafile.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace vellicor::standin::wmf {

namespace {

using model::DrawingObject;

// At 20 units per point, a 100-point shape is 2000 units wide; kMaxLogical keeps every coordinate
// inside a signed 16-bit range.
constexpr double kUnitsPerPoint = 20;    // logical units (twips) while the picture fits 16 bits
constexpr double kMaxLogical = 32000;
constexpr double kHundredthMmPerPoint = 2540.0 / 72.0;

// GDI styles.
constexpr std::uint16_t PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5;
constexpr std::uint16_t BS_SOLID = 0, BS_NULL = 1;

struct Point { double x, y; };  // logical units

class Writer {
 public:
  Writer() : out_(bytes::SizeOf(kHeader), 0) {}

  // A record of 16-bit parameters, after the parameter bytes in `extra` if any.
  void Record(Function f, std::span<const std::int16_t> words, std::span<const std::uint8_t> extra = {}) {
    // A record is six head bytes, then extra, then the words, and the head stores the size in
    // 16-bit words: SELECTOBJECT {0} is 8 bytes, or 4 words.
    std::size_t size = 6 + extra.size() + words.size() * 2;
    std::size_t at = out_.size();
    out_.resize(at + size);
    std::span<std::uint8_t> rec(out_.data() + at, size);
    bytes::Put(rec, kRecordHead[0], static_cast<std::uint32_t>(size / 2), bytes::Order::Little);
    bytes::Put(rec, kRecordHead[1], f, bytes::Order::Little);
    std::copy(extra.begin(), extra.end(), rec.begin() + 6);
    for (std::size_t i = 0; i < words.size(); ++i) {
      auto w = static_cast<std::uint16_t>(words[i]);
      rec[6 + extra.size() + 2 * i] = static_cast<std::uint8_t>(w);
      rec[7 + extra.size() + 2 * i] = static_cast<std::uint8_t>(w >> 8);
    }
    maxRecord_ = std::max(maxRecord_, size / 2);
  }
  void Record(Function f, std::initializer_list<std::int16_t> words) {
    Record(f, std::span<const std::int16_t>(words.begin(), words.size()));
  }

  // Creates a pen and a brush (object slots 0 and 1) and selects them.
  void Select(std::uint16_t penStyle, std::int16_t penWidth, std::uint32_t penColour, std::uint16_t brushStyle,
              std::uint32_t brushColour) {
    std::uint8_t pen[bytes::SizeOf(kLogPen)] = {};
    // Both colours are masked to their low 24 bits before they are stored.
    const std::uint32_t penValues[] = {penStyle, static_cast<std::uint16_t>(penWidth), 0, penColour & 0xFFFFFF};
    for (std::size_t i = 0; i < std::size(kLogPen); ++i) bytes::Put(pen, kLogPen[i], penValues[i], bytes::Order::Little);
    Record(META_CREATEPENINDIRECT, {}, pen);
    std::uint8_t brush[bytes::SizeOf(kLogBrush)] = {};
    const std::uint32_t brushValues[] = {brushStyle, brushColour & 0xFFFFFF, 0};
    for (std::size_t i = 0; i < std::size(kLogBrush); ++i) bytes::Put(brush, kLogBrush[i], brushValues[i], bytes::Order::Little);
    Record(META_CREATEBRUSHINDIRECT, {}, brush);
    Record(META_SELECTOBJECT, {0});
    Record(META_SELECTOBJECT, {1});
  }
  void Release() {
    // Deleting both objects frees slots 0 and 1, so the next object's Select gets the same two
    // slots and its SELECTOBJECT indexes 0 and 1 stay right.
    Record(META_DELETEOBJECT, {0});
    Record(META_DELETEOBJECT, {1});
  }

  void Points(Function f, const std::vector<Point>& points) {
    std::vector<std::int16_t> words{static_cast<std::int16_t>(points.size())};
    for (const Point& p : points) words.push_back(Clamp(p.x)), words.push_back(Clamp(p.y));
    Record(f, words);
  }

  static std::int16_t Clamp(double v) {
    // Values beyond ±32000 are pinned there before rounding: 40000.4 becomes 32000 and -3.6
    // becomes -4.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -kMaxLogical, kMaxLogical)));
  }

  std::vector<std::uint8_t> Finish() {
    Record(META_EOF, {});
    std::span<std::uint8_t> head(out_.data(), bytes::SizeOf(kHeader));
    // The size field is the whole stream in 16-bit words, the EOF record included, and maxRecord_
    // is the largest record in words.
    const std::uint32_t values[] = {1, 9, 0x0300, static_cast<std::uint32_t>(out_.size() / 2), 2,
                                    static_cast<std::uint32_t>(maxRecord_), 0};
    for (std::size_t i = 0; i < std::size(kHeader); ++i) bytes::Put(head, kHeader[i], values[i], bytes::Order::Little);
    return std::move(out_);
  }

 private:
  std::vector<std::uint8_t> out_;
  // Three words is a record with no parameters, such as EOF.
  std::size_t maxRecord_ = 3;
};

std::uint16_t PenStyle(const model::ShapeLine& line) {
  // An invisible line draws with the null pen, so a filled shape shows only its fill.
  if (!line.visible) return PS_NULL;
  switch (line.dashStyle) {  // MsoLineDashStyle
    case 2: case 3: return PS_DOT;  // square dot, round dot
    case 4: case 7: case 9: return PS_DASH;  // dash, long dash, system dash
    case 5: case 8: return PS_DASHDOT;  // dash-dot, long dash-dot
    case 6: case 11: return PS_DASHDOTDOT;
    default: return PS_SOLID;
  }
}

float Adjustment(const DrawingObject& o, std::size_t i, float fallback) {
  return i < o.adjustments.size() ? o.adjustments[i] : fallback;
}

// A regular outline of the box [x, x + w] x [y, y + h] from fractions of its size.
std::vector<Point> Outline(double x, double y, double w, double h, std::initializer_list<Point> fractions) {
  std::vector<Point> points;
  for (const Point& f : fractions) points.push_back({x + f.x * w, y + f.y * h});
  return points;
}

bool IsLineLike(const DrawingObject& o) {
  return o.shapeType == model::shape_type::kLine || o.connector;
}

// One object (not a group) in its box, in logical units.
void DrawOne(Writer& w, const DrawingObject& o, double x, double y, double width, double height, double scale) {
  bool lineLike = IsLineLike(o);
  // Lines and connectors never fill, and a fill with transparency 1 is drawn with the null brush.
  bool filled = !lineLike && o.fill.visible && o.fill.transparency < 1;
  // A 0.75-point line at scale 20 is 15 units wide, and anything thinner than one unit is still
  // drawn one unit wide.
  auto penWidth = static_cast<std::int16_t>(std::max(1.0, std::round(o.line.weight * scale)));
  w.Select(PenStyle(o.line), penWidth, o.line.color, filled ? BS_SOLID : BS_NULL, o.fill.color);

  double right = x + width, bottom = y + height;
  auto flip = [&](std::vector<Point> pts) {
    for (Point& p : pts) {
      // Mirrors each point within the box: with x 10 and right 110, a point at 30 moves to 90.
      if (o.flipH) p.x = x + right - p.x;
      if (o.flipV) p.y = y + bottom - p.y;
    }
    return pts;
  };
  // Rectangle-style records take their parameters in reverse order: bottom, right, top, left.
  auto rect = [&](Function f) { w.Record(f, {Writer::Clamp(bottom), Writer::Clamp(right), Writer::Clamp(y), Writer::Clamp(x)}); };

  if (lineLike) {
    if (o.connector && o.connectorType == 2) {  // elbow: across, down, across
      // The vertical run sits at the adjustment's fraction of the width, which is the middle by
      // default.
      double mid = x + width * Adjustment(o, 0, 0.5f);
      w.Points(META_POLYLINE, flip({{x, y}, {mid, y}, {mid, bottom}, {right, bottom}}));
    } else {
      w.Points(META_POLYLINE, flip({{x, y}, {right, bottom}}));
    }
  } else if (o.shapeType == model::shape_type::kAutoShape) {
    switch (o.autoShapeType) {
      case 9: case 73:  // oval, flowchart connector
        rect(META_ELLIPSE);
        break;
      case 5: {  // rounded rectangle: the corner's radius is a fraction of the shorter side
        // META_ROUNDRECT takes the size of the corner ellipse, which is twice the radius: a 100 x
        // 60 box with the default adjustment gets a corner of about 20 units.
        double corner = 2 * Adjustment(o, 0, 0.16667f) * std::min(width, height);
        w.Record(META_ROUNDRECT, {Writer::Clamp(corner), Writer::Clamp(corner), Writer::Clamp(bottom), Writer::Clamp(right),
                                  Writer::Clamp(y), Writer::Clamp(x)});
        break;
      }
      case 7: {  // isosceles triangle, apex where the adjustment puts it
        double apex = Adjustment(o, 0, 0.5f);
        w.Points(META_POLYGON, flip(Outline(x, y, width, height, {{apex, 0}, {1, 1}, {0, 1}})));
        break;
      }
      case 4:  // diamond
        w.Points(META_POLYGON, flip(Outline(x, y, width, height, {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}})));
        break;
      case 10: {  // hexagon
        // The inset is a fraction of the shorter side, turned into a fraction of the width: a 100
        // x 40 box with 0.25 gives a = 0.1, an inset of 10 units.
        double a = Adjustment(o, 0, 0.25f) * std::min(width, height) / width;
        w.Points(META_POLYGON, flip(Outline(x, y, width, height, {{a, 0}, {1 - a, 0}, {1, 0.5}, {1 - a, 1}, {a, 1}, {0, 0.5}})));
        break;
      }
      case 6: {  // octagon
        double m = Adjustment(o, 0, 0.29289f) * std::min(width, height);
        // The same inset m becomes a different fraction of each side, so each corner is cut
        // equally in x and y.
        double a = m / width, b = m / height;
        w.Points(META_POLYGON, flip(Outline(x, y, width, height,
                                            {{a, 0}, {1 - a, 0}, {1, b}, {1, 1 - b}, {1 - a, 1}, {a, 1}, {0, 1 - b}, {0, b}})));
        break;
      }
      case 33: case 34: case 35: case 36: {  // right, left, up, down arrow
        double shaft = Adjustment(o, 0, 0.5f), head = Adjustment(o, 1, 0.5f);
        bool vertical = o.autoShapeType >= 35;
        double along = vertical ? height : width, across = vertical ? width : height;
        // The head is head times the across size, taken as a fraction of the length. A 200 x 50
        // right arrow with the defaults has h = 0.125, which is a 25-unit head, and its shaft runs
        // from 0.25 to 0.75 of the height.
        double h = std::min(1.0, head * across / along);
        double s0 = (1 - shaft) / 2, s1 = 1 - s0;
        // A right arrow in fractions of (along, across); turned for the others.
        std::vector<Point> f = {{0, s0}, {1 - h, s0}, {1 - h, 0}, {1, 0.5}, {1 - h, 1}, {1 - h, s1}, {0, s1}};
        std::vector<Point> pts;
        for (Point p : f) {
          // Left and up arrows mirror the along axis so that the tip sits at 0; vertical kinds
          // then swap the axes, putting along on y.
          if (o.autoShapeType == 34 || o.autoShapeType == 35) p.x = 1 - p.x;  // left, up
          pts.push_back(vertical ? Point{x + p.y * width, y + p.x * height} : Point{x + p.x * width, y + p.y * height});
        }
        w.Points(META_POLYGON, flip(pts));
        break;
      }
      case 25: {  // arc: from the first adjustment's angle to the second's, degrees clockwise from 3 o'clock
        double from = Adjustment(o, 0, 270.0f), to = Adjustment(o, 1, 0.0f);
        // With the defaults, 270 to 0 becomes 270 to 360: the quarter from 12 o'clock to 3
        // o'clock, since y grows downward.
        if (to <= from) to += 360;
        std::vector<Point> pts;
        for (int i = 0; i <= 32; ++i) {
          double a = (from + (to - from) * i / 32) * std::numbers::pi / 180;
          pts.push_back({x + width / 2 * (1 + std::cos(a)), y + height / 2 * (1 + std::sin(a))});
        }
        w.Points(META_POLYLINE, flip(pts));
        break;
      }
      default:
        rect(META_RECTANGLE);
    }
  } else {
    rect(META_RECTANGLE);  // text boxes, pictures, charts, controls: their frame
  }
  w.Release();
}

void DrawTree(Writer& w, const DrawingObject& o, double originLeft, double originTop, double scale) {
  if (o.shapeType == model::shape_type::kGroup) {
    // Groups draw nothing themselves. Every leaf is placed relative to the root object's top-left,
    // so members must carry positions in the same coordinates as the root.
    for (const DrawingObject& member : o.members) DrawTree(w, member, originLeft, originTop, scale);
    return;
  }
  DrawOne(w, o, (o.left - originLeft) * scale, (o.top - originTop) * scale, o.width * scale, o.height * scale, scale);
}

}  // namespace

Picture Draw(const DrawingObject& object) {
  double width = std::max(object.width, 0.0), height = std::max(object.height, 0.0);
  double scale = kUnitsPerPoint;
  // A 2000-point-wide object would need 40000 units, so the scale drops to 16 and the picture
  // becomes 32000 units wide.
  if (std::max(width, height) * scale > kMaxLogical) scale = kMaxLogical / std::max(width, height);

  Writer w;
  w.Record(META_SETWINDOWORG, {0, 0});
  // Height comes first, as the record stores it, and is at least one unit so that an empty object
  // still gets a window.
  w.Record(META_SETWINDOWEXT, {Writer::Clamp(std::max(1.0, height * scale)), Writer::Clamp(std::max(1.0, width * scale))});
  DrawTree(w, object, object.left, object.top, scale);

  Picture p;
  p.bytes = w.Finish();
  // A 72 x 36 point object gives extents of 2540 x 1270.
  p.xExt = static_cast<std::int32_t>(std::lround(width * kHundredthMmPerPoint));
  p.yExt = static_cast<std::int32_t>(std::lround(height * kHundredthMmPerPoint));
  return p;
}

}  // namespace vellicor::standin::wmf
