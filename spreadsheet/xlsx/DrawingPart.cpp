/*
 * Reads a worksheet's drawing part into model drawing objects, each placed in points over the
 * sheet's rows and columns. DrawingReader walks the anchors under the root, also looking inside
 * AlternateContent branches. For each anchor it reads one shape, connector, picture, graphic frame
 * or group into a DrawingObject, and collects every xfrm in a parallel Placed tree. Once the
 * anchor's rectangle is known, a Transform maps the object's own units to points, and PlaceMembers
 * carries that mapping down through nested groups. A FormatError or a legacy-control shape drops
 * only its own anchor: the reader skips to the anchor's end tag, and the flags shared between
 * ReadAnchorGuarded, SkipRest and the AlternateContent loop track where it stands.
 */
#include "spreadsheet/xlsx/DrawingPart.h"

#include <algorithm>
#include <cmath>

#include "base/text/Utf16.h"
#include "spreadsheet/xlsx/ChartPart.h"
#include "spreadsheet/xlsx/DrawingColor.h"
#include "spreadsheet/xlsx/DrawingPresets.h"
#include "spreadsheet/xlsx/DrawingText.h"
#include "spreadsheet/xlsx/Values.h"

namespace vellicor::xlsx {

namespace {

namespace st = model::shape_type;

constexpr std::int32_t kFreeform = 5;            // Shape.Type of a custom geometry
constexpr std::int32_t kSmartArt = 24;           // Shape.Type of a diagram
constexpr std::int32_t kSlicer = 25;             // Shape.Type of a slicer
constexpr std::int32_t kNotPrimitive = 138;      // Shape.AutoShapeType of a custom geometry
// Widths of the theme's line styles 1..3 (<a:lnStyleLst> of the Office theme), EMU.
constexpr std::int64_t kThemeLineWidths[3] = {9525, 25400, 38100};

// Maps a shape's own coordinate space into sheet points: p = dst + (v - src) * scale.
struct Transform {
  // The default scale turns EMU into points when no xfrm supplies one. Example: with srcX=100,
  // dstX=10 and sx=0.5, X(300) = 10 + 200*0.5 = 110.
  double srcX = 0, srcY = 0, dstX = 0, dstY = 0, sx = 1 / kEmuPerPoint, sy = 1 / kEmuPerPoint;
  double X(double v) const { return dstX + (v - srcX) * sx; }
  double Y(double v) const { return dstY + (v - srcY) * sy; }
};

// While present is false, no <a:xfrm> was read and the zero extents here leave ReadAnchor on its
// default EMU-to-point scale.
struct Xfrm {
  bool present = false;
  double x = 0, y = 0, cx = 0, cy = 0;            // EMU (or the parent group's child units)
  double chX = 0, chY = 0, chCx = 0, chCy = 0;    // groups: the child coordinate space
  bool hasChild = false;
  double rotation = 0;                            // degrees clockwise
  bool flipH = false, flipV = false;
};

// Style references (<xdr:style>): a theme line or fill, and the text colour.
struct StyleRefs {
  // An index of 0 means no theme reference: ApplyLineAndFill only treats an index of 1 or more as
  // a theme line or fill.
  std::int64_t lineIndex = 0, fillIndex = 0;
  std::optional<DrawingColor> lineColor, fillColor, fontColor;
};

struct LineSpec {
  bool present = false, none = false;
  std::optional<std::int64_t> width;
  std::optional<DrawingColor> color;
  std::optional<std::int32_t> dash;
  // The defaults give no arrowhead (ArrowStyle's 1) at medium length and width (ArrowSize's 2).
  std::int32_t head[3] = {1, 2, 2}, tail[3] = {1, 2, 2};  // style, length, width
};

struct FillSpec {
  bool present = false, none = false;
  std::optional<DrawingColor> color;
};

// An object's xfrm and those of its members, in the order of DrawingObject::members.
struct Placed {
  // PlaceMembers pairs these members with DrawingObject::members by index. ReadGroup pushes to
  // both lists together, so they stay aligned.
  Xfrm xfrm;
  std::vector<Placed> members;
};

struct ShapeProps {
  Xfrm xfrm;
  std::optional<std::string> preset;
  bool custom = false;
  // ReadShapeProps keeps at most 16 of these and only those written as "val N".
  std::vector<std::pair<std::string, double>> guides;  // <a:avLst> in order
  LineSpec line;
  FillSpec fill;
};

// Sizes must lie in 0..kMaxEmu and positions in -kMaxEmu..kMaxEmu, and the text must be an
// integer. Anything else throws a FormatError, which drops the whole object in ReadAnchorGuarded.
double Coordinate(std::string_view s, bool size) {
  auto v = ParseInt(s);
  if (!v || *v > kMaxEmu || *v < (size ? 0 : -kMaxEmu))
    throw FormatError("a position or size of " + std::string(s) + " EMU is outside what a sheet can hold");
  return static_cast<double>(*v);
}

std::int32_t DashStyle(std::string_view v) {
  // Several names share a code: sysDot and dot give 3, and dashDot and sysDashDot give 5.
  static constexpr std::pair<std::string_view, std::int32_t> kDashes[] = {
      {"solid", 1},     {"sysDash", 2},     {"sysDot", 3},        {"dot", 3},
      {"dash", 4},      {"dashDot", 5},     {"sysDashDot", 5},    {"sysDashDotDot", 6},
      {"lgDash", 7},    {"lgDashDot", 8},   {"lgDashDotDot", 9}};
  for (const auto& [name, code] : kDashes)
    if (name == v) return code;
  // A name not in the table falls back to 1, solid.
  return 1;
}

std::int32_t ArrowStyle(std::string_view v) {
  if (v == "triangle") return 2;
  if (v == "arrow") return 3;  // open
  if (v == "stealth") return 4;
  if (v == "diamond") return 5;
  if (v == "oval") return 6;
  // "none" (which ReadLine uses when the type is absent) and unknown types both give 1, no
  // arrowhead.
  return 1;
}

std::int32_t ArrowSize(std::optional<std::string_view> v) {
  // An absent size, "med" and any unknown value all give 2, medium.
  if (!v) return 2;
  if (*v == "sm") return 1;
  if (*v == "lg") return 3;
  return 2;
}

// Thrown past a shape that only stands for a legacy control (the VML part describes it).
struct SkipObject {};

// Used once per part: Read moves objects_ out, so a second call would return nothing.
class DrawingReader {
 public:
  DrawingReader(std::string_view xml, const DrawingContext& ctx) : r_(xml, ctx.xml), ctx_(ctx) {}

