/*
 * Builds one SVG picture from the records of an import. Add tells cell records from drawing-object
 * records by their size and hands them to AddCell or AddShape. Those append SVG fragments to the
 * current Table's four layers (fills, borders, texts, shapes) and widen its bounds. TableSize
 * starts a new Table. Fill patterns are shared across tables in defs_, and notes about anything
 * not drawn as sent become XML comments. Svg stacks the tables one below another and writes them
 * out. limits_ caps the number of notes and the bytes of picture files embedded as base64.
 */
#include "tools/companion/SvgPicture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>

#include "base/text/Utf16.h"
#include "drawing/ShapeRecord.h"
#include "import/CellRecord.h"
#include "tools/companion/Json.h"
#include "tools/companion/MText.h"

namespace vellicor::companion {

namespace {

// Host codes the picture draws by (Excel and Office constants).
constexpr std::int32_t kNone = -4142, kAutomatic = -4105;
constexpr std::int32_t kLeft = -4131, kCenter = -4108, kRight = -4152, kJustify = -4130, kDistributed = -4117,
                       kFill = 5, kCenterAcross = 7;
constexpr std::int32_t kTop = -4160, kBottom = -4107;
constexpr std::int32_t kUpward = -4171, kDownward = -4170, kVertical = -4166;
constexpr std::int32_t kLineDouble = -4119, kLineDash = -4115, kLineDot = -4118, kLineDashDot = 4, kLineDashDotDot = 5,
                       kLineSlantDashDot = 13;
constexpr std::int32_t kUnderlineDouble = -4119, kUnderlineDoubleAccounting = 5;

// Lengths beyond this many points (some 350 m) are not a drawing anyone looks at.
constexpr double kMaxLength = 1e6;

// Rejects NaN, infinities and lengths beyond ±kMaxLength. SaneSize also rejects negative sizes.
bool Sane(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxLength; }
bool SaneSize(double v) { return std::isfinite(v) && v >= 0 && v <= kMaxLength; }

void Num(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0;
  char buf[48];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (ec != std::errc{}) {
    out += '0';
    return;
  }
  char* p = end;
  while (p > buf && p[-1] == '0') --p;
  if (p > buf && p[-1] == '.') --p;
  std::string_view s(buf, p - buf);
  if (s == "-0" || s.empty()) s = "0";
  out += s;
}

// The same text as a string, for building attributes by concatenation.
std::string N(double v) {
  std::string s;
  Num(s, v);
  return s;
}

// 0x00BBGGRR as #rrggbb.
void Colour(std::string& out, std::int32_t bgr) {
  static constexpr char hex[] = "0123456789abcdef";
  std::uint32_t v = static_cast<std::uint32_t>(bgr);
  // The low byte is red, so 0x0000FF gives "#ff0000". Negative values are read as their unsigned
  // bits, and the top byte is ignored.
  std::uint8_t rgb[3] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16)};
  out += '#';
  for (std::uint8_t b : rgb) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
}

std::string C(std::int32_t bgr) {
  std::string s;
  Colour(s, bgr);
  return s;
}

template <std::size_t Capacity>
std::u16string_view Field(const char16_t (&field)[Capacity]) {
  // A view of a fixed-size UTF-16 record field, its length found by text::FieldLength over the
  // whole capacity.
  return {field, text::FieldLength(field, Capacity)};
}

// The record's text with the escapes \\ \{ \} undone, keeping for each character the position
// of its last unit in the escaped text (that is what run ends count).
struct Unescaped {
  std::u16string text;
  std::vector<std::uint32_t> end;
};
Unescaped Unescape(std::u16string_view s) {
  Unescaped u;
  u.text.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\\' && i + 1 < s.size() && (s[i + 1] == u'\\' || s[i + 1] == u'{' || s[i + 1] == u'}')) ++i;
    u.text += s[i];
    u.end.push_back(static_cast<std::uint32_t>(i));
  }
  return u;
}

struct RunStyle {
  std::u16string font;
  double size = 0;
  bool bold = false, italic = false, underline = false;
  int script = 0;  // 1 subscript, 2 superscript
  // The last position in the escaped text that the run covers; AddCell compares it with
  // Unescaped::end.
  std::int64_t end = -1;
};

// "Name|size|bN|iN|uN|sN|end" keys joined by ':'. A face name may itself hold ':' or '|', so a
// key is read from its right end, and pieces that do not end like a key are joined to the next.
std::optional<RunStyle> ParseRunKey(std::u16string_view key) {
  // Exactly six '|' pieces are taken from the right, and whatever is left before them is the face
  // name, '|' included. Fewer than six bars rejects the key.
  std::u16string_view parts[6];
  for (int k = 5; k >= 0; --k) {
    std::size_t bar = key.rfind(u'|');
    if (bar == std::u16string_view::npos) return std::nullopt;
    parts[k] = key.substr(bar + 1);
    key = key.substr(0, bar);
  }
  auto integer = [](std::u16string_view s, std::int64_t& v) {
    // At most 10 digits, so the value cannot overflow an int64; signs and empty pieces are
    // rejected.
    if (s.empty() || s.size() > 10) return false;
    v = 0;
    for (char16_t c : s) {
      if (c < u'0' || c > u'9') return false;
      v = v * 10 + (c - u'0');
    }
    return true;
  };
  auto flag = [](std::u16string_view s, char16_t letter, int max, int& v) {
    // A flag is its letter and one digit from 0 to max, such as "b1" or "s2".
    if (s.size() != 2 || s[0] != letter || s[1] < u'0' || s[1] > u'0' + max) return false;
    v = s[1] - u'0';
    return true;
  };
  RunStyle r;
  std::int64_t size = 0;
  int b = 0, i = 0, u = 0;
  // For "Arial|11|b1|i0|u0|s0|5" the result is font Arial, size 11, bold, not italic or
  // underlined, no script, ending at position 5.
  if (!integer(parts[0], size) || !flag(parts[1], u'b', 1, b) || !flag(parts[2], u'i', 1, i) ||
      !flag(parts[3], u'u', 1, u) || !flag(parts[4], u's', 2, r.script) || !integer(parts[5], r.end))
    return std::nullopt;
  r.font = std::u16string(key);
  r.size = static_cast<double>(size);
  r.bold = b, r.italic = i, r.underline = u;
  return r;
}

// Splits at ':'. A piece that fails to parse keeps start where it was, so the next piece is tried
// joined to it. For "A:B|11|b0|i0|u0|s0|3", "A" fails and then "A:B|11|..." parses with the face
// "A:B". Text after the last key that parses is dropped, and empty input gives no runs.
std::vector<RunStyle> ParseRuns(std::u16string_view runs) {
  std::vector<RunStyle> out;
  std::size_t start = 0, from = 0;
  while (from <= runs.size()) {
    std::size_t colon = runs.find(u':', from);
    std::u16string_view piece = runs.substr(start, colon == std::u16string_view::npos ? std::u16string_view::npos : colon - start);
    if (auto run = ParseRunKey(piece)) {
      out.push_back(std::move(*run));
      start = colon + 1;
    }
    if (colon == std::u16string_view::npos) break;
    from = colon + 1;
  }
  return out;
}

// A border weight code becomes a stroke width in points; any other code draws as thin.
double StrokeWidth(std::int32_t weight) {
  switch (weight) {
    case 1: return 0.5;       // hairline
    case -4138: return 1.5;   // medium
    case 4: return 2.25;      // thick
    default: return 0.75;     // thin
  }
}

