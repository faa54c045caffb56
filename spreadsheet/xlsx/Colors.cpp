/*
 * Turns SpreadsheetML colour attributes into the model's colours. ReadColor records what an
 * element states, ParseTheme and the indexed table supply the colours that theme and indexed
 * references point at, and ColorContext::Resolve combines them. Resolve looks up the base RGB,
 * applies the tint through ApplyTint's HSL lightness rule, and reports the result as 0x00BBGGRR
 * together with the nearest palette index. Anything that cannot be resolved falls back to the
 * caller's automatic colour and the automatic index.
 */
#include "spreadsheet/xlsx/Colors.h"

#include <algorithm>
#include <cmath>

#include "base/HostCodes.h"
#include "spreadsheet/numfmt/Palette.h"
#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace {

// Excel's default indexed colours 0..63: the first eight of the palette, then the whole palette.
constexpr std::array<std::uint32_t, 64> kIndexed = [] {
  std::array<std::uint32_t, 64> out{};
  // Slots 0..7 repeat the first eight palette entries, so indexed colour 0 and indexed colour 8
  // hold the same value.
  for (std::size_t i = 0; i < 8; ++i) out[i] = numfmt::kPaletteRgb[i];
  for (std::size_t i = 0; i < 56; ++i) out[i + 8] = numfmt::kPaletteRgb[i];
  return out;
}();

// Accepts exactly 6 or 8 hex digits in either case. With 8 digits the leading two are alpha, and
// the final mask keeps only the low 24 bits, so FF123456 gives 0x123456.
std::optional<std::uint32_t> ParseHexRgb(std::string_view s) {
  if (s.size() != 6 && s.size() != 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  return v & 0xFFFFFF;
}

}  // namespace

// Swaps the red and blue bytes: 0x112233 becomes 0x332211.
std::uint32_t RgbToBgr(std::uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

FileColor ReadColor(const XmlReader& r) {
  FileColor c;
  // Attributes are tried in the order auto, rgb, theme, indexed, and the first that parses sets
  // the kind. An rgb that does not parse therefore falls through to theme, and with none of them
  // the kind stays Absent.
  if (auto a = r.Attr("auto"); a && ParseBool(*a).value_or(false)) {
    c.kind = FileColor::Kind::Auto;
  } else if (auto rgb = r.Attr("rgb"); rgb && ParseHexRgb(*rgb)) {
    c.kind = FileColor::Kind::Rgb;
    c.rgb = *ParseHexRgb(*rgb);
  } else if (auto theme = r.Attr("theme"); theme && ParseInt(*theme)) {
    c.kind = FileColor::Kind::Theme;
    // The clamp keeps huge file values inside int32. Resolve treats anything outside the table as
    // automatic.
    c.index = static_cast<std::int32_t>(std::clamp<std::int64_t>(*ParseInt(*theme), -1, 1000));
  } else if (auto idx = r.Attr("indexed"); idx && ParseInt(*idx)) {
    c.kind = FileColor::Kind::Indexed;
    c.index = static_cast<std::int32_t>(std::clamp<std::int64_t>(*ParseInt(*idx), -1, 1000));
  }
  // An unparsable tint counts as 0, and any tint is limited to -1..1 whatever kind was found.
  if (auto tint = r.Attr("tint")) c.tint = std::clamp(ParseDouble(*tint).value_or(0.0), -1.0, 1.0);
  return c;
}

// Converts to HSL, changes only the lightness and converts back, so hue and saturation survive up
// to byte rounding.
std::uint32_t ApplyTint(std::uint32_t rgb, double tint) {
  if (tint == 0) return rgb;
  double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  double l = (mx + mn) / 2, h = 0, s = 0;
  if (mx != mn) {
    double d = mx - mn;
    s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    if (mx == r) h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6;
  }
  // A negative tint scales lightness towards 0 and a positive one moves it towards 1. With l 0.5,
  // tint -0.25 gives 0.375, and tint 0.4 gives 0.5*0.6+0.4 = 0.7.
  l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
  auto hue = [](double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
  };
  double r2, g2, b2;
  // Grey input has no saturation, so all three channels take the new lightness.
  if (s == 0) {
    r2 = g2 = b2 = l;
  } else {
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double p = 2 * l - q;
    r2 = hue(p, q, h + 1.0 / 3);
    g2 = hue(p, q, h);
    b2 = hue(p, q, h - 1.0 / 3);
  }
  // Rounds to the nearest byte and clamps, so floating error cannot wrap past 0 or 255.
  auto byte = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v * 255), 0L, 255L)); };
  return (byte(r2) << 16) | (byte(g2) << 8) | byte(b2);
}

ThemeColors DefaultThemeColors() {
  return {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
          0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};
}