  std::vector<model::DrawingObject> Read() {
    // The root check is not caught inside the reader, so a wrong root refuses the whole part.
    if (r_.Next() != XmlReader::Token::Start || r_.Name() != "wsDr") throw FormatError("not a drawing part");
    ReadAnchors();
    if (r_.Next() != XmlReader::Token::Eof) r_.Fail("content after the root element");
    return std::move(objects_);
  }

 private:
  // Prefixes the reader's current line so the warning or error points into the part.
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError("line " + std::to_string(r_.Line()) + ": " + what);
  }

  // The anchors of the element the reader stands on (<xdr:wsDr>, or mc:Choice inside it).
  void ReadAnchors() {
    ForEachChild(r_, [&] {
      std::string_view n = r_.Name();
      if (n == "AlternateContent") {
        // The first branch whose content is read; the Fallback repeats it for older readers.
        bool taken = false;
        ForEachChild(r_, [&] {
          if (!taken && (r_.Name() == "Choice" || r_.Name() == "Fallback")) {
            // Refused anchors count as well as kept ones. A branch whose only object was dropped
            // with a warning is still taken, so the Fallback does not add the same object a second
            // time. skipped_ reflects only the last anchor read in the branch.
            std::size_t before = objects_.size() + refused_;
            ReadAnchors();
            taken = objects_.size() + refused_ > before || skipped_;
          }
        });
      } else if (n == "twoCellAnchor" || n == "oneCellAnchor" || n == "absoluteAnchor") {
        // The kind is 2 for two cells, 1 for one cell and 0 for an absolute position; ReadAnchor
        // chooses its geometry from it.
        ReadAnchorGuarded(n == "twoCellAnchor" ? 2 : n == "oneCellAnchor" ? 1 : 0);
      }
    });
  }

  void ReadAnchorGuarded(int kind) {
    // The depth is taken while the reader stands on the anchor's start, so SkipRest can find the
    // matching end tag after a throw.
    const std::size_t depth = r_.Depth();
    // Both flags are per anchor and must be reset before each anchor is read.
    skipped_ = false;
    anchorDone_ = false;
    try {
      if (auto o = ReadAnchor(kind)) objects_.push_back(std::move(*o));
    } catch (const SkipObject&) {
      skipped_ = true;
      SkipRest(depth);
    } catch (const FormatError& e) {
      ++refused_;
      ctx_.warn("a drawing object was left out: " + std::string(e.what()));
      SkipRest(depth);
    }
  }

