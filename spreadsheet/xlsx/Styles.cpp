/*
 * Parses the styles part in two stages. ReadStyleLists collects the raw fonts, fills, borders,
 * cell formats, differential formats and number-format codes, writing any indexed palette straight
 * into the colour context. ResolveStyles then resolves colours through that context and replaces
 * each cell format's list indexes with the resolved font, fill and borders. Resolving after
 * reading matters because the schema places colors after the lists that use it. Small tables map
 * attribute names to host codes with fallbacks, and the part's first font becomes the default that
 * other fonts inherit name and size from.
 */
#include "spreadsheet/xlsx/Styles.h"

#include <algorithm>
#include <unordered_map>

#include "base/HostCodes.h"
#include "spreadsheet/numfmt/NumberFormat.h"
#include "spreadsheet/xlsx/DifferentialFormats.h"
#include "spreadsheet/xlsx/FillBorder.h"
#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace xl = vellicor::xl;

namespace {

// RGB defaults: black for fonts, borders and pattern foregrounds, white for pattern backgrounds.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

template <typename T>
struct Code {
  std::string_view name;
  T value;
};

// patternType -> Interior.Pattern
constexpr Code<std::int32_t> kPatterns[] = {
    {"none", xl::None},          {"solid", xl::PatternSolid}, {"mediumGray", -4125},     {"darkGray", -4126},
    {"lightGray", -4124},        {"darkHorizontal", -4128},   {"darkVertical", -4166},   {"darkDown", -4121},
    {"darkUp", -4162},           {"darkGrid", 9},             {"darkTrellis", 10},       {"lightHorizontal", 11},
    {"lightVertical", 12},       {"lightDown", 13},           {"lightUp", 14},           {"lightGrid", 15},
    {"lightTrellis", 16},        {"gray125", 17},             {"gray0625", 18},
};
// "centerContinuous" maps to center-across-selection.
constexpr Code<std::int32_t> kHorizontal[] = {
    {"general", xl::HAlignGeneral}, {"left", xl::HAlignLeft},       {"center", xl::HAlignCenter},
    {"right", xl::HAlignRight},     {"fill", xl::HAlignFill},       {"justify", xl::HAlignJustify},
    {"centerContinuous", xl::HAlignCenterAcrossSelection},          {"distributed", xl::HAlignDistributed},
};
constexpr Code<std::int32_t> kVertical[] = {
    {"top", xl::VAlignTop},         {"center", xl::VAlignCenter},   {"bottom", xl::VAlignBottom},
    {"justify", xl::VAlignJustify}, {"distributed", xl::VAlignDistributed},
};
constexpr Code<std::int32_t> kUnderline[] = {
    {"single", xl::UnderlineSingle},
    {"double", xl::UnderlineDouble},
    {"singleAccounting", xl::UnderlineSingleAccounting},
    {"doubleAccounting", xl::UnderlineDoubleAccounting},
    {"none", xl::None},
};
struct BorderCode {
  std::string_view name;
  std::int32_t lineStyle, weight;
};
// Each file style pairs a line style with a weight, so "double" is drawn thick and "hair"
// continuous with hairline weight.
constexpr BorderCode kBorders[] = {
    {"thin", xl::LineContinuous, xl::WeightThin},
    {"medium", xl::LineContinuous, xl::WeightMedium},
    {"thick", xl::LineContinuous, xl::WeightThick},
    {"hair", xl::LineContinuous, xl::WeightHairline},
    {"dashed", xl::LineDash, xl::WeightThin},
    {"dotted", xl::LineDot, xl::WeightThin},
    {"double", xl::LineDouble, xl::WeightThick},
    {"mediumDashed", xl::LineDash, xl::WeightMedium},
    {"dashDot", xl::LineDashDot, xl::WeightThin},
    {"mediumDashDot", xl::LineDashDot, xl::WeightMedium},
    {"dashDotDot", xl::LineDashDotDot, xl::WeightThin},
    {"mediumDashDotDot", xl::LineDashDotDot, xl::WeightMedium},
    {"slantDashDot", xl::LineSlantDashDot, xl::WeightMedium},
};

// Exact, case-sensitive linear match; the first entry with the name wins.
template <typename T, std::size_t N>
T Lookup(const Code<T> (&table)[N], std::string_view name, T fallback) {
  for (const auto& c : table)
    if (c.name == name) return c.value;
  return fallback;
}

bool Flag(const XmlReader& r, std::string_view name, bool fallback) {
  auto v = r.Attr(name);
  // A missing or unparsable attribute gives the fallback.
  if (!v) return fallback;
  return ParseBool(*v).value_or(fallback);
}

struct FileXf {
  // Indexes stay raw until ResolveStyles picks them. The alignment defaults apply when an xf has
  // no <alignment>.
  std::int64_t numFmt = 0, font = 0, fill = 0, border = 0;
  std::int32_t horizontal = xl::HAlignGeneral, vertical = xl::VAlignBottom;
  bool wrap = false;
  std::int32_t indent = 0;
  std::int32_t orientation = xl::OrientHorizontal;
};

FileXf ReadXf(XmlReader& r) {
  FileXf x;
  // A missing or unparsable id gives 0, the first entry of its list.
  auto id = [&](std::string_view name) { return ParseInt(r.Attr(name).value_or("0")).value_or(0); };
  x.numFmt = id("numFmtId");
  x.font = id("fontId");
  x.fill = id("fillId");
  x.border = id("borderId");
  ForEachChild(r, [&] {
    if (!r.Is(Ns::Main, "alignment")) return;
    if (auto h = r.Attr("horizontal")) x.horizontal = HorizontalCode(*h);
    if (auto v = r.Attr("vertical")) x.vertical = VerticalCode(*v);
    x.wrap = Flag(r, "wrapText", false);
    // The indent is clamped to 0..250: 300 becomes 250 and -3 becomes 0.
    if (auto i = r.Attr("indent")) x.indent = static_cast<std::int32_t>(std::clamp<std::int64_t>(ParseInt(*i).value_or(0), 0, 250));
    if (auto t = r.Attr("textRotation")) x.orientation = OrientationCode(ParseInt(*t).value_or(0));
  });
  return x;
}

model::BorderLine ResolveSide(const FileSide& s, const ColorContext& colors) {
  model::BorderLine line;
  // An absent, empty or "none" style gives the default line, and so does an unknown style name
  // after BorderCodes.
  if (!s.style || s.style->empty() || *s.style == "none") return line;
  BorderCodes(*s.style, line.lineStyle, line.weight);
  if (line.lineStyle == xl::None) return model::BorderLine{};
  ResolvedColor c = colors.Resolve(s.color, kBlack);
  line.color = c.bgr;
  line.colorIndex = c.colorIndex;
  return line;
}

model::Fill ResolveFill(const FileFill& f, const ColorContext& colors) {
  model::Fill fill;
  const std::int32_t pattern = f.pattern.value_or(xl::None);
  if (pattern == xl::None) return fill;
  fill.pattern = pattern;
  auto automatic = [](ResolvedColor c) { return c.colorIndex == xl::Automatic; };
  // Gradients are treated as solid, taking their cell colour from the foreground.
  if (pattern == xl::PatternSolid || pattern == kPatternLinearGradient || pattern == kPatternRectangularGradient) {
    // A solid fill shows its foreground: that is the cell's colour.
    ResolvedColor c = colors.Resolve(f.fg, kBlack);
    fill.color = c.bgr;
    fill.colorIndex = c.colorIndex;
    ResolvedColor p = colors.Resolve(f.bg, kBlack);
    // An automatic pattern colour reads as 0 while keeping its colour index.
    fill.patternColor = automatic(p) ? 0 : p.bgr;
    fill.patternColorIndex = p.colorIndex;
  } else {
    // Patterns draw the foreground over the background: Interior.Color is the background,
    // Interior.PatternColor the foreground.
    ResolvedColor c = colors.Resolve(f.bg, kWhite);
    fill.color = c.bgr;
    // An automatic background in a pattern fill has colour index None.
    fill.colorIndex = automatic(c) ? xl::None : c.colorIndex;
    ResolvedColor p = colors.Resolve(f.fg, kBlack);
    fill.patternColor = automatic(p) ? 0 : p.bgr;
    fill.patternColorIndex = p.colorIndex;
  }
  return fill;
}

template <typename T>
const T& Pick(const std::vector<T>& v, std::int64_t i) {
  // A negative or out-of-range index falls back to the first entry. The lists are never empty
  // because ReadStyleLists adds a default entry to each.
  return (i >= 0 && static_cast<std::size_t>(i) < v.size()) ? v[static_cast<std::size_t>(i)] : v.front();
}

}  // namespace

