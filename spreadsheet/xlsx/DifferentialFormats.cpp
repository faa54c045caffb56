#include "spreadsheet/xlsx/DifferentialFormats.h"

#include "base/HostCodes.h"
#include "spreadsheet/xlsx/Styles.h"
#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace xl = vellicor::xl;

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kPatternLinearGradient = 4000;
constexpr std::int32_t kPatternRectangularGradient = 4001;

bool Given(const FileColor& c) { return c.kind != FileColor::Kind::Absent; }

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

void ReadFillPart(XmlReader& r, FileDxf& d) {
  ForEachChild(r, [&] {
    if (r.Namespace() != Ns::Main) return;
    if (r.Name() == "patternFill") {
      if (auto t = r.Attr("patternType")) d.pattern = PatternCode(*t);
      ForEachChild(r, [&] {
        if (r.Is(Ns::Main, "fgColor")) d.fg = ReadColor(r);
        else if (r.Is(Ns::Main, "bgColor")) d.bg = ReadColor(r);
      });
    } else if (r.Name() == "gradientFill") {
      d.pattern = r.Attr("type").value_or("linear") == "path" ? kPatternRectangularGradient : kPatternLinearGradient;
      ForEachChild(r, [&] {
        if (!r.Is(Ns::Main, "stop") || Given(d.fg)) return;
        ForEachChild(r, [&] {
          if (r.Is(Ns::Main, "color") && !Given(d.fg)) d.fg = ReadColor(r);
        });
      });
    }
  });
}

void ReadBorderPart(XmlReader& r, FileDxf& d) {
  ForEachChild(r, [&] {
    if (r.Namespace() != Ns::Main) return;
    std::string_view n = r.Name();
    FileDxf::Side* side = n == "top" ? &d.top : n == "bottom" ? &d.bottom : n == "left" || n == "start" ? &d.left
                        : n == "right" || n == "end" ? &d.right : nullptr;
    if (!side) return;
    if (auto style = r.Attr("style")) side->style = std::string(*style);
    ForEachChild(r, [&] {
      if (r.Is(Ns::Main, "color")) side->color = ReadColor(r);
    });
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
    else if (n == "fill") ReadFillPart(r, d);
    else if (n == "border") ReadBorderPart(r, d);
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

  bool gradient = d.pattern == kPatternLinearGradient || d.pattern == kPatternRectangularGradient;
  out.pattern = d.pattern;
  if (gradient) {
    if (Given(d.fg)) out.fillColor = ToModel(colors.Resolve(d.fg, kWhite));
  } else {
    // A fill with colours but no pattern type is solid; its colour is the background. A solid
    // fill that gives only a foreground (as some writers do) shows that colour instead.
    if (!out.pattern && (Given(d.bg) || Given(d.fg))) out.pattern = xl::PatternSolid;
    bool solid = out.pattern == xl::PatternSolid;
    if (Given(d.bg)) out.fillColor = ToModel(colors.Resolve(d.bg, kWhite));
    else if (solid && Given(d.fg)) out.fillColor = ToModel(colors.Resolve(d.fg, kWhite));
    if (Given(d.fg) && !(solid && !Given(d.bg))) out.patternColor = ToModel(colors.Resolve(d.fg, kBlack));
  }

  auto side = [&](const FileDxf::Side& s, std::int32_t index) {
    if (!s.style) return;
    model::BorderLine line;
    BorderCodes(*s.style, line.lineStyle, line.weight);
    if (line.lineStyle != xl::None) {
      ResolvedColor c = colors.Resolve(s.color, kBlack);
      line.color = c.bgr;
      line.colorIndex = c.colorIndex;
    }
    *out.Side(index) = line;
  };
  side(d.top, xl::ConditionEdgeTop);
  side(d.bottom, xl::ConditionEdgeBottom);
  side(d.left, xl::ConditionEdgeLeft);
  side(d.right, xl::ConditionEdgeRight);
  return out;
}

}  // namespace vellicor::xlsx