  // Moves past the rest of the anchor at `depth` that the reader is inside.
  void SkipRest(std::size_t depth) {
    // When ReadAnchor already read to the anchor's end and failed afterwards (a missing <from>,
    // say), skipping further would swallow the anchors that follow.
    if (anchorDone_) return;
    for (;;) {
      auto t = r_.Next();
      if (t == XmlReader::Token::Eof) r_.Fail("unexpected end of the document");
      // Only the End token at the recorded depth closes the anchor; the end tags of nested
      // elements come at other depths.
      if (t == XmlReader::Token::End && r_.Depth() == depth) break;
    }
  }

  std::optional<model::DrawingObject> ReadAnchor(int kind) {
    std::optional<CellMarker> from, to;
    double posX = 0, posY = 0, extCx = 0, extCy = 0;
    std::optional<model::DrawingObject> object;
    Placed placed;
    ForEachChild(r_, [&] {
      std::string_view n = r_.Name();
      if (n == "from") from = ReadCellMarker(r_);
      else if (n == "to") to = ReadCellMarker(r_);
      else if (n == "pos") {
        posX = Coordinate(r_.Attr("x").value_or("0"), false);
        posY = Coordinate(r_.Attr("y").value_or("0"), false);
      } else if (n == "ext") {
        extCx = Coordinate(r_.Attr("cx").value_or("0"), true);
        extCy = Coordinate(r_.Attr("cy").value_or("0"), true);
      } else if (!object && IsObject(n)) {
        object.emplace();
        placed = ReadObject(*object, 0);
      }
    });
    // This is set before the Fail checks below, so an error raised there does not make SkipRest
    // read past this anchor.
    anchorDone_ = true;
    if (!object) return std::nullopt;  // an anchor of a kind not read (or a control kept elsewhere)
    // The anchor places the object; its own xfrm only says how its units map to the sheet.
    double left, top, width, height;
    if (kind == 2) {
      if (!from || !to) Fail("a two-cell anchor lacks its <from> or <to>");
      SheetPoint a = Point(*from), b = Point(*to);
      left = a.x;
      top = a.y;
      // A <to> that lies above or left of <from> gives a zero size, not a negative one.
      width = std::max(0.0, b.x - a.x);
      height = std::max(0.0, b.y - a.y);
    } else if (kind == 1) {
      if (!from) Fail("a one-cell anchor lacks its <from>");
      SheetPoint a = Point(*from);
      left = a.x;
      top = a.y;
      // A one-cell anchor takes its position from the cell marker but its size from <xdr:ext> in
      // EMU.
      width = extCx / kEmuPerPoint;
      height = extCy / kEmuPerPoint;
    } else {
      left = posX / kEmuPerPoint;
      top = posY / kEmuPerPoint;
      width = extCx / kEmuPerPoint;
      height = extCy / kEmuPerPoint;
    }
    const Xfrm& objectXfrm = placed.xfrm;
    // Maps the object's xfrm rectangle onto the anchor's rectangle. Example: off (0,0), ext
    // cx=254000 and an anchor 40 points wide give sx = 40/254000 points per unit, so the object's
    // right edge lands at left + 40.
    Transform t;
    t.srcX = objectXfrm.x;
    t.srcY = objectXfrm.y;
    t.dstX = left;
    t.dstY = top;
    // Without an xfrm, or with a zero extent, the default EMU-to-point scale stays in place.
    if (objectXfrm.present && objectXfrm.cx > 0) t.sx = width / objectXfrm.cx;
    if (objectXfrm.present && objectXfrm.cy > 0) t.sy = height / objectXfrm.cy;
    object->left = left;
    object->top = top;
    object->width = width;
    object->height = height;
    // For anything but a group, placed.members is empty and this call changes nothing.
    PlaceMembers(*object, placed, t);
    return object;
  }

  SheetPoint Point(const CellMarker& m) const {
    return MarkerPoint(ctx_.sheet, m.col, static_cast<double>(m.colOff) / kEmuPerPoint, m.row,
                       static_cast<double>(m.rowOff) / kEmuPerPoint);
  }

  static bool IsObject(std::string_view n) {
    return n == "sp" || n == "cxnSp" || n == "grpSp" || n == "pic" || n == "graphicFrame";
  }