// nullptr means a solid line. kLineDouble is drawn by BorderLine itself and never reaches here.
const char* BorderDash(std::int32_t style) {
  switch (style) {
    case kLineDash: return "3 1.5";
    case kLineDot: return "1 1";
    case kLineDashDot: return "3 1.5 1 1.5";
    case kLineDashDotDot: return "3 1.5 1 1.5 1 1.5";
    case kLineSlantDashDot: return "4.5 1 1.5 1";
    default: return nullptr;
  }
}

// Office dash styles, in multiples of the line weight.
std::string ShapeDash(std::int32_t dash, double w) {
  static const std::map<std::int32_t, std::vector<double>> table = {
      {2, {1, 1}},          {3, {0.01, 2}},          {4, {4, 3}},      {5, {4, 3, 1, 3}},
      {6, {4, 3, 1, 3, 1, 3}}, {7, {8, 3}},           {8, {8, 3, 1, 3}}, {9, {8, 3, 1, 3, 1, 3}},
      {10, {3, 1}},         {11, {1, 1}},            {12, {3, 1, 1, 1}}};
  auto it = table.find(dash);
  if (it == table.end()) return {};
  std::string s;
  for (double d : it->second) {
    if (!s.empty()) s += ' ';
    Num(s, d * std::max(w, 0.5));
  }
  return s;
}

// `font` is a view, so whatever it points into (a record field or a RunStyle's name) must live as
// long as the style is used.
struct TextStyle {
  std::u16string_view font;
  double size = 11;
  bool bold = false, italic = false, strike = false;
  // kNone and 0 both mean no underline in StyleAttributes; the double codes add a double
  // decoration style.
  std::int32_t underline = kNone;
  int script = 0;
  std::int32_t colour = 0;
};

// The attributes of a text style. `full` also writes the plain values (a <tspan> inside a <text>
// of another style has to undo it); `face` writes only family, size and colour (a <text> whose
// runs carry the rest themselves).
void StyleAttributes(std::string& out, const TextStyle& s, bool withColour, bool full = false, bool face = false) {
  if (!s.font.empty()) {
    out += " font-family=\"";
    AppendXmlText(out, s.font);
    out += '"';
  }
  out += " font-size=\"";
  // Sub- and superscript shrink the size to 70 %, for example 10 becomes 7.
  Num(out, s.script ? s.size * 0.7 : s.size);
  out += '"';
  if (withColour) {
    out += " fill=\"";
    Colour(out, s.colour);
    out += '"';
  }
  if (face) return;
  // With `face` set, the function stops after family, size and colour, leaving weight, style and
  // decorations to the <tspan> runs.
  if (s.bold) out += " font-weight=\"bold\"";
  else if (full) out += " font-weight=\"normal\"";
  if (s.italic) out += " font-style=\"italic\"";
  else if (full) out += " font-style=\"normal\"";
  bool under = s.underline != kNone && s.underline != 0;
  if (under || s.strike) {
    out += " text-decoration=\"";
    if (under) out += "underline";
    if (under && s.strike) out += ' ';
    if (s.strike) out += "line-through";
    out += '"';
    if (s.underline == kUnderlineDouble || s.underline == kUnderlineDoubleAccounting)
      out += " style=\"text-decoration-style:double\"";
  }
  if (s.script == 1) out += " baseline-shift=\"sub\"";
  if (s.script == 2) out += " baseline-shift=\"super\"";
}

// Colour is not compared: <tspan> runs never write a fill, so every run of a line shows the colour
// its <text> carries.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         a.script == b.script && a.strike == b.strike;
}

// A rough width: the picture has no font metrics, and half an em per character is near enough
// for the proportional faces of spreadsheets to decide where wrapped text breaks.
double Advance(const TextStyle& s, char16_t c) {
  double em = s.script ? s.size * 0.7 : s.size;
  if (c == u' ') return em * 0.28;
  if (c >= 0x2E80) return em;  // CJK and wider
  return em * (s.bold ? 0.55 : 0.5);
}

// One line of styled characters.
struct Line {
  std::u16string text;
  std::vector<const TextStyle*> style;  // per character
};

// Splits at line feeds and, when wrapping, at spaces so that each line fits `width`.
std::vector<Line> LayOut(const std::u16string& text, const std::vector<const TextStyle*>& style, bool wrap, double width) {
  std::vector<Line> lines(1);
  double used = 0;
  std::size_t lastSpace = std::u16string::npos;  // in the current line
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r') continue;
    if (c == u'\n') {
      lines.emplace_back();
      used = 0;
      lastSpace = std::u16string::npos;
      continue;
    }
    Line& line = lines.back();
    double a = Advance(*style[i], c);
    // A character that would overflow a non-empty line breaks it. A space at the break is dropped.
    // Otherwise the word after the last space moves to a new line and that space is dropped; with
    // no space the break falls inside the word. For width 12 at 11 pt, "ab cd" overflows at the
    // space (14.08) and becomes "ab" and "cd".
    if (wrap && used + a > width && !line.text.empty()) {
      Line next;
      if (c == u' ') {
        lines.emplace_back();
        used = 0;
        lastSpace = std::u16string::npos;
        continue;
      }
      if (lastSpace != std::u16string::npos) {
        next.text = line.text.substr(lastSpace + 1);
        next.style.assign(line.style.begin() + lastSpace + 1, line.style.end());
        line.text.resize(lastSpace);
        line.style.resize(lastSpace);
      }
      lines.push_back(std::move(next));
      used = 0;
      // The width of the moved word is counted again so that the new line's later breaks are
      // measured from it.
      for (std::size_t k = 0; k < lines.back().text.size(); ++k) used += Advance(*lines.back().style[k], lines.back().text[k]);
      lastSpace = std::u16string::npos;
    }
    Line& current = lines.back();
    if (c == u' ') lastSpace = current.text.size();
    current.text += c;
    current.style.push_back(style[i]);
    used += a;
  }
  return lines;
}

// Writes lines of styled text into a box: horizontal and vertical alignment, first baseline
// from the top of the box. `base` carries the attributes written on each <text> element.
void WriteLines(std::string& out, const std::vector<Line>& lines, const TextStyle& base, double x, double y, double w,
                double h, std::int32_t horz, std::int32_t vert, const std::string& transform) {
  // A line takes 1.2 times the size, and the first baseline lies 0.95 times the size below the top
  // of the block. For size 10, two lines (block 24) centred in h 30, the first baseline is y + 3 +
  // 9.5 = y + 12.5.
  double lineHeight = base.size * 1.2;
  double block = lineHeight * static_cast<double>(lines.size());
  double first;
  if (vert == kTop) first = y + base.size * 0.95;
  else if (vert == kCenter || vert == kJustify || vert == kDistributed) first = y + (h - block) / 2 + base.size * 0.95;
  else first = y + h - block + base.size * 0.95;  // bottom, the default
  const char* anchor = "start";
  double tx = x;
  // Distributed and centre-across are drawn centred; anything other than centre or right is drawn
  // from the left edge.
  if (horz == kCenter || horz == kCenterAcross || horz == kDistributed) anchor = "middle", tx = x + w / 2;
  else if (horz == kRight) anchor = "end", tx = x + w;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    // Empty lines write nothing but keep their slot, because each baseline comes from the line's
    // index n.
    if (line.text.empty()) continue;
    out += "<text x=\"";
    Num(out, tx);
    out += "\" y=\"";
    Num(out, first + lineHeight * static_cast<double>(n));
    out += "\" text-anchor=\"";
    out += anchor;
    out += "\" xml:space=\"preserve\"";
    // Text decorations reach into every <tspan>: a line with runs of other styles leaves them
    // all to its runs.
    bool mixed = false;
    for (const TextStyle* st : line.style) mixed = mixed || !SameStyle(*st, base);
    StyleAttributes(out, base, true, false, mixed);
    out += transform;
    out += '>';
    for (std::size_t i = 0; i < line.text.size();) {
      std::size_t j = i + 1;
      while (j < line.text.size() && line.style[j] == line.style[i]) ++j;
      std::u16string_view piece(line.text.data() + i, j - i);
      if (!mixed) {
        AppendXmlText(out, piece);
      } else {
        out += "<tspan";
        StyleAttributes(out, *line.style[i], false, true);
        out += '>';
        AppendXmlText(out, piece);
        out += "</tspan>";
      }
      i = j;
    }
    out += "</text>\n";
  }
}