std::int32_t PatternCode(std::string_view t) { return Lookup(kPatterns, t, xl::None); }
std::int32_t HorizontalCode(std::string_view h) { return Lookup(kHorizontal, h, xl::HAlignGeneral); }
std::int32_t VerticalCode(std::string_view v) { return Lookup(kVertical, v, xl::VAlignBottom); }
// Unknown names fall back to none, general, bottom and single underline.
std::int32_t UnderlineCode(std::string_view u) { return Lookup(kUnderline, u, xl::UnderlineSingle); }

// Range.Orientation reads back named codes for the four orientations the format dialog offers
// by name (none, stacked, 90 up, 90 down) and the angle for every other rotation.
std::int32_t OrientationCode(std::int64_t r) {
  // Examples: 45 stays 45, 135 becomes -45, 255 is stacked, and 0 or any other value is
  // horizontal.
  if (r == 255) return xl::OrientVertical;
  if (r == 90) return xl::OrientUpward;
  if (r == 180) return xl::OrientDownward;
  if (r > 0 && r < 90) return static_cast<std::int32_t>(r);
  if (r > 90 && r < 180) return static_cast<std::int32_t>(-(r - 90));
  return xl::OrientHorizontal;
}

void BorderCodes(std::string_view style, std::int32_t& lineStyle, std::int32_t& weight) {
  for (const auto& b : kBorders)
    if (b.name == style) {
      lineStyle = b.lineStyle;
      weight = b.weight;
      return;
    }
  // ResolveSide treats this None as no border at all.
  lineStyle = xl::None;
  weight = xl::WeightThin;
}