  // A group's members were read in its child units; now that the group's place is known, put
  // them in sheet points (nested groups recursively). A group's rotation is not applied to its
  // members.
  static void PlaceMembers(model::DrawingObject& group, const Placed& placed, const Transform& outer) {
    const Xfrm& g = placed.xfrm;
    Transform inner;
    // Without chOff/chExt, the child units are the group's own units, offset from its own off.
    inner.srcX = g.hasChild ? g.chX : g.x;
    inner.srcY = g.hasChild ? g.chY : g.y;
    inner.dstX = outer.X(g.x);
    inner.dstY = outer.Y(g.y);
    // Example: a group with off x=1000 and ext cx=2000, with chOff x=0 and chExt cx=4000, under an
    // outer scale s gives inner.sx = s*0.5. A member at child x=4000 then lands at outer.X(1000) +
    // 2000*s, the group's right edge.
    inner.sx = outer.sx * (g.hasChild && g.chCx > 0 ? g.cx / g.chCx : 1);
    inner.sy = outer.sy * (g.hasChild && g.chCy > 0 ? g.cy / g.chCy : 1);
    // Both bounds are checked, so a mismatch in length cannot index past either list.
    for (std::size_t i = 0; i < group.members.size() && i < placed.members.size(); ++i) {
      model::DrawingObject& m = group.members[i];
      const Placed& p = placed.members[i];
      m.left = inner.X(p.xfrm.x);
      m.top = inner.Y(p.xfrm.y);
      m.width = p.xfrm.cx * inner.sx;
      m.height = p.xfrm.cy * inner.sy;
      PlaceMembers(m, p, inner);
    }
  }

  // Reads the object element the reader stands on into `o`; returns its xfrm.
  Placed ReadObject(model::DrawingObject& o, std::uint32_t depth) {
    // count runs for every object, group members included. DrawingPartRefused is not caught
    // anywhere in this reader, so it abandons the whole part.
    ctx_.count();
    std::string_view n = r_.Name();
    if (n == "sp") return {ReadShape(o, false), {}};
    if (n == "cxnSp") return {ReadShape(o, true), {}};
    if (n == "pic") return {ReadPicture(o), {}};
    if (n == "graphicFrame") return {ReadGraphicFrame(o), {}};
    // Callers only pass names accepted by IsObject, so what remains here is grpSp.
    return ReadGroup(o, depth);
  }

  // <xdr:cNvPr>: name, hidden; and whether it stands for a legacy control (read from the VML part).
  void ReadNonVisual(model::DrawingObject& o, bool* txBox) {
    ForEachChild(r_, [&] {
      if (r_.Name() == "cNvPr") {
        o.name = ToUtf16(r_.Attr("name").value_or(""));
        // A hidden value that does not parse counts as not hidden.
        o.visible = !ParseBool(r_.Attr("hidden").value_or("0")).value_or(false);
        ForEachChild(r_, [&] {
          if (r_.Name() != "extLst") return;
          ForEachChild(r_, [&] {
            ForEachChild(r_, [&] {
              // A compatExt anywhere in any extension under cNvPr's extLst marks the object;
              // ReadShape resets this flag before each shape and checks it afterwards.
              if (r_.Name() == "compatExt") legacyControl_ = true;
            });
          });
        });
      } else if (txBox && r_.Name() == "cNvSpPr") {
        *txBox = ParseBool(r_.Attr("txBox").value_or("0")).value_or(false);
      }
    });
  }

  Xfrm ReadXfrm() {
    Xfrm x;
    x.present = true;
    if (auto rot = r_.Attr("rot")) {
      auto v = ParseInt(*rot);
      // Rotations are in 60000ths of a degree. Example: rot=-5400000 gives -90, which the fmod
      // keeps and the next line turns into 270.
      if (!v || std::abs(*v) > 21600000LL * 1000) Fail("a rotation of " + std::string(*rot) + " is out of range");
      double deg = std::fmod(static_cast<double>(*v) / 60000.0, 360.0);
      x.rotation = deg < 0 ? deg + 360 : deg;
    }
    x.flipH = ParseBool(r_.Attr("flipH").value_or("0")).value_or(false);
    x.flipV = ParseBool(r_.Attr("flipV").value_or("0")).value_or(false);
    ForEachChild(r_, [&] {
      std::string_view n = r_.Name();
      if (n == "off") {
        x.x = Coordinate(r_.Attr("x").value_or("0"), false);
        x.y = Coordinate(r_.Attr("y").value_or("0"), false);
      } else if (n == "ext") {
        x.cx = Coordinate(r_.Attr("cx").value_or("0"), true);
        x.cy = Coordinate(r_.Attr("cy").value_or("0"), true);
      } else if (n == "chOff") {
        x.hasChild = true;
        x.chX = Coordinate(r_.Attr("x").value_or("0"), false);
        x.chY = Coordinate(r_.Attr("y").value_or("0"), false);
      } else if (n == "chExt") {
        x.hasChild = true;
        x.chCx = Coordinate(r_.Attr("cx").value_or("0"), true);
        x.chCy = Coordinate(r_.Attr("cy").value_or("0"), true);
      }
    });
    return x;
  }