// `colour` is already written as #rrggbb, and a null dash gives a solid line.
void Segment(std::string& out, double x1, double y1, double x2, double y2, const std::string& colour, double width,
             const char* dash) {
  out += "<line x1=\"";
  Num(out, x1);
  out += "\" y1=\"";
  Num(out, y1);
  out += "\" x2=\"";
  Num(out, x2);
  out += "\" y2=\"";
  Num(out, y2);
  out += "\" stroke=\"";
  out += colour;
  out += "\" stroke-width=\"";
  Num(out, width);
  out += '"';
  if (dash) {
    out += " stroke-dasharray=\"";
    out += dash;
    out += '"';
  }
  out += "/>\n";
}

// A cell side or diagonal; a double line is two thin ones either side of the edge.
void BorderLine(std::string& out, std::int32_t style, std::int32_t weight, std::int32_t colour, double x1, double y1,
                double x2, double y2) {
  // Style 0 and kNone draw nothing.
  if (style == 0 || style == kNone) return;
  std::string c = C(colour);
  if (style == kLineDouble) {
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    if (len <= 0) return;
    // The unit normal is moved by one point each side: the edge from (0,0) to (10,0) becomes lines
    // at y = 1 and y = -1, each 0.5 wide. An edge of zero length draws nothing.
    double nx = -dy / len * 1.0, ny = dx / len * 1.0;
    Segment(out, x1 + nx, y1 + ny, x2 + nx, y2 + ny, c, 0.5, nullptr);
    Segment(out, x1 - nx, y1 - ny, x2 - nx, y2 - ny, c, 0.5, nullptr);
    return;
  }
  Segment(out, x1, y1, x2, y2, c, StrokeWidth(weight), BorderDash(style));
}

std::optional<std::string> ReadPictureFile(std::u16string_view name, std::uintmax_t limit, std::string& why) {
  // Windows paths are UTF-16 already; elsewhere the file system takes UTF-8.
  std::filesystem::path path;
  // The path constructor may throw on a name it cannot convert; that is reported through `why`
  // rather than passed on.
  try {
#ifdef _WIN32
    path = std::filesystem::path(std::u16string(name));
#else
    path = std::filesystem::path(text::ToUtf8(name));
#endif
  } catch (const std::exception&) {
    why = "not a usable file name";
    return std::nullopt;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    why = "missing or not a file";
    return std::nullopt;
  }
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = "unreadable";
    return std::nullopt;
  }
  if (size > limit) {
    why = "larger than " + std::to_string(limit) + " bytes";
    return std::nullopt;
  }
  // Exactly the size found above is read, so a file that shrank in between fails as unreadable.
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    why = "unreadable";
    return std::nullopt;
  }
  return bytes;
}

// The image types a browser and librsvg show, by their first bytes.
const char* ImageType(std::string_view b) {
  if (b.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
  if (b.starts_with("\xff\xd8\xff")) return "image/jpeg";
  if (b.starts_with("GIF87a") || b.starts_with("GIF89a")) return "image/gif";
  return nullptr;
}

}  // namespace

void AppendXmlText(std::string& out, std::u16string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // A high surrogate followed by a low one is combined: D83D DE00 becomes U+1F600 and is written
    // as four UTF-8 bytes.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || (c < 0x20 && c != 9 && c != 10 && c != 13)) {
      c = 0xFFFD;
    }
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      case '\'': out += "&apos;"; continue;
      // Tab, line feed and carriage return are written as character references so that attribute
      // values keep them.
      case 9: out += "&#9;"; continue;
      case 10: out += "&#10;"; continue;
      case 13: out += "&#13;"; continue;
      default: break;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

std::string CommentText(std::string_view utf8) {
  // Through UTF-16 so that broken UTF-8 and disallowed characters become U+FFFD.
  std::string out;
  AppendXmlText(out, text::FromUtf8(utf8));
  std::string safe;
  for (char c : out) {
    // XML comments may not hold "--" or end with '-'. A space goes between hyphens that follow
    // each other and after a trailing one: "a--b-" becomes "a- -b- ".
    if (c == '-' && !safe.empty() && safe.back() == '-') safe += ' ';
    safe += c;
  }
  if (!safe.empty() && safe.back() == '-') safe += ' ';
  return safe;
}

// The layers of one range, kept apart so that Svg writes every fill before any border, text or
// shape.
struct SvgPicture::Table {
  std::string fills, borders, texts, shapes;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  struct Box {
    double x, y, w, h;
  };
  // Only cells sent after the merge's top-left cell find its area here.
  std::map<std::u16string, Box> merges;  // merge address -> area, from its top-left cell

  void Extend(double x, double y, double w, double h) {
    // The first box sets the bounds; every later one only widens them.
    if (!any) minX = x, minY = y, maxX = x + w, maxY = y + h, any = true;
    minX = std::min(minX, x), minY = std::min(minY, y);
    maxX = std::max(maxX, x + w), maxY = std::max(maxY, y + h);
  }
};

SvgPicture::SvgPicture(SvgPictureLimits limits) : limits_(limits) {}
SvgPicture::~SvgPicture() = default;

SvgPicture::Table& SvgPicture::Current() {
  // Records that come before any TableSize still get a table.
  if (tables_.empty()) tables_.emplace_back();
  return tables_.back();
}

void SvgPicture::Note(std::string text) {
  // Notes beyond limits_.maxNotes are only counted, and Svg reports them as one total.
  if (notes_.size() >= limits_.maxNotes) {
    ++droppedNotes_;
    return;
  }
  notes_.push_back(CommentText(text));
}

// Each table size message starts a new range; its row and column counts are not used.
void SvgPicture::TableSize(std::int64_t, std::int64_t) { tables_.emplace_back(); }

void SvgPicture::Add(std::span<const std::byte> data) {
  if (data.size() == CellRecord::kSize) {
    auto record = std::make_unique_for_overwrite<CellRecord>();  // filled by the copy
    // The bytes are copied into a record on the heap so that its fields can be read in place
    // whatever the alignment of the received block.
    std::memcpy(static_cast<void*>(record.get()), data.data(), sizeof(CellRecord));
    AddCell(*record);
  } else if (data.size() == static_cast<std::size_t>(ShapeRecord::kSize)) {
    auto record = std::make_unique_for_overwrite<ShapeRecord>();
    std::memcpy(static_cast<void*>(record.get()), data.data(), sizeof(ShapeRecord));
    AddShape(*record);
  } else {
    // Blocks of any other size are counted in skipped and noted.
    ++skipped;
    Note("a block of " + std::to_string(data.size()) + " bytes is no record");
  }
}