FileFont ReadFont(XmlReader& r) {
  FileFont f;
  // An element without val counts as on, so <b/> is bold and <b val="0"/> is not.
  auto on = [&] { return Flag(r, "val", true); };
  ForEachChild(r, [&] {
    if (r.Namespace() != Ns::Main) return;
    std::string_view n = r.Name();
    if (n == "b") f.font.bold = on();
    else if (n == "i") f.font.italic = on();
    else if (n == "strike") f.font.strikethrough = on();
    else if (n == "u") f.font.underline = UnderlineCode(r.Attr("val").value_or("single"));
    else if (n == "vertAlign") {
      // Baseline, or any other value, clears both flags.
      std::string_view v = r.Attr("val").value_or("baseline");
      f.font.superscript = v == "superscript";
      f.font.subscript = v == "subscript";
    } else if (n == "sz") {
      if (auto v = r.Attr("val"))
        if (auto size = ParseDouble(*v); size && *size > 0 && *size <= 409) {
          f.font.size = *size;
          f.hasSize = true;
        }
    } else if (n == "name" || n == "rFont") {
      if (auto v = r.Attr("val")) {
        f.font.name = ToUtf16(*v);
        f.hasName = true;
      }
    } else if (n == "color") {
      f.color = ReadColor(r);
    }
  });
  return f;
}