  // <xdr:spPr>, <xdr:grpSpPr>.
  ShapeProps ReadShapeProps() {
    ShapeProps p;
    ForEachChild(r_, [&] {
      // Only DrawingML children are read; extensions in other namespaces are passed over.
      if (r_.Namespace() != Ns::Drawing) return;
      std::string_view n = r_.Name();
      if (n == "xfrm") p.xfrm = ReadXfrm();
      else if (n == "prstGeom") {
        // A prstGeom without prst yields an empty name, which FindPreset does not match, so the
        // shape gets the mixed auto-shape type.
        p.preset.emplace(r_.Attr("prst").value_or(""));
        ForEachChild(r_, [&] {
          if (!r_.Is(Ns::Drawing, "avLst")) return;
          ForEachChild(r_, [&] {
            if (!r_.Is(Ns::Drawing, "gd") || p.guides.size() >= 16) return;
            std::string_view f = r_.Attr("fmla").value_or("");
            // Only constant formulas count. Example: fmla="val 25000" gives 25000. A guide with
            // any other formula, or with a value that is not finite, is dropped.
            if (f.substr(0, 4) != "val ") return;
            if (auto v = ParseDouble(f.substr(4)); v && std::isfinite(*v))
              p.guides.emplace_back(std::string(r_.Attr("name").value_or("")), *v);
          });
        });
      } else if (n == "custGeom") {
        p.custom = true;
      } else if (n == "noFill") {
        // noFill still marks the fill as present, so ApplyLineAndFill does not fall back to the
        // style's fill.
        p.fill.present = p.fill.none = true;
      } else if (n == "solidFill") {
        p.fill.present = true;
        p.fill.color = ReadColorChoice(r_, ctx_.theme);
      } else if (n == "gradFill") {
        p.fill.present = true;
        // A gradient is approximated by the colour of its first stop.
        p.fill.color = FirstGradientStop();
      } else if (n == "pattFill") {
        p.fill.present = true;
        ForEachChild(r_, [&] {
          // A pattern fill keeps only its first foreground colour.
          if (r_.Is(Ns::Drawing, "fgClr") && !p.fill.color) p.fill.color = ReadColorChoice(r_, ctx_.theme);
        });
      } else if (n == "blipFill") {
        p.fill.present = true;
        // A picture fill is shown as opaque white.
        p.fill.color = DrawingColor{0xFFFFFF, 1};
      } else if (n == "ln") {
        p.line = ReadLine();
      }
    });
    return p;
  }

  std::optional<DrawingColor> FirstGradientStop() {
    std::optional<DrawingColor> c;
    ForEachChild(r_, [&] {
      if (!r_.Is(Ns::Drawing, "gsLst")) return;
      ForEachChild(r_, [&] {
        if (r_.Is(Ns::Drawing, "gs") && !c) c = ReadColorChoice(r_, ctx_.theme);
      });
    });
    return c;
  }

  LineSpec ReadLine() {
    LineSpec l;
    l.present = true;
    if (auto w = r_.Attr("w")) {
      auto v = ParseInt(*w);
      // The width must be an integer from 0 to 20116800 EMU; anything else drops the object.
      if (!v || *v < 0 || *v > 20116800) Fail("a line width of " + std::string(*w) + " EMU is out of range");
      l.width = *v;
    }
    ForEachChild(r_, [&] {
      if (r_.Namespace() != Ns::Drawing) return;
      std::string_view n = r_.Name();
      // Children are applied in document order, so a later element overrides an earlier colour.
      if (n == "noFill") l.none = true;
      else if (n == "solidFill") l.color = ReadColorChoice(r_, ctx_.theme);
      else if (n == "gradFill") l.color = FirstGradientStop();
      else if (n == "prstDash") l.dash = DashStyle(r_.Attr("val").value_or("solid"));
      else if (n == "headEnd" || n == "tailEnd") {
        std::int32_t* end = n == "headEnd" ? l.head : l.tail;
        end[0] = ArrowStyle(r_.Attr("type").value_or("none"));
        end[1] = ArrowSize(r_.Attr("len"));
        end[2] = ArrowSize(r_.Attr("w"));
      }
    });
    return l;
  }