std::string SvgPicture::FillPattern(std::int32_t pattern, std::int32_t colour, std::int32_t patternColour) {
  // One pattern per combination of pattern and both colours. The id comes from the count before
  // insertion, so the second distinct combination is "p2", and a repeat returns the id it already
  // has.
  std::string key = std::to_string(pattern) + C(colour) + C(patternColour);
  auto [it, fresh] = patterns_.emplace(key, "p" + std::to_string(patterns_.size() + 1));
  if (!fresh) return it->second;
  const std::string& id = it->second;
  std::string fg = C(patternColour), marks;
  auto dots = [&](double opacity) {
    marks = "<rect width=\"4\" height=\"4\" fill=\"" + fg + "\" fill-opacity=\"" + N(opacity) + "\"/>";
  };
  auto line = [&](const char* d, double w) {
    marks = std::string("<path d=\"") + d + "\" stroke=\"" + fg + "\" stroke-width=\"" + N(w) + "\"/>";
  };
  switch (pattern) {
    case -4126: dots(0.75); break;               // 75% grey
    case -4125: dots(0.5); break;                // 50% grey
    case -4124: dots(0.25); break;               // 25% grey
    case 17: dots(0.125); break;                 // 12.5% grey
    case 18: dots(0.0625); break;                // 6.25% grey
    case -4128: line("M0 2H4", 1.5); break;      // horizontal stripe
    case -4166: line("M2 0V4", 1.5); break;      // vertical stripe
    case -4121: line("M0 0L4 4", 1.2); break;    // diagonal down
    case -4162: line("M0 4L4 0", 1.2); break;    // diagonal up
    case 9: marks = "<path d=\"M0 0H2V2H0ZM2 2H4V4H2Z\" fill=\"" + fg + "\"/>"; break;  // checker
    case 10: dots(0.6); break;                   // trellis
    case 11: line("M0 2H4", 0.5); break;         // thin horizontal
    case 12: line("M2 0V4", 0.5); break;         // thin vertical
    case 13: line("M0 0L4 4", 0.5); break;       // thin diagonal down
    case 14: line("M0 4L4 0", 0.5); break;       // thin diagonal up
    case 15: line("M0 0H4M0 0V4", 0.5); break;   // thin grid
    case 16: line("M0 0L4 4M0 4L4 0", 0.5); break;  // thin crosshatch
    // Any other pattern draws as 50 % dots.
    default: dots(0.5); break;
  }
  // A 4 × 4 tile in user units: the cell colour first, then the marks in the pattern colour.
  defs_ += "<pattern id=\"" + id + "\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\"><rect width=\"4\" height=\"4\" fill=\"" +
           C(colour) + "\"/>" + marks + "</pattern>\n";
  return id;
}

