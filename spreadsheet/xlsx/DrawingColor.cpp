/*
 * Reads DrawingML colour choices into RGB plus alpha. ReadColorChoice takes the first colour child
 * it can resolve: a hex value, a theme slot, the placeholder colour, a system or preset name, or
 * scRGB. ApplyModifiers then walks that element's children. Alpha, shade and tint act in file
 * order, while lumMod and lumOff are collected and applied last through ModulateLuminance, which
 * reuses ApplyTint's cell tint rule.
 */
#include "spreadsheet/xlsx/DrawingColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace {

// Requires exactly six hex digits; unlike cell colours, no alpha prefix is accepted.
std::optional<std::uint32_t> Hex(std::string_view s) {
  if (s.size() != 6) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  return v;
}

// Theme slots by the names a schemeClr uses (Excel's order: lt1, dk1, lt2, dk2, accents, links).
std::optional<std::size_t> SchemeSlot(std::string_view name) {
  // bg1/tx1 and bg2/tx2 are aliases of the light and dark slots.
  static constexpr std::pair<std::string_view, std::size_t> kSlots[] = {
      {"lt1", 0},     {"bg1", 0},     {"dk1", 1},     {"tx1", 1},     {"lt2", 2},      {"bg2", 2},
      {"dk2", 3},     {"tx2", 3},     {"accent1", 4}, {"accent2", 5}, {"accent3", 6},  {"accent4", 7},
      {"accent5", 8}, {"accent6", 9}, {"hlink", 10},  {"folHlink", 11}};
  for (const auto& [n, slot] : kSlots)
    if (n == name) return slot;
  return std::nullopt;
}