  StyleRefs ReadStyle() {
    StyleRefs s;
    ForEachChild(r_, [&] {
      if (r_.Namespace() != Ns::Drawing) return;
      std::string_view n = r_.Name();
      // An idx that is absent or does not parse becomes 0, meaning no theme reference.
      auto idx = ParseInt(r_.Attr("idx").value_or("0")).value_or(0);
      if (n == "lnRef") {
        s.lineIndex = idx;
        s.lineColor = ReadColorChoice(r_, ctx_.theme);
      } else if (n == "fillRef") {
        s.fillIndex = idx;
        s.fillColor = ReadColorChoice(r_, ctx_.theme);
      } else if (n == "fontRef") {
        s.fontColor = ReadColorChoice(r_, ctx_.theme);
      }
    });
    return s;
  }

  // Line and fill from the shape's own properties, else from its style's theme references.
  void ApplyLineAndFill(model::DrawingObject& o, const ShapeProps& p, const StyleRefs& s) {
    const LineSpec& l = p.line;
    bool themeLine = s.lineIndex >= 1;
    // A line needs a fill of its own or the style's theme line.
    o.line.visible = !(l.present && l.none) && (l.color.has_value() || themeLine);
    // Example: lnRef idx=2 gives kThemeLineWidths[1], 25400 EMU, and idx=5 is clamped to 3, giving
    // 38100. With neither a w attribute nor a theme line, the width is 9525.
    std::int64_t width = l.width.value_or(themeLine ? kThemeLineWidths[std::min<std::int64_t>(s.lineIndex, 3) - 1] : 9525);
    o.line.weight = static_cast<double>(width) / kEmuPerPoint;
    // The shape's own line colour wins over the lnRef colour.
    std::optional<DrawingColor> lc = l.color ? l.color : s.lineColor;
    if (lc) {
      o.line.color = RgbToBgr(lc->rgb);
      // Example: alpha 0.25 gives a transparency of 0.75.
      o.line.transparency = 1 - lc->alpha;
    }
    o.line.dashStyle = l.dash.value_or(1);
    o.line.beginArrowStyle = l.head[0];
    o.line.beginArrowLength = l.head[1];
    o.line.beginArrowWidth = l.head[2];
    o.line.endArrowStyle = l.tail[0];
    o.line.endArrowLength = l.tail[1];
    o.line.endArrowWidth = l.tail[2];

    const FillSpec& f = p.fill;
    // Once spPr has any fill element (noFill included), the style is ignored; fc may then be empty
    // and the model's colour is left as it was.
    std::optional<DrawingColor> fc = f.present ? f.color : (s.fillIndex >= 1 ? s.fillColor : std::nullopt);
    o.fill.visible = f.present ? !f.none : s.fillIndex >= 1;
    if (fc) {
      o.fill.color = RgbToBgr(fc->rgb);
      o.fill.transparency = 1 - fc->alpha;
    }
  }

  void ApplyXfrm(model::DrawingObject& o, const Xfrm& x) {
    o.rotation = x.rotation;
    o.flipH = x.flipH;
    o.flipV = x.flipV;
  }