void SvgPicture::AddCell(const CellRecord& r) {
  ++cells;
  // Hidden rows and columns send a record of zero width or height: they take no space.
  if (!(r.width >= 1e-6 && r.height >= 1e-6)) {
    ++hiddenCells;
    return;
  }
  std::u16string_view address = Field(r.address), merge = Field(r.mergeAddress);
  if (!Sane(r.left) || !Sane(r.top) || !SaneSize(r.width) || !SaneSize(r.height)) {
    ++skipped;
    Note("cell " + text::ToUtf8(address) + ": geometry out of range, not drawn");
    return;
  }
  Table& t = Current();
  Table::Box own{r.left, r.top, r.width, r.height};
  Table::Box area = own;
  bool topLeft = true;
  std::size_t colon = merge.find(u':');
  // A merge is only taken when it holds a ':' and is at most 64 units long. The top-left cell is
  // the one whose own address matches the part before the colon, and it stores the area. Other
  // cells look the area up, and when it is not found they keep their own box.
  if (colon != std::u16string_view::npos && merge.size() <= 64) {
    if (merge.substr(0, colon) == address) {
      // The merge width and height are taken only when sane and at least as large as the cell's
      // own; otherwise the cell's own size is used.
      double mw = SaneSize(r.mergeWidth) && r.mergeWidth >= r.width ? r.mergeWidth : r.width;
      double mh = SaneSize(r.mergeHeight) && r.mergeHeight >= r.height ? r.mergeHeight : r.height;
      area = {r.left, r.top, mw, mh};
      t.merges[std::u16string(merge)] = area;
    } else {
      topLeft = false;
      auto it = t.merges.find(std::u16string(merge));
      if (it != t.merges.end()) area = it->second;
    }
  }
  // The bounds grow by the cell's own box, not by the merge area; every cell of a merge sends its
  // own record.
  t.Extend(own.x, own.y, own.w, own.h);

  // Fill, over the whole merge area from its top-left cell.
  if (topLeft && r.fillColorIndex != kNone && r.fillPattern != kNone && r.fillColorIndex != 0) {
    std::string& o = t.fills;
    o += "<rect x=\"";
    Num(o, area.x);
    o += "\" y=\"";
    Num(o, area.y);
    o += "\" width=\"";
    Num(o, area.w);
    o += "\" height=\"";
    Num(o, area.h);
    o += "\" fill=\"";
    // These pattern values draw a flat fill; all others go through FillPattern.
    if (r.fillPattern == 1 || r.fillPattern == 0 || r.fillPattern == kAutomatic || r.fillPattern >= 4000) Colour(o, r.fillColor);
    else o += "url(#" + FillPattern(r.fillPattern, r.fillColor, r.patternColor) + ")";
    o += "\"/>\n";
  }

  // Sides; inside a merge area only those on its outline.
  constexpr double eps = 0.01;
  double x0 = own.x, y0 = own.y, x1 = own.x + own.w, y1 = own.y + own.h;
  // A side is drawn only when it lies within 0.01 pt of the merge area's outline. In an unmerged
  // cell the area is the cell, so all four sides are drawn.
  auto on = [&](double v, double edge) { return std::fabs(v - edge) < eps; };
  auto side = [&](const BorderEdge& e, bool outline, double ax, double ay, double bx, double by) {
    if (outline) BorderLine(t.borders, e.lineStyle, e.weight, e.color, ax, ay, bx, by);
  };
  side(r.edgeTop, on(y0, area.y), x0, y0, x1, y0);
  side(r.edgeBottom, on(y1, area.y + area.h), x0, y1, x1, y1);
  side(r.edgeLeft, on(x0, area.x), x0, y0, x0, y1);
  side(r.edgeRight, on(x1, area.x + area.w), x1, y0, x1, y1);
  if (topLeft) {
    // The diagonals cross the whole merge area and are drawn once, by the top-left cell.
    BorderLine(t.borders, r.diagDown.lineStyle, r.diagDown.weight, r.diagDown.color, area.x, area.y, area.x + area.w,
               area.y + area.h);
    BorderLine(t.borders, r.diagUp.lineStyle, r.diagUp.weight, r.diagUp.color, area.x, area.y + area.h, area.x + area.w,
               area.y);
  }

  // Text, in the merge area of the top-left cell.
  std::u16string_view escaped = Field(r.text);
  // Only the top-left cell of a merge draws the text, laid out in the whole area.
  if (!topLeft || escaped.empty()) return;
  Unescaped text = Unescape(escaped);
  TextStyle base;
  base.font = Field(r.fontName);
  // Sizes outside (0.5, 409] or not finite fall back to 11.
  base.size = std::isfinite(r.fontSize) && r.fontSize > 0.5 && r.fontSize <= 409 ? r.fontSize : 11;
  base.bold = r.bold, base.italic = r.italic, base.strike = r.strikethrough;
  base.underline = r.underline;
  // A cell marked both superscript and subscript is drawn as superscript.
  base.script = r.superscript ? 2 : r.subscript ? 1 : 0;
  base.colour = r.fontColor;
  std::vector<RunStyle> runs = ParseRuns(Field(r.fontRuns));
  std::vector<TextStyle> runStyles;
  runStyles.reserve(runs.size());
  for (const RunStyle& run : runs) {
    TextStyle s = base;
    // A run's font replaces the cell's even when empty, and an empty font writes no font-family.
    s.font = run.font;
    if (run.size > 0.5 && run.size <= 409) s.size = run.size;
    s.bold = run.bold, s.italic = run.italic;
    // An underlined run keeps the cell's underline kind when the cell has one. Otherwise it takes
    // 2, which StyleAttributes draws as a single underline.
    s.underline = run.underline ? (r.underline != kNone ? r.underline : 2) : kNone;
    s.script = run.script;
    runStyles.push_back(s);
  }
  std::vector<const TextStyle*> style(text.text.size(), &base);
  if (!runStyles.empty()) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < text.text.size(); ++i) {
      while (k + 1 < runs.size() && runs[k].end < static_cast<std::int64_t>(text.end[i])) ++k;
      style[i] = &runStyles[k];
    }
  }

  const double pad = 2;
  // The level is held to 0–250, at 9 pt a level. It shifts the box only for left alignment, but
  // every alignment loses its width.
  double indent = std::clamp(r.indentLevel, 0, 250) * 9.0;
  std::int32_t horz = r.horzAlign;
  // Value 1, fill and justify are all drawn as left alignment.
  if (horz == 1 || horz == kFill || horz == kJustify) horz = kLeft;
  double cx = area.x + area.w / 2, cy = area.y + area.h / 2;
  std::string transform;
  double angle = 0;
  if (r.orientation == kUpward) angle = 90;
  else if (r.orientation == kDownward) angle = -90;
  else if (r.orientation >= -90 && r.orientation <= 90) angle = r.orientation;
  std::u16string shown = text.text;
  std::vector<const TextStyle*> shownStyle = style;
  if (r.orientation == kVertical) {
    // Stacked: one character a line.
    shown.clear();
    shownStyle.clear();
    for (std::size_t i = 0; i < text.text.size(); ++i) {
      if (text.text[i] == u'\n') continue;
      // The line feed inserted between two characters takes the style of the character after it,
      // so shownStyle stays one entry per unit of shown.
      if (!shown.empty()) shown += u'\n', shownStyle.push_back(style[i]);
      shown += text.text[i];
      shownStyle.push_back(style[i]);
    }
    horz = kCenter;
  }
  std::int32_t vert = r.vertAlign;
  double bx = area.x + pad + (horz == kLeft ? indent : 0), by = area.y, bw = area.w - 2 * pad - indent, bh = area.h;
  if (horz == kRight) bw = area.w - 2 * pad - indent;
  if (angle != 0) {
    // The turn is about the centre of the merge area; the angle's sign is turned because SVG turns
    // clockwise for positive angles.
    transform = " transform=\"rotate(" + N(-angle) + ' ' + N(cx) + ' ' + N(cy) + ")\"";
    if (std::fabs(angle) > 45) {
      // Laid out along the cell's height. The cell's alignments keep their meaning on the page:
      // the text frame turned a quarter turn runs along the cell's height, so the cell's vertical
      // alignment places the text along the frame and its horizontal one across it.
      bx = cx - area.h / 2 + pad, bw = area.h - 2 * pad, by = cy - area.w / 2, bh = area.w;
      const bool up = angle > 0;
      // For a turn of 90, the top of the cell lies at the end of the line, so kTop maps to kRight
      // and kBottom to kLeft; for -90 they swap.
      const std::int32_t along = vert == kTop ? (up ? kRight : kLeft) : vert == kBottom ? (up ? kLeft : kRight) : kCenter;
      const std::int32_t across = horz == kLeft ? (up ? kTop : kBottom) : horz == kRight ? (up ? kBottom : kTop) : kCenter;
      horz = along, vert = across;
    }
  }
  // The layout width is at least 1, so a very narrow cell still puts at least one character on
  // each line.
  std::vector<Line> lines = LayOut(shown, shownStyle, r.wrapText != 0, std::max(bw, 1.0));
  // The host clips a cell's text at its edges: lines beyond the cell's height are not drawn,
  // which also bounds what one record can add to the picture.
  std::size_t fit = static_cast<std::size_t>(std::min(bh / (base.size * 1.2), 4096.0)) + 1;
  if (lines.size() > fit) lines.resize(fit);
  WriteLines(t.texts, lines, base, bx, by, std::max(bw, 0.0), bh, horz, vert, transform);
}

void SvgPicture::Picture(std::string& out, const ShapeRecord& r, double x, double y, double w, double h) {
  std::u16string_view path16 = Field(r.picturePath);
  std::string path = text::ToUtf8(path16);
  std::string why;
  std::optional<std::string> bytes;
  if (embedded_ >= limits_.maxEmbeddedBytes) why = "the picture's budget for embedded files is spent";
  else bytes = ReadPictureFile(path16, std::min(limits_.maxPictureFileBytes, limits_.maxEmbeddedBytes - embedded_), why);
  const char* type = bytes ? ImageType(*bytes) : nullptr;
  if (bytes && !type) why = "not a PNG, JPEG or GIF file";
  // Any failure draws a dashed grey box in the picture's place, with a note giving the reason.
  if (!type) {
    Note("picture file " + path + ": " + why + "; drawn as its box");
    out += "<rect x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) + "\" height=\"" + N(h) +
           "\" fill=\"none\" stroke=\"#808080\" stroke-width=\"0.5\" stroke-dasharray=\"2 2\"/>\n";
    return;
  }
  embedded_ += bytes->size();
  // The image is stretched to the box, not fitted, because preserveAspectRatio is none.
  out += "<image x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) + "\" height=\"" + N(h) +
         "\" preserveAspectRatio=\"none\" xlink:href=\"data:";
  out += type;
  out += ";base64,";
  AppendBase64(out, bytes->data(), bytes->size());
  out += "\"/>\n";
}