model::Font ResolveFont(const FileFont& file, const ColorContext& colors, const model::Font& base) {
  model::Font font = file.font;
  if (!file.hasName) font.name = base.name;
  if (!file.hasSize) font.size = base.size;
  // The colour is always resolved, defaulting to black when the file gives none.
  ResolvedColor c = colors.Resolve(file.color, kBlack);
  font.color = c.bgr;
  font.colorIndex = c.colorIndex;
  return font;
}

StyleSheet DefaultStyleSheet(const ThemeColors& theme) {
  StyleSheet s;
  s.colors.theme = theme;
  // One format with the default font, so format index 0 exists even without a styles part.
  s.formats.emplace_back();
  s.formats.back().font = s.defaultFont;
  return s;
}

namespace {

// The styles part as the file lists it: indexes not yet resolved, colours not yet looked up.
struct FileStyles {
  std::unordered_map<std::int64_t, std::u16string> numFmts;
  std::vector<FileFont> fonts;
  std::vector<FileFill> fills;
  std::vector<FileBorder> borders;
  std::vector<FileXf> xfs;
  std::vector<FileDxf> dxfs;
};

// First stage: the part's lists, each bounded by maxFormats; the indexed palette goes straight
// into the colours.
FileStyles ReadStyleLists(std::string_view xml, ColorContext& colors, std::size_t maxFormats) {
  FileStyles file;
  auto room = [&](std::size_t size, const char* what) {
    // Checked before each addition, so each list accepts exactly maxFormats entries.
    if (size >= maxFormats) throw FormatError("more than " + std::to_string(maxFormats) + " " + what);
  };
  // Reads every `item` child of the current element into list, one reader call each.
  auto readList = [&](XmlReader& r, const char* item, const char* what, auto& list, auto read) {
    ForEachChild(r, [&] {
      if (!r.Is(Ns::Main, item)) return;
      room(list.size(), what);
      list.push_back(read(r));
    });
  };
  XmlReader r(xml);
  if (r.Next() != XmlReader::Token::Start || !r.Is(Ns::Main, "styleSheet")) throw FormatError("not a styles part");
  ForEachChild(r, [&] {
    if (r.Namespace() != Ns::Main) return;
    std::string_view n = r.Name();
    if (n == "numFmts") {
      ForEachChild(r, [&] {
        if (!r.Is(Ns::Main, "numFmt")) return;
        auto id = ParseInt(r.Attr("numFmtId").value_or(""));
        auto code = r.Attr("formatCode");
        room(file.numFmts.size(), "number formats");
        // Entries without an id or code are not stored, and a repeated id overwrites the earlier
        // one.
        if (id && code) file.numFmts[*id] = ToUtf16(*code);
      });
    } else if (n == "fonts") {
      readList(r, "font", "fonts", file.fonts, ReadFont);
    } else if (n == "fills") {
      readList(r, "fill", "fills", file.fills, ReadFill);
    } else if (n == "borders") {
      readList(r, "border", "borders", file.borders, ReadBorder);
    } else if (n == "cellXfs") {
      readList(r, "xf", "cell formats", file.xfs, ReadXf);
    } else if (n == "dxfs") {
      readList(r, "dxf", "differential formats", file.dxfs, ReadDxf);
    } else if (n == "colors") {
      ForEachChild(r, [&] {
        if (!r.Is(Ns::Main, "indexedColors")) return;
        std::size_t i = 0;
        ForEachChild(r, [&] {
          // Entries are placed by position; ones beyond the palette are ignored, and non-RGB ones
          // keep the existing colour but still advance the position.
          if (!r.Is(Ns::Main, "rgbColor") || i >= colors.indexed.size()) return;
          FileColor c = ReadColor(r);
          if (c.kind == FileColor::Kind::Rgb) colors.indexed[i] = c.rgb;
          ++i;
        });
      });
    }
  });
  if (r.Next() != XmlReader::Token::Eof) r.Fail("content after the root element");

  // Excel reads a part without a list as if the list held one default entry.
  if (file.fonts.empty()) file.fonts.emplace_back();
  // These default entries are what keep Pick from ever seeing an empty list.
  if (file.fills.empty()) file.fills.emplace_back();
  if (file.borders.empty()) file.borders.emplace_back();
  if (file.xfs.empty()) file.xfs.emplace_back();
  return file;
}

model::Borders ResolveBorders(const FileBorder& b, const ColorContext& colors) {
  model::Borders out;
  out.At(xl::EdgeLeft) = ResolveSide(b.left, colors);
  out.At(xl::EdgeRight) = ResolveSide(b.right, colors);
  out.At(xl::EdgeTop) = ResolveSide(b.top, colors);
  out.At(xl::EdgeBottom) = ResolveSide(b.bottom, colors);
  // The diagonal is resolved once and copied to each direction flagged; both may be set.
  model::BorderLine diagonal = ResolveSide(b.diagonal, colors);
  if (b.diagonalDown) out.At(xl::DiagonalDown) = diagonal;
  if (b.diagonalUp) out.At(xl::DiagonalUp) = diagonal;
  return out;
}

std::u16string NumberFormatOf(const FileStyles& file, std::int64_t id) {
  // A file's own code wins even for a built-in id. Ids outside 0..999, or without a built-in code,
  // give "General".
  if (auto it = file.numFmts.find(id); it != file.numFmts.end()) return it->second;
  std::u16string_view builtin = id >= 0 && id < 1000 ? numfmt::BuiltinFormat(static_cast<int>(id)) : u"";
  return builtin.empty() ? std::u16string(u"General") : std::u16string(builtin);
}

// Second stage: colours and list indexes resolved into the model's cell styles.
void ResolveStyles(const FileStyles& file, StyleSheet& sheet) {
  // A default-constructed Font supplies name and size when the first font lacks them.
  static const model::Font kCalibri;
  sheet.defaultFont = ResolveFont(file.fonts.front(), sheet.colors, kCalibri);
  std::vector<model::Font> fonts;
  fonts.reserve(file.fonts.size());
  // The first font is resolved again, against itself, so fonts[0] matches defaultFont.
  for (const auto& f : file.fonts) fonts.push_back(ResolveFont(f, sheet.colors, sheet.defaultFont));
  std::vector<model::Fill> fills;
  for (const auto& f : file.fills) fills.push_back(ResolveFill(f, sheet.colors));
  std::vector<model::Borders> borders;
  for (const auto& b : file.borders) borders.push_back(ResolveBorders(b, sheet.colors));

  sheet.dxfs.reserve(file.dxfs.size());
  for (const auto& d : file.dxfs) sheet.dxfs.push_back(ResolveDxf(d, sheet.colors));

  sheet.formats.reserve(file.xfs.size());
  for (const auto& x : file.xfs) {
    model::CellStyle s;
    s.numberFormat = NumberFormatOf(file, x.numFmt);
    // An index out of range takes the first entry through Pick.
    s.font = Pick(fonts, x.font);
    s.fill = Pick(fills, x.fill);
    s.borders = Pick(borders, x.border);
    s.horizontalAlignment = x.horizontal;
    s.verticalAlignment = x.vertical;
    s.wrapText = x.wrap;
    s.indentLevel = x.indent;
    s.orientation = x.orientation;
    sheet.formats.push_back(std::move(s));
  }
}

}  // namespace

StyleSheet ParseStyles(std::string_view xml, const ThemeColors& theme, std::size_t maxFormats) {
  StyleSheet sheet;
  // The theme is set first so that the palette read and the resolution work in the same
  // ColorContext.
  sheet.colors.theme = theme;
  ResolveStyles(ReadStyleLists(xml, sheet.colors, maxFormats), sheet);
  return sheet;
}

}  // namespace vellicor::xlsx