  Xfrm ReadShape(model::DrawingObject& o, bool connector) {
    bool txBox = false;
    ShapeProps p;
    StyleRefs s;
    std::optional<model::ShapeText> text;
    bool textRead = false;
    // This is reset per shape, because ReadNonVisual only ever sets it to true.
    legacyControl_ = false;
    ForEachChild(r_, [&] {
      std::string_view n = r_.Name();
      if (n == "nvSpPr" || n == "nvCxnSpPr") ReadNonVisual(o, &txBox);
      else if (n == "spPr") p = ReadShapeProps();
      else if (n == "style") s = ReadStyle();
      else if (n == "txBody" && !textRead) {
        textRead = true;
        TextDefaults d;
        // s holds the style only if <xdr:style> came before txBody, since both are filled in
        // document order; otherwise the theme colour at index 1 is the default.
        d.color = s.fontColor ? s.fontColor->rgb : ctx_.theme[1];
        text = ReadTextBody(r_, ctx_.theme, d, ctx_.count);
      }
    });
    // Thrown after the whole shape element has been read. ReadGroup then just drops the member,
    // and ReadAnchorGuarded skips the rest of the anchor.
    if (legacyControl_) throw SkipObject{};
    // Without prstGeom, a custom geometry gets an empty preset name and anything else counts as
    // "rect".
    std::string preset = p.preset.value_or(p.custom ? "" : "rect");
    if (connector) {
      // rfind(prefix, 0) == 0 tests whether the preset starts with that prefix.
      bool bent = preset.rfind("bentConnector", 0) == 0, curved = preset.rfind("curvedConnector", 0) == 0;
      if (bent || curved || preset == "straightConnector1") {
        o.shapeType = st::kAutoShape;
        o.connector = true;
        // The codes are 1 for straight, 2 for bent and 3 for curved.
        o.connectorType = bent ? 2 : curved ? 3 : 1;
      } else {
        o.shapeType = st::kLine;
      }
      o.autoShapeType = model::kAutoShapeMixed;
    } else if (txBox) {
      o.shapeType = st::kTextBox;
      o.autoShapeType = 1;
    } else if (p.custom && !p.preset) {
      o.shapeType = kFreeform;
      o.autoShapeType = kNotPrimitive;
    } else if (preset == "line" || preset == "straightConnector1") {
      o.shapeType = st::kLine;
      o.autoShapeType = model::kAutoShapeMixed;
    } else {
      o.shapeType = st::kAutoShape;
      o.autoShapeType = FindPreset(preset).autoShapeType;
    }
    PresetShape info = FindPreset(preset);
    if (p.guides.empty()) {
      o.adjustments = info.defaultAdjustments;
    } else {
      // Guides may leave out earlier adjustments (adj2 alone): those keep their defaults.
      o.adjustments = info.defaultAdjustments;
      for (std::size_t i = 0; i < p.guides.size(); ++i) {
        const auto& [name, value] = p.guides[i];
        std::size_t index = i;
        // Example: rightArrow with only adj2 = 30000 starts from the defaults {0.5, 0.5} and sets
        // index 1 to 0.3. "adj" alone maps to index 0. Other names, or numbers outside 1..16, keep
        // their position in the list.
        if (name.rfind("adj", 0) == 0) {
          auto k = ParseInt(std::string_view(name).substr(3));
          index = name == "adj" ? 0 : (k && *k >= 1 && *k <= 16) ? static_cast<std::size_t>(*k - 1) : i;
        }
        // Indices beyond the defaults are padded with zeros.
        if (o.adjustments.size() <= index) o.adjustments.resize(index + 1, 0.0f);
        o.adjustments[index] = AdjustmentValue(value, info.angles);
      }
    }
    ApplyLineAndFill(o, p, s);
    ApplyXfrm(o, p.xfrm);
    // Lines and connectors never show a fill, whatever spPr or the style said.
    if (connector || o.shapeType == st::kLine) o.fill.visible = false;
    // A text body without paragraphs leaves the shape without text.
    if (text && !(text->paragraphs.empty())) o.text = std::move(text);
    return p.xfrm;
  }

  Xfrm ReadPicture(model::DrawingObject& o) {
    o.shapeType = st::kPicture;
    o.autoShapeType = model::kAutoShapeMixed;
    ShapeProps p;
    StyleRefs s;
    std::string embed;
    bool linked = false;
    ForEachChild(r_, [&] {
      std::string_view n = r_.Name();
      if (n == "nvPicPr") ReadNonVisual(o, nullptr);
      else if (n == "spPr") p = ReadShapeProps();
      else if (n == "style") s = ReadStyle();
      else if (n == "blipFill") {
        ForEachChild(r_, [&] {
          if (!r_.Is(Ns::Drawing, "blip")) return;
          embed.assign(r_.Attr(Ns::Relationships, "embed").value_or(""));
          linked = r_.Attr(Ns::Relationships, "link").has_value();
        });
      }
    });
    std::u16string name = o.name;
    // An empty embed id means either a linked (external) image or no image at all, and both drop
    // the picture.
    if (embed.empty()) Fail(linked ? "picture '" + text::ToUtf8(name) + "' links to an image outside the file" : "picture '" + text::ToUtf8(name) + "' has no image");
    std::string part = ctx_.target(embed);
    if (part.empty()) Fail("picture '" + text::ToUtf8(name) + "' refers to relationship " + embed + ", which does not exist");
    // The image is requested as raw bytes, not as XML text.
    auto bytes = ctx_.read(part, false);
    if (!bytes) Fail("picture '" + text::ToUtf8(name) + "': its image " + part + " is missing from the package");
    model::Picture pic;
    pic.clipboardName = ClipboardNameOf(*bytes);
    pic.bytes.assign(bytes->begin(), bytes->end());
    o.picture = std::move(pic);
    ApplyLineAndFill(o, p, s);
    // This tests only spPr's own fill; the picture's image fill is a separate child and does not
    // count here.
    if (!p.fill.present) o.fill.visible = false;
    ApplyXfrm(o, p.xfrm);
    return p.xfrm;
  }