void SvgPicture::AddShape(const ShapeRecord& r) {
  ++shapes;
  if (!Sane(r.left) || !Sane(r.top) || !SaneSize(r.width) || !SaneSize(r.height)) {
    ++skipped;
    Note("drawing object " + std::to_string(shapes) + ": geometry out of range, not drawn");
    return;
  }
  Table& t = Current();
  std::string& o = t.shapes;
  const double x = r.left, y = r.top, w = r.width, h = r.height, cx = x + w / 2, cy = y + h / 2;
  // The angle is reduced below one full turn keeping its sign, and a non-finite angle draws no
  // turn.
  double rotation = std::isfinite(r.rotation) ? std::fmod(r.rotation, 360.0) : 0;
  t.Extend(x, y, w, h);

  // The record's rotation has its sign turned; SVG turns clockwise for positive angles.
  o += "<g";
  if (rotation != 0) o += " transform=\"rotate(" + N(-rotation) + ' ' + N(cx) + ' ' + N(cy) + ")\"";
  o += ">\n";
  bool flipH = r.flipH != 0, flipV = r.flipV != 0;
  std::string flip;
  // Mirrors about the box's centre: move the centre to the origin, scale by -1, move it back. It
  // is written on each drawn element inside the rotated group, so the flip applies before the
  // turn.
  if (flipH || flipV)
    flip = " transform=\"translate(" + N(cx) + ' ' + N(cy) + ") scale(" + (flipH ? "-1" : "1") + ' ' + (flipV ? "-1" : "1") +
           ") translate(" + N(-cx) + ' ' + N(-cy) + ")\"";

  // Full transparency gives 0 and none gives 1; values outside 0–1 are held to that range, and a
  // non-finite value draws opaque.
  auto opacity = [](double transparency) { return std::isfinite(transparency) ? std::clamp(1 - transparency, 0.0, 1.0) : 1.0; };
  // The weight is held to 0–100 pt; a non-finite weight falls back to 0.75.
  double weight = std::isfinite(r.lineWeight) ? std::clamp(r.lineWeight, 0.0, 100.0) : 0.75;
  std::string stroke, fill;
  if (r.lineVisible != 0) {
    stroke = " stroke=\"" + C(r.lineColor) + "\" stroke-width=\"" + N(weight) + '"';
    double op = opacity(r.lineTransparency);
    if (op < 1) stroke += " stroke-opacity=\"" + N(op) + '"';
    std::string dash = ShapeDash(r.dashStyle, weight);
    if (!dash.empty()) stroke += " stroke-dasharray=\"" + dash + '"';
    // With round caps, the tiny dashes of code 3 show as dots.
    if (r.dashStyle == 3) stroke += " stroke-linecap=\"round\"";
  } else {
    stroke = " stroke=\"none\"";
  }
  if (r.fillVisible != 0) {
    fill = " fill=\"" + C(r.fillColor) + '"';
    double op = opacity(r.fillTransparency);
    if (op < 1) fill += " fill-opacity=\"" + N(op) + '"';
  } else {
    fill = " fill=\"none\"";
  }
  auto poly = [&](std::initializer_list<std::pair<double, double>> points) {
    o += "<polygon points=\"";
    bool first = true;
    for (auto [px, py] : points) {
      if (!first) o += ' ';
      first = false;
      Num(o, px);
      o += ',';
      Num(o, py);
    }
    o += '"' + fill + stroke + flip + "/>\n";
  };
  // The record's value is used only when finite and within [lo, hi]; otherwise the fallback is
  // used.
  auto adj = [](double v, double fallback, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi ? v : fallback; };

  bool line = (r.shapeType == 9 && r.autoShapeType == -2) || (r.shapeType == 1 && r.autoShapeType == -2 && r.isConnector != 0);
  bool hasText = false;
  std::u16string_view picture = Field(r.picturePath);
  // A picture path wins over every shape kind, and such objects draw no text.
  if (!picture.empty()) {
    // Pictures, charts and objects kept as metafiles.
    std::string img;
    Picture(img, r, x, y, w, h);
    // Picture takes no flip attribute, so its output is wrapped in a flipped group.
    o += flip.empty() ? img : "<g" + flip + ">" + img + "</g>\n";
  } else if (line) {
    // From the top-left to the bottom-right of the box; a flip moves the ends.
    double x1 = flipH ? x + w : x, y1 = flipV ? y + h : y, x2 = flipH ? x : x + w, y2 = flipV ? y : y + h;
    std::string d = "M" + N(x1) + ' ' + N(y1);
    double inX = x1, inY = y1, outX = x1, outY = y1;  // the neighbours of the ends, for the arrowheads
    // An elbow: across to xm, down to the second end's height, then across to that end. If xm lies
    // on an end, that end's horizontal leg vanishes, so its arrow takes its direction from the
    // vertical leg.
    if (r.connectorType == 2) {
      double xm = x1 + (x2 - x1) * adj(r.adjust1, 0.5, -10, 10);
      d += "H" + N(xm) + "V" + N(y2) + "H" + N(x2);
      inX = xm, inY = y1, outX = xm, outY = y2;
      if (std::fabs(xm - x2) < 1e-9) outX = xm, outY = y1;
      if (std::fabs(xm - x1) < 1e-9) inX = xm, inY = y2;
    } else if (r.connectorType == 3) {
      // An S-curve whose control points sit at xm on each end's height, so each end leaves
      // horizontally.
      double xm = x1 + (x2 - x1) * adj(r.adjust1, 0.5, -10, 10);
      d += "C" + N(xm) + ' ' + N(y1) + ' ' + N(xm) + ' ' + N(y2) + ' ' + N(x2) + ' ' + N(y2);
      inX = xm, inY = y1, outX = xm, outY = y2;
    } else {
      d += "L" + N(x2) + ' ' + N(y2);
      // On a straight line, each end's arrow points away from the other end.
      inX = x2, inY = y2, outX = x1, outY = y1;
    }
    std::string lineStroke = r.lineVisible != 0 ? stroke : " stroke=\"none\"";
    o += "<path d=\"" + d + "\" fill=\"none\"" + lineStroke + "/>\n";
    // Arrowheads: 1 none, 2 triangle, 3 open, 4 stealth, 5 diamond, 6 oval; widths and lengths
    // 1 narrow/short to 3 wide/long, in multiples of the line weight.
    auto head = [&](std::int32_t style, std::int32_t widthCode, std::int32_t lengthCode, double tipX, double tipY,
                    double fromX, double fromY) {
      // Only styles 2–6 draw a head, and none is drawn when the line is hidden or has no
      // direction.
      if (style < 2 || style > 6 || r.lineVisible == 0) return;
      double dx = tipX - fromX, dy = tipY - fromY, len = std::hypot(dx, dy);
      if (!(len > 1e-9)) return;
      dx /= len, dy /= len;
      double k = std::max(weight, 0.75);
      // The size grows with max(weight, 0.75): weight 1 with both codes 2 gives a length of 3 and
      // a half-width of 1.5; codes outside 1–3 are held to that range.
      double hl = k * (std::clamp(lengthCode, 1, 3) + 1.0), hw = k * (std::clamp(widthCode, 1, 3) + 1.0) / 2;
      double bx = tipX - dx * hl, by = tipY - dy * hl, nx = -dy, ny = dx;
      std::string colour = C(r.lineColor);
      auto pt = [&](double px, double py) { return N(px) + ',' + N(py); };
      // The oval is centred half a head length back from the tip and turned along the line.
      if (style == 6) {
        o += "<ellipse cx=\"" + N(tipX - dx * hl / 2) + "\" cy=\"" + N(tipY - dy * hl / 2) + "\" rx=\"" + N(hl / 2) + "\" ry=\"" +
             N(hw) + "\" transform=\"rotate(" + N(std::atan2(dy, dx) * 180 / std::numbers::pi) + ' ' + N(tipX - dx * hl / 2) +
             ' ' + N(tipY - dy * hl / 2) + ")\" fill=\"" + colour + "\"/>\n";
      } else if (style == 5) {
        o += "<polygon points=\"" + pt(tipX, tipY) + ' ' + pt(tipX - dx * hl / 2 + nx * hw, tipY - dy * hl / 2 + ny * hw) + ' ' +
             pt(bx, by) + ' ' + pt(tipX - dx * hl / 2 - nx * hw, tipY - dy * hl / 2 - ny * hw) + "\" fill=\"" + colour + "\"/>\n";
      } else if (style == 3) {
        o += "<polyline points=\"" + pt(bx + nx * hw, by + ny * hw) + ' ' + pt(tipX, tipY) + ' ' + pt(bx - nx * hw, by - ny * hw) +
             "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" + N(weight) + "\"/>\n";
      } else {
        // The stealth head adds a notch point 0.6 of the length back from the tip, between the two
        // wings.
        std::string notch = style == 4 ? ' ' + pt(tipX - dx * hl * 0.6, tipY - dy * hl * 0.6) : "";
        o += "<polygon points=\"" + pt(tipX, tipY) + ' ' + pt(bx + nx * hw, by + ny * hw) + notch + ' ' +
             pt(bx - nx * hw, by - ny * hw) + "\" fill=\"" + colour + "\"/>\n";
      }
    };
    head(r.beginArrowStyle, r.beginArrowWidth, r.beginArrowLength, x1, y1, inX, inY);
    head(r.endArrowStyle, r.endArrowWidth, r.endArrowLength, x2, y2, outX, outY);
  } else if ((r.shapeType == 1 || r.shapeType == 17) && (r.autoShapeType == 1 || r.autoShapeType == 5)) {
    o += "<rect x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) + "\" height=\"" + N(h) + '"';
    if (r.autoShapeType == 5) {
      // The radius is a share of the shorter side, 1/6 by default and at most 0.5: 60 × 30 gives
      // 5.
      double radius = adj(r.adjust1, 1.0 / 6, 0, 0.5) * std::min(w, h);
      o += " rx=\"" + N(radius) + "\" ry=\"" + N(radius) + '"';
    }
    o += fill + stroke + flip + "/>\n";
    hasText = true;
  } else if (r.shapeType == 1 && (r.autoShapeType == 9 || r.autoShapeType == 73)) {
    // An ellipse is symmetric about its centre, so the flip is left off.
    o += "<ellipse cx=\"" + N(cx) + "\" cy=\"" + N(cy) + "\" rx=\"" + N(w / 2) + "\" ry=\"" + N(h / 2) + '"' + fill + stroke + "/>\n";
    hasText = true;
  } else if (r.shapeType == 1 && r.autoShapeType == 6) {
    double a = adj(r.adjust1, 0.29289, 0, 0.5) * std::min(w, h);
    // Eight corners, each cut back by `a` along both sides.
    poly({{x + a, y}, {x + w - a, y}, {x + w, y + a}, {x + w, y + h - a}, {x + w - a, y + h}, {x + a, y + h}, {x, y + h - a}, {x, y + a}});
    hasText = true;
  } else if (r.shapeType == 1 && r.autoShapeType == 7) {
    // The apex sits at adjust1's share of the width from the left.
    poly({{x + w * adj(r.adjust1, 0.5, 0, 1), y}, {x + w, y + h}, {x, y + h}});
    hasText = true;
  } else if (r.shapeType == 1 && r.autoShapeType == 10) {
    double a = adj(r.adjust1, 0.25, 0, 1) * std::min(w, h);
    // Held to half the width so that the two top points never cross.
    a = std::min(a, w / 2);
    poly({{x + a, y}, {x + w - a, y}, {x + w, cy}, {x + w - a, y + h}, {x + a, y + h}, {x, cy}});
    hasText = true;
  } else if (r.shapeType == 1 && r.autoShapeType == 81) {
    // The apex is always centred, and this kind draws no text.
    poly({{cx, y}, {x + w, y + h}, {x, y + h}});
  } else if (r.shapeType == 1 && r.autoShapeType >= 33 && r.autoShapeType <= 36) {
    // Block arrows: adjust1 the shaft's share of the width across, adjust2 the head's length
    // against the shorter side. Drawn pointing right, then turned.
    bool across = r.autoShapeType == 35 || r.autoShapeType == 36;
    // L is the length along the arrow and T the thickness across it. A right arrow of 100 × 40
    // with the defaults has shaft 20, head 20 and s0 10, giving (0,10) (80,10) (80,0) (100,20)
    // (80,40) (80,30) (0,30).
    double L = across ? h : w, T = across ? w : h;
    double shaft = adj(r.adjust1, 0.5, 0, 1) * T, headLen = std::min(adj(r.adjust2, 0.5, 0, 100) * std::min(L, T), L);
    double s0 = (T - shaft) / 2;
    std::vector<std::pair<double, double>> p = {{0, s0}, {L - headLen, s0}, {L - headLen, 0}, {L, T / 2},
                                                {L - headLen, T}, {L - headLen, T - s0}, {0, T - s0}};
    o += "<polygon points=\"";
    for (std::size_t i = 0; i < p.size(); ++i) {
      auto [u, v] = p[i];
      double px = 0, py = 0;
      switch (r.autoShapeType) {
        case 33: px = x + u, py = y + v; break;          // right
        case 34: px = x + w - u, py = y + v; break;      // left
        case 35: px = x + v, py = y + h - u; break;      // up
        default: px = x + v, py = y + u; break;          // down
      }
      if (i) o += ' ';
      o += N(px) + ',' + N(py);
    }
    o += '"' + fill + stroke + flip + "/>\n";
  } else if (r.shapeType == 1 && r.autoShapeType == 25) {
    // Arc: the quarter of the ellipse from adjust1 to adjust2 degrees (clockwise from 3 o'clock).
    double a1 = adj(r.adjust1, -90, -360, 360) * std::numbers::pi / 180, a2 = adj(r.adjust2, 0, -360, 360) * std::numbers::pi / 180;
    // The sweep is the clockwise angle from a1 to a2 within one turn, and more than half a turn
    // sets the large-arc flag. Sweep flag 1 turns clockwise on screen, where y grows downwards.
    // The defaults run from 12 o'clock to 3 o'clock.
    double sweep = std::fmod(a2 - a1 + 4 * std::numbers::pi, 2 * std::numbers::pi);
    o += "<path d=\"M" + N(cx + w / 2 * std::cos(a1)) + ' ' + N(cy + h / 2 * std::sin(a1)) + "A" + N(w / 2) + ' ' + N(h / 2) +
         " 0 " + (sweep > std::numbers::pi ? "1" : "0") + " 1 " + N(cx + w / 2 * std::cos(a2)) + ' ' + N(cy + h / 2 * std::sin(a2)) +
         "\" fill=\"none\"" + stroke + flip + "/>\n";
  } else if (r.shapeType == 8) {
    // Form controls: their box and what they show of their state.
    o += "<rect x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) + "\" height=\"" + N(h) +
         "\" fill=\"#f0f0f0\" stroke=\"#a0a0a0\" stroke-width=\"0.5\"/>\n";
    hasText = true;
  } else {
    Note("drawing object " + std::to_string(shapes) + ": shape type " + std::to_string(r.shapeType) + ", kind " +
         std::to_string(r.autoShapeType) + " drawn as its box");
    // An unknown kind keeps its own fill and line when visible; a hidden line becomes a dashed
    // grey outline so the box stays visible. Only shape type 12 also draws its text.
    o += "<rect x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) + "\" height=\"" + N(h) + '"' +
         (r.fillVisible != 0 ? fill : std::string(" fill=\"none\"")) +
         (r.lineVisible != 0 ? stroke : std::string(" stroke=\"#808080\" stroke-width=\"0.5\" stroke-dasharray=\"2 2\"")) + "/>\n";
    hasText = r.shapeType == 12;
  }

  std::u16string_view text = Field(r.text);
  if (hasText && !text.empty()) {
    TextStyle base;
    base.font = Field(r.fontName);
    base.size = std::isfinite(r.fontSize) && r.fontSize > 0.5 && r.fontSize <= 409 ? r.fontSize : 11;
    base.bold = r.bold, base.italic = r.italic, base.underline = r.underline == 0 ? kNone : r.underline;
    base.colour = r.fontColor;
    // Narrow margins (the record does not carry the frame's own) and the orientation.
    double bx = x + 3.6, by = y + 1.8, bw = std::max(w - 7.2, 1.0), bh = std::max(h - 3.6, 0.0);
    std::string turn;
    if (r.controlValue == 2 || r.controlValue == 3) {
      turn = " transform=\"rotate(" + std::string(r.controlValue == 2 ? "-90 " : "90 ") + N(cx) + ' ' + N(cy) + ")\"";
      // Values 2 and 3 turn the text a quarter turn either way about the centre, and the text box
      // swaps its width and height around that centre.
      bx = cx - h / 2 + 1.8, bw = std::max(h - 3.6, 1.0), by = cy - w / 2 + 3.6, bh = std::max(w - 7.2, 0.0);
    }
    // An alignment of 0 means left and top.
    std::int32_t horz = r.horzAlign == 0 ? kLeft : r.horzAlign, vert = r.vertAlign == 0 ? kTop : r.vertAlign;
    if (horz == kJustify) horz = kLeft;
    if (LooksLikeMText(text)) {
      // Paragraphs with their own faces, indents and bullets; one MText unit is taken as half
      // the text height.
      std::vector<MTextParagraph> paragraphs = ParseMText(text);
      if (paragraphs.size() > 2048) paragraphs.resize(2048);
      // Each paragraph takes exactly one line, with no wrapping. Size 10 gives a unit of 5.5, so
      // leftIndent 3 places the body 16.5 pt in.
      double lh = base.size * 1.2, unit = base.size * 0.55;
      double block = lh * static_cast<double>(paragraphs.size());
      double first = vert == kTop ? by + base.size * 0.95
                     : vert == kBottom ? by + bh - block + base.size * 0.95
                                       : by + (bh - block) / 2 + base.size * 0.95;
      std::vector<TextStyle> owned;
      owned.reserve(4096);
      for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        const MTextParagraph& para = paragraphs[p];
        double baseline = first + lh * static_cast<double>(p);
        auto runs = [&](const std::vector<MTextRun>& list, double at) {
          if (list.empty()) return;
          o += "<text x=\"" + N(at) + "\" y=\"" + N(baseline) + "\" xml:space=\"preserve\"";
          // The <text> carries only family, size and colour, and each run's <tspan> writes the
          // rest in full, so runs never take on another run's weight or decoration.
          StyleAttributes(o, base, true, false, true);
          o += turn + '>';
          for (const MTextRun& run : list) {
            TextStyle s = base;
            if (!run.font.empty()) s.font = run.font;
            s.bold = run.bold, s.italic = run.italic, s.underline = run.underline ? 2 : kNone;
            o += "<tspan";
            StyleAttributes(o, s, false, true);
            o += '>';
            AppendXmlText(o, run.text);
            o += "</tspan>";
          }
          o += "</text>\n";
        };
        // The left indent is held within the box. The first-line position, used by the label, or
        // by the body when there is no label, is never left of the box: left 16.5 with firstIndent
        // -3 (-16.5) puts the bullet at bx.
        double left = bx + std::clamp(para.leftIndent * unit, 0.0, bw);
        runs(para.label, std::max(bx, left + para.firstIndent * unit));
        runs(para.body, para.label.empty() ? std::max(bx, left + para.firstIndent * unit) : left);
      }
    } else {
      std::u16string plain(text);
      std::vector<const TextStyle*> style(plain.size(), &base);
      // Plain text has one style, always wraps at the box width, and is cut to 256 lines.
      std::vector<Line> lines = LayOut(plain, style, true, bw);
      if (lines.size() > 256) lines.resize(256);  // text that overflows a shape: enough of it to see
      WriteLines(o, lines, base, bx, by, bw, bh, horz, vert, turn);
    }
  }
  o += "</g>\n";
}