// Only the first clrScheme in the DrawingML namespace is read. schemeDepth marks its level, so
// slot elements are its children and colour elements its grandchildren.
ThemeColors ParseTheme(std::string_view xml) {
  ThemeColors colors = DefaultThemeColors();
  static constexpr std::string_view kSlots[12] = {"lt1",     "dk1",     "lt2",     "dk2",     "accent1", "accent2",
                                                  "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
  XmlReader r(xml);
  bool inScheme = false;
  int slot = -1;
  std::size_t schemeDepth = 0;
  for (auto t = r.Next(); t != XmlReader::Token::Eof; t = r.Next()) {
    if (t == XmlReader::Token::End) {
      if (inScheme && r.Depth() == schemeDepth) inScheme = false;
      continue;
    }
    if (t != XmlReader::Token::Start || r.Namespace() != Ns::Drawing) continue;
    if (r.Name() == "clrScheme" && !inScheme) {
      inScheme = true;
      schemeDepth = r.Depth();
      continue;
    }
    if (!inScheme) continue;
    // A child whose name is not one of the twelve slots resets slot to -1, so the colours under it
    // are ignored.
    if (r.Depth() == schemeDepth + 1) {
      slot = -1;
      for (int i = 0; i < 12; ++i)
        if (r.Name() == kSlots[i]) slot = i;
    } else if (r.Depth() == schemeDepth + 2 && slot >= 0) {
      std::optional<std::string_view> value;
      // srgbClr gives the value directly and sysClr gives it through lastClr. Other colour forms,
      // and values that do not parse, leave the slot at the Office default.
      if (r.Name() == "srgbClr") value = r.Attr("val");
      else if (r.Name() == "sysClr") value = r.Attr("lastClr");
      if (value)
        if (auto rgb = ParseHexRgb(*value)) colors[static_cast<std::size_t>(slot)] = *rgb;
    }
  }
  return colors;
}

ColorContext::ColorContext() : theme(DefaultThemeColors()) { std::copy(std::begin(kIndexed), std::end(kIndexed), indexed.begin()); }

// Searches only entries 8..63 and returns i - 7, so the answer is 1..56. The strict less-than
// keeps the first of equally near entries, and an exact match has distance 0.
std::int32_t ColorContext::NearestIndex(std::uint32_t rgb) const {
  std::int32_t best = 1;
  std::int64_t bestDistance = INT64_MAX;
  for (int i = 8; i < 64; ++i) {
    std::uint32_t p = indexed[static_cast<std::size_t>(i)];
    std::int64_t dr = static_cast<std::int64_t>((rgb >> 16) & 0xFF) - ((p >> 16) & 0xFF);
    std::int64_t dg = static_cast<std::int64_t>((rgb >> 8) & 0xFF) - ((p >> 8) & 0xFF);
    std::int64_t db = static_cast<std::int64_t>(rgb & 0xFF) - (p & 0xFF);
    std::int64_t d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i - 7;
    }
  }
  return best;
}

ResolvedColor ColorContext::Resolve(const FileColor& c, std::uint32_t automaticRgb) const {
  std::uint32_t rgb;
  switch (c.kind) {
    case FileColor::Kind::Rgb:
      rgb = c.rgb;
      break;
    case FileColor::Kind::Theme:
      // Theme indices outside the twelve slots, including the -1 that ReadColor allows, resolve to
      // the automatic colour.
      if (c.index < 0 || c.index >= 12) return {RgbToBgr(automaticRgb), xl::Automatic};
      rgb = theme[static_cast<std::size_t>(c.index)];
      break;
    case FileColor::Kind::Indexed:
      if (c.index < 0 || c.index >= 64) return {RgbToBgr(automaticRgb), xl::Automatic};  // 64, 65: system colours
      rgb = indexed[static_cast<std::size_t>(c.index)];
      // An untinted entry 8..63 keeps its own index; a nearest search could pick an earlier
      // duplicate instead. Entries 0..7 and tinted colours go through NearestIndex below.
      if (c.index >= 8 && c.tint == 0) return {RgbToBgr(rgb), c.index - 7};
      break;
    // Absent and Auto both end here.
    default:
      return {RgbToBgr(automaticRgb), xl::Automatic};
  }
  rgb = ApplyTint(rgb, c.tint);
  return {RgbToBgr(rgb), NearestIndex(rgb)};
}

std::array<std::uint32_t, 56> ColorContext::WorkbookPalette() const {
  std::array<std::uint32_t, 56> out{};
  // Entry i is indexed[i + 8], so Workbook.Colors(1) is indexed colour 8.
  for (std::size_t i = 0; i < 56; ++i) out[i] = RgbToBgr(indexed[i + 8]);
  return out;
}

}  // namespace vellicor::xlsx
