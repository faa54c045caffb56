/*
 * Reads dxf elements from styles.xml and resolves them into model differential formats. ReadDxf
 * only records what the font, fill and border children state. ResolveDxf runs later with the
 * ColorContext: it turns colours into BGR plus palette index and applies the dxf fill rules. Black
 * is the automatic text and line colour, and white is the automatic fill.
 */
#include "spreadsheet/xlsx/DifferentialFormats.h"

#include "base/HostCodes.h"
#include "spreadsheet/xlsx/FillBorder.h"
#include "spreadsheet/xlsx/Styles.h"
#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace xl = vellicor::xl;

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

bool Given(const FileColor& c) { return c.kind != FileColor::Kind::Absent; }

// A bare element such as <b/> means on, and so does an unparsable val.
std::optional<bool> Flag(const XmlReader& r) {
  auto v = r.Attr("val");
  if (!v) return true;
  return ParseBool(*v).value_or(true);
}

void ReadFontPart(XmlReader& r, FileDxf& d) {
  ForEachChild(r, [&] {
    if (r.Namespace() != Ns::Main) return;
    std::string_view n = r.Name();
    if (n == "b") d.bold = Flag(r);
    else if (n == "i") d.italic = Flag(r);
    else if (n == "strike") d.strikethrough = Flag(r);
    else if (n == "u") d.underline = UnderlineCode(r.Attr("val").value_or("single"));
    else if (n == "color") d.fontColor = ReadColor(r);
    // Name, size and script: a conditional format cannot change them.
  });
}

model::ColorValue ToModel(const ResolvedColor& c) { return {c.bgr, c.colorIndex}; }

}  // namespace

FileDxf ReadDxf(XmlReader& r) {
  FileDxf d;
  ForEachChild(r, [&] {
    if (r.Namespace() != Ns::Main) return;
    std::string_view n = r.Name();
    if (n == "font") ReadFontPart(r, d);
    else if (n == "fill") d.fill = ReadFill(r);
    else if (n == "border") d.border = ReadBorder(r);
  });
  return d;
}

model::DifferentialFormat ResolveDxf(const FileDxf& d, const ColorContext& colors) {
  model::DifferentialFormat out;
  out.bold = d.bold;
  out.italic = d.italic;
  out.strikethrough = d.strikethrough;
  out.underline = d.underline;
  if (Given(d.fontColor)) out.fontColor = ToModel(colors.Resolve(d.fontColor, kBlack));

  const FileColor& fg = d.fill.fg;
  const FileColor& bg = d.fill.bg;
  bool gradient = d.fill.pattern == kPatternLinearGradient || d.fill.pattern == kPatternRectangularGradient;
  out.pattern = d.fill.pattern;
  // A gradient fill takes only its fg colour, as the fill colour.
  if (gradient) {
    if (Given(fg)) out.fillColor = ToModel(colors.Resolve(fg, kWhite));
  } else {
    // A fill with colours but no pattern type is solid; its colour is the background. A solid
    // fill that gives only a foreground (as some writers do) shows that colour instead.
    if (!out.pattern && (Given(bg) || Given(fg))) out.pattern = xl::PatternSolid;
    // Example: a fill with only a red bgColor becomes solid red with no pattern colour.
    bool solid = out.pattern == xl::PatternSolid;
    if (Given(bg)) out.fillColor = ToModel(colors.Resolve(bg, kWhite));
    else if (solid && Given(fg)) out.fillColor = ToModel(colors.Resolve(fg, kWhite));
    // The pattern colour is fg, except for a solid fill with no bg, where fg has already become
    // the fill colour.
    if (Given(fg) && !(solid && !Given(bg))) out.patternColor = ToModel(colors.Resolve(fg, kBlack));
  }

  auto side = [&](const FileSide& s, std::int32_t index) {
    // A side without a style is left at the model default.
    if (!s.style) return;
    model::BorderLine line;
    BorderCodes(*s.style, line.lineStyle, line.weight);
    // A side whose style maps to None gets no colour.
    if (line.lineStyle != xl::None) {
      ResolvedColor c = colors.Resolve(s.color, kBlack);
      line.color = c.bgr;
      line.colorIndex = c.colorIndex;
    }
    *out.Side(index) = line;
  };
  side(d.border.top, xl::ConditionEdgeTop);
  side(d.border.bottom, xl::ConditionEdgeBottom);
  side(d.border.left, xl::ConditionEdgeLeft);
  side(d.border.right, xl::ConditionEdgeRight);
  return out;
}

}  // namespace vellicor::xlsx