std::optional<std::uint32_t> PresetColor(std::string_view name) {
  static constexpr std::pair<std::string_view, std::uint32_t> kColors[] = {
      {"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x008000},  {"blue", 0x0000FF},
      {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF},  {"magenta", 0xFF00FF}, {"gray", 0x808080},  {"grey", 0x808080},
      {"orange", 0xFFA500}, {"purple", 0x800080}, {"navy", 0x000080},   {"lime", 0x00FF00},  {"silver", 0xC0C0C0},
      {"maroon", 0x800000}, {"olive", 0x808000},  {"teal", 0x008080},   {"brown", 0xA52A2A}, {"darkGray", 0xA9A9A9},
      {"lightGray", 0xD3D3D3}};
  for (const auto& [n, rgb] : kColors)
    if (n == name) return rgb;
  return std::nullopt;
}

// Used only when a sysClr has no usable lastClr.
std::optional<std::uint32_t> SystemColor(std::string_view name) {
  if (name == "windowText" || name == "btnText" || name == "menuText" || name == "captionText") return 0x000000;
  if (name == "window" || name == "menu" || name == "highlightText") return 0xFFFFFF;
  if (name == "btnFace" || name == "3dLight") return 0xF0F0F0;
  if (name == "btnShadow" || name == "grayText") return 0xA0A0A0;
  if (name == "highlight") return 0x3399FF;
  return std::nullopt;
}

// scRGB components are linear light, 0..100000.
std::uint32_t FromLinear(double r, double g, double b) {
  // Each channel is clamped to 0..1 and passed through the sRGB transfer curve. 100000 gives 255,
  // 0 gives 0, and 50000 gives roughly 0.735 of full scale.
  auto channel = [](double v) {
    v = std::clamp(v / 100000.0, 0.0, 1.0);
    double s = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<std::uint32_t>(std::lround(s * 255));
  };
  return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// Values are thousandths of a percent, so val="50000" is 0.5. A missing or unparsable val counts
// as 100%.
double Percent(const XmlReader& r) { return ParseDouble(r.Attr("val").value_or("")).value_or(100000) / 100000.0; }

// Luminance modulation and offset (HSL): l' = l * mod + off, expressed as the tint rule of the
// cell colours (which scales towards black, then towards white) so that one HSL routine serves.
std::uint32_t ModulateLuminance(std::uint32_t rgb, double mod, double off) {
  mod = std::clamp(mod, 0.0, 1.0);
  off = std::clamp(off, 0.0, 1.0);
  // A full offset lifts any colour to white.
  if (off >= 1) return 0xFFFFFF;
  // The first tint scales lightness by scale, and the second maps l to l*(1-off)+off. lumMod 0.75
  // with lumOff 0 gives l*0.75; lumMod 0.6 with lumOff 0.4 gives scale 1, so only l*0.6+0.4
  // applies. scale is capped at 1, so lightness is never scaled upward.
  double scale = std::min(1.0, mod / (1 - off));
  if (scale < 1) rgb = ApplyTint(rgb, scale - 1);
  if (off > 0) rgb = ApplyTint(rgb, off);
  return rgb;
}

// Reads the modifiers under the colour element the reader stands on and applies them.
DrawingColor ApplyModifiers(XmlReader& r, DrawingColor c) {
  double lumMod = 1, lumOff = 0;
  ForEachChild(r, [&] {
    if (r.Namespace() != Ns::Drawing) return;
    std::string_view n = r.Name();
    auto byte = [&](int shift) { return static_cast<double>((c.rgb >> shift) & 0xFF); };
    auto pack = [](double rr, double gg, double bb) {
      auto b8 = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
      return (b8(rr) << 16) | (b8(gg) << 8) | b8(bb);
    };
    if (n == "alpha") c.alpha = std::clamp(Percent(r), 0.0, 1.0);
    else if (n == "lumMod") lumMod = Percent(r);
    else if (n == "lumOff") lumOff = Percent(r);
    else if (n == "shade") {
      // shade scales each channel towards black, so 0x808080 at 50% becomes 0x404040.
      double s = std::clamp(Percent(r), 0.0, 1.0);
      c.rgb = pack(byte(16) * s, byte(8) * s, byte(0) * s);
    } else if (n == "tint") {
      double t = std::clamp(Percent(r), 0.0, 1.0);
      // tint moves each channel towards white: 128 at 50% gives 255 - 127*0.5 = 191.5, rounded to
      // 192.
      c.rgb = pack(255 - (255 - byte(16)) * t, 255 - (255 - byte(8)) * t, 255 - (255 - byte(0)) * t);
    }
  });
  // Luminance modifiers wait until all children are read, so they act after any shade or tint
  // regardless of file order.
  if (lumMod != 1 || lumOff != 0) c.rgb = ModulateLuminance(c.rgb, lumMod, lumOff);
  return c;
}

}  // namespace

std::optional<DrawingColor> ReadColorChoice(XmlReader& r, const ThemeColors& theme, std::optional<DrawingColor> placeholder) {
  std::optional<DrawingColor> out;
  ForEachChild(r, [&] {
    // Once a colour is found, later children are ignored. An element that yields no RGB (bad hex,
    // unknown name, phClr without a placeholder) leaves out empty, so a later sibling can still
    // supply one.
    if (out || r.Namespace() != Ns::Drawing) return;
    std::string_view n = r.Name();
    std::optional<std::uint32_t> rgb;
    double alpha = 1;
    if (n == "srgbClr") {
      rgb = Hex(r.Attr("val").value_or(""));
    } else if (n == "schemeClr") {
      std::string_view v = r.Attr("val").value_or("");
      // phClr takes the placeholder's RGB and alpha, and its own modifiers then apply on top.
      if (v == "phClr") {
        if (placeholder) {
          rgb = placeholder->rgb;
          alpha = placeholder->alpha;
        }
      } else if (auto slot = SchemeSlot(v)) {
        rgb = theme[*slot];
      }
    } else if (n == "sysClr") {
      rgb = Hex(r.Attr("lastClr").value_or(""));
      if (!rgb) rgb = SystemColor(r.Attr("val").value_or(""));
    } else if (n == "prstClr") {
      rgb = PresetColor(r.Attr("val").value_or(""));
    } else if (n == "scrgbClr") {
      rgb = FromLinear(ParseDouble(r.Attr("r").value_or("0")).value_or(0), ParseDouble(r.Attr("g").value_or("0")).value_or(0),
                       ParseDouble(r.Attr("b").value_or("0")).value_or(0));
    } else if (n == "hslClr") {
      rgb = 0x808080;  // rare in workbooks: a neutral stand-in rather than nothing
    } else {
      // Elements that are not colour choices are passed over.
      return;
    }
    if (!rgb) return;
    out = ApplyModifiers(r, DrawingColor{*rgb, alpha});
  });
  return out;
}

}  // namespace vellicor::xlsx