  Xfrm ReadGraphicFrame(model::DrawingObject& o) {
    Xfrm x;
    std::string chartId;
    bool diagram = false, slicer = false;
    ForEachChild(r_, [&] {
      std::string_view n = r_.Name();
      if (n == "nvGraphicFramePr") ReadNonVisual(o, nullptr);
      else if (n == "xfrm") x = ReadXfrm();
      else if (n == "graphic") {
        ForEachChild(r_, [&] {
          if (!r_.Is(Ns::Drawing, "graphicData")) return;
          std::string_view uri = r_.Attr("uri").value_or("");
          // The kind of frame is decided by a substring of the graphicData uri.
          diagram = uri.find("/diagram") != std::string_view::npos;
          slicer = uri.find("slicer") != std::string_view::npos;
          ForEachChild(r_, [&] {
            if (r_.Name() == "chart") chartId.assign(r_.Attr(Ns::Relationships, "id").value_or(""));
          });
        });
      }
    });
    std::string name = text::ToUtf8(o.name);
    o.autoShapeType = model::kAutoShapeMixed;
    o.line.visible = false;
    o.fill.visible = false;
    ApplyXfrm(o, x);
    // A diagram or slicer without a chart id is kept as an empty object of that type.
    if ((diagram || slicer) && chartId.empty()) {
      o.shapeType = diagram ? kSmartArt : kSlicer;
      return x;
    }
    if (chartId.empty()) Fail("graphic frame '" + name + "' holds neither a chart, a diagram nor a slicer");
    o.shapeType = st::kChart;
    std::string part = ctx_.target(chartId);
    if (part.empty()) Fail("chart '" + name + "' refers to relationship " + chartId + ", which does not exist");
    auto xml = ctx_.read(part, true);
    if (!xml) Fail("chart '" + name + "': its part " + part + " is missing from the package");
    // Errors in the chart part are rethrown as FormatError naming the chart, so only this object
    // is dropped. DrawingPartRefused raised by count passes through.
    try {
      o.chart = ParseChartPart(*xml, ctx_.xml, ctx_.count);
    } catch (const XmlError& e) {
      Fail("chart '" + name + "': " + part + ": malformed XML at " + e.what());
    } catch (const FormatError& e) {
      Fail("chart '" + name + "': " + part + ": " + e.what());
    }
    return x;
  }

  Placed ReadGroup(model::DrawingObject& o, std::uint32_t depth) {
    // A top-level group is at depth 0 and its members at depth + 1.
    if (depth >= ctx_.maxGroupDepth)
      Fail("groups are nested more than " + std::to_string(ctx_.maxGroupDepth) + " deep");
    o.shapeType = st::kGroup;
    o.autoShapeType = model::kAutoShapeMixed;
    Placed placed;
    ForEachChild(r_, [&] {
      std::string_view n = r_.Name();
      if (n == "nvGrpSpPr") ReadNonVisual(o, nullptr);
      else if (n == "grpSpPr") placed.xfrm = ReadShapeProps().xfrm;
      else if (IsObject(n)) {
        model::DrawingObject member;
        Placed p;
        try {
          p = ReadObject(member, depth + 1);
        } catch (const SkipObject&) {
          // The member is skipped before either list is pushed, which keeps members and
          // placed.members aligned.
          return;  // a control's stand-in: the reader has passed its end
        }
        o.members.push_back(std::move(member));
        placed.members.push_back(std::move(p));
      }
    });
    ApplyXfrm(o, placed.xfrm);
    o.line.visible = false;
    o.fill.visible = false;
    return placed;
  }

  XmlReader r_;
  const DrawingContext& ctx_;
  std::vector<model::DrawingObject> objects_;
  // This counts the objects left out with a warning; the AlternateContent loop reads it.
  std::size_t refused_ = 0;
  // This is true when the last anchor read was a legacy control.
  bool skipped_ = false;
  bool anchorDone_ = false;  // the anchor being read has been read to its end
  bool legacyControl_ = false;  // the shape read stands for a control of the VML part
};

}  // namespace

// Matches the PNG file signature, the JPEG start bytes FF D8 FF, and the GIF87a/GIF89a headers;
// inputs shorter than a signature fail that test.
std::u16string ClipboardNameOf(std::string_view b) {
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return u"PNG";
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
      static_cast<unsigned char>(b[2]) == 0xFF)
    return u"JFIF";
  if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) return u"GIF";
  return {};
}

// A fresh reader per call, so no state carries over between parts.
std::vector<model::DrawingObject> ParseDrawingPart(std::string_view xml, const DrawingContext& context) {
  return DrawingReader(xml, context).Read();
}

}  // namespace vellicor::xlsx