std::string SvgPicture::Svg() const {
  // Ranges one below the other, a gap of 24 points between them.
  double width = 0, height = 0, minX = 0;
  std::vector<double> offsets;
  double y = 0;
  for (const Table& t : tables_) {
    double top = t.any ? t.minY : 0, bottom = t.any ? t.maxY : 0;
    // Each range is moved so that its top lands at the running y. A range without content still
    // gets an offset but is neither drawn nor given space. For ranges spanning 10–110 and 0–50,
    // the offsets are -10 and 124 and the height is 174.
    offsets.push_back(y - top);
    if (t.any) {
      // minX starts at 0, so content left of 0 widens the picture and content right of 0 never
      // narrows it.
      minX = std::min(minX, t.minX);
      width = std::max(width, t.maxX);
      y += bottom - top + 24;
    }
  }
  height = std::max(y - 24, 0.0);
  width -= minX;
  const double margin = 4;
  std::string out;
  std::size_t size = 1024 + defs_.size();
  // Reserved once from every layer's size plus some room for the wrappers, so the string grows at
  // most rarely while the layers are copied in.
  for (const Table& t : tables_) size += t.fills.size() + t.borders.size() + t.texts.size() + t.shapes.size() + 128;
  out.reserve(size);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
         N(width + 2 * margin) + "pt\" height=\"" + N(height + 2 * margin) + "pt\" viewBox=\"" + N(minX - margin) + ' ' +
         N(-margin) + ' ' + N(width + 2 * margin) + ' ' + N(height + 2 * margin) + "\">\n";
  out += "<!-- " + std::to_string(cells) + " cell records (" + std::to_string(hiddenCells) + " hidden), " +
         std::to_string(shapes) + " drawing-object records; one unit is one point -->\n";
  for (const std::string& note : notes_) out += "<!-- " + note + " -->\n";
  // The total of notes beyond limits_.maxNotes.
  if (droppedNotes_) out += "<!-- and " + std::to_string(droppedNotes_) + " notes more -->\n";
  if (!defs_.empty()) out += "<defs>\n" + defs_ + "</defs>\n";
  // A white background under the whole picture, margin included.
  out += "<rect x=\"" + N(minX - margin) + "\" y=\"" + N(-margin) + "\" width=\"" + N(width + 2 * margin) + "\" height=\"" +
         N(height + 2 * margin) + "\" fill=\"#ffffff\"/>\n";
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    const Table& t = tables_[i];
    if (!t.any) continue;
    // The layers go in this order, so fills lie under borders, borders under cell text, and
    // drawing objects on top of all.
    out += "<g class=\"range\" transform=\"translate(0 " + N(offsets[i]) + ")\">\n";
    out += "<g class=\"fills\">\n" + t.fills + "</g>\n";
    out += "<g class=\"borders\" stroke-linecap=\"square\">\n" + t.borders + "</g>\n";
    out += "<g class=\"texts\">\n" + t.texts + "</g>\n";
    out += "<g class=\"shapes\">\n" + t.shapes + "</g>\n";
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace vellicor::companion
