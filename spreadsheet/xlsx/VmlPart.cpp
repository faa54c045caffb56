/*
 * Pulls shapes out of VML drawing text with a tolerant tag scanner instead of an XML parser.
 * Scanner returns each tag together with the text before it. VmlReader keeps the state: the open
 * shape, a stack of group coordinate spaces, the textbox line being built, and the ClientData
 * child whose text is being collected. Each v:shape becomes a VmlShape holding its name, number,
 * hidden flag, box in points, textbox lines, first font and ClientData values. Malformed markup is
 * mostly passed over, but going past maxShapes throws FormatError.
 */
#include "spreadsheet/xlsx/VmlPart.h"

#include <algorithm>
#include <cmath>

#include "spreadsheet/xlsx/Values.h"

namespace vellicor::xlsx {

namespace {

// Attributes past this count are dropped by ReadTag, which bounds the size of each Tag.
constexpr std::size_t kMaxAttributes = 128;
// The cap counts UTF-16 units over all lines of one shape, and Text truncates to it.
constexpr std::size_t kMaxTextUnits = 32767;  // of one shape's text

struct Tag {
  std::string_view name;  // qualified, as written
  bool end = false, selfClosing = false;
  std::vector<std::pair<std::string_view, std::string_view>> attrs;  // raw values

  // Prefixes are not resolved to namespaces: "v:shape" gives "shape", and callers match the
  // prefixes "v:" and "x:" literally.
  std::string_view Local() const {
    std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
  }
  // The first attribute with the name wins. Values come back raw, with entity references not
  // decoded.
  std::optional<std::string_view> Attr(std::string_view qname) const {
    for (const auto& [n, v] : attrs)
      if (n == qname) return v;
    return std::nullopt;
  }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Appends UTF-8 as UTF-16; bytes that are no UTF-8 are taken as Latin-1 (old files).
void AppendLenient(std::u16string& out, std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The length comes from the lead byte; continuation bytes and bytes from 0xF8 up give 0.
    std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool ok = len > 0 && i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    // A byte that starts no well-formed sequence becomes the code point of the same value: a lone
    // 0xE9 gives U+00E9.
    if (!ok) {
      out += static_cast<char16_t>(c);
      ++i;
      continue;
    }
    // A sequence that passes the structural check still goes through the strict ToUtf16, which
    // throws FormatError if it rejects it.
    std::u16string piece = ToUtf16(s.substr(i, len));
    out += piece;
    i += len;
  }
}

// Character and entity references decoded; an '&' that starts none stays as it is.
std::u16string Decode(std::string_view s) {
  std::u16string out;
  // Text between references is copied only when a reference is decoded or at the end; plain marks
  // where that text starts.
  std::size_t plain = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') continue;
    std::size_t semi = s.find(';', i);
    // References longer than nine characters between '&' and ';' are left as text, which also
    // bounds this scan.
    if (semi == std::string_view::npos || semi - i > 10) continue;
    std::string_view ref = s.substr(i + 1, semi - i - 1);
    std::optional<char32_t> ch;
    if (ref == "amp") ch = U'&';
    else if (ref == "lt") ch = U'<';
    else if (ref == "gt") ch = U'>';
    else if (ref == "quot") ch = U'"';
    else if (ref == "apos") ch = U'\'';
    else if (ref == "nbsp") ch = U'\xA0';
    else if (ref.size() > 1 && ref[0] == '#') {
      bool hex = ref[1] == 'x' || ref[1] == 'X';
      std::uint32_t v = 0;
      bool ok = ref.size() > (hex ? 2u : 1u);
      for (std::size_t k = hex ? 2 : 1; ok && k < ref.size(); ++k) {
        char d = ref[k];
        int digit = d >= '0' && d <= '9' ? d - '0' : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10 : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
        // v is checked against 0x110000 before each multiply, so v*16+15 stays far below the
        // uint32 limit.
        ok = digit >= 0 && v < 0x110000;
        v = v * (hex ? 16 : 10) + static_cast<std::uint32_t>(std::max(digit, 0));
      }
      // Zero, surrogate values and values past U+10FFFF are not decoded, so their reference text
      // stays in the output.
      if (ok && v > 0 && v < 0x110000 && (v < 0xD800 || v > 0xDFFF)) ch = static_cast<char32_t>(v);
    }
    if (!ch) continue;
    AppendLenient(out, s.substr(plain, i - plain));
    if (*ch < 0x10000) {
      out += static_cast<char16_t>(*ch);
    } else {
      // Code points above the BMP become a surrogate pair: U+1F600 gives 0xF600 after the
      // subtraction, then D83D and DE00.
      out += static_cast<char16_t>(0xD800 + ((*ch - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((*ch - 0x10000) & 0x3FF));
    }
    plain = semi + 1;
    // The loop's increment then resumes just after the ';'.
    i = semi;
  }
  AppendLenient(out, s.substr(plain));
  return out;
}

std::string Ascii(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// "_x0000_s1025" -> 1025.
std::int64_t ShapeNumber(std::string_view id) {
  // The last "_s" is used. A missing one, an unparsable tail or a non-positive number gives 0.
  std::size_t s = id.rfind("_s");
  if (s == std::string_view::npos) return 0;
  auto v = ParseInt(id.substr(s + 2));
  return v && *v > 0 ? *v : 0;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  // The next tag, with the text before it in `text`; false at the end.
  bool Next(Tag& tag, std::string_view& text) {
    // start marks where the returned text begins. It moves past each comment, CDATA section and
    // declaration, so only the text after the last of them is returned.
    std::size_t start = pos_;
    for (;;) {
      std::size_t lt = s_.find('<', pos_);
      if (lt == std::string_view::npos) {
        text = s_.substr(start);
        pos_ = s_.size();
        return false;
      }
      text = s_.substr(start, lt - start);
      if (s_.compare(lt, 4, "<!--") == 0) {
        // An unclosed comment, CDATA section or declaration swallows the rest of the input.
        pos_ = Past(lt + 4, "-->");
        start = pos_;
        continue;
      }
      if (s_.compare(lt, 9, "<![CDATA[") == 0) {
        pos_ = Past(lt + 9, "]]>");
        start = pos_;
        continue;
      }
      if (lt + 1 < s_.size() && (s_[lt + 1] == '?' || s_[lt + 1] == '!')) {
        pos_ = Past(lt + 2, ">");
        start = pos_;
        continue;
      }
      if (ReadTag(lt, tag)) return true;
      // start is not moved here, so the '<' and what follows it become part of the next text.
      pos_ = lt + 1;  // a lone '<' is text
    }
  }

 private:
  std::size_t Past(std::size_t from, std::string_view end) const {
    std::size_t at = s_.find(end, from);
    return at == std::string_view::npos ? s_.size() : at + end.size();
  }

  // Every byte other than whitespace and markup delimiters counts, so names keep their ':' prefix.
  static bool NameChar(char c) { return !IsSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\''; }

  bool ReadTag(std::size_t lt, Tag& tag) {
    std::size_t i = lt + 1;
    tag = Tag{};
    if (i < s_.size() && s_[i] == '/') {
      tag.end = true;
      ++i;
    }
    std::size_t nameStart = i;
    while (i < s_.size() && NameChar(s_[i])) ++i;
    // "<>", "</>" and "< x" have no name and are not tags.
    if (i == nameStart) return false;
    tag.name = s_.substr(nameStart, i - nameStart);
    for (;;) {
      while (i < s_.size() && IsSpace(s_[i])) ++i;
      // A tag that is cut off by the end of input is still returned.
      if (i >= s_.size()) {
        pos_ = i;
        return true;
      }
      if (s_[i] == '>') {
        pos_ = i + 1;
        return true;
      }
      // A '/' anywhere among the attributes marks the tag self-closing, not only one just before
      // '>'.
      if (s_[i] == '/') {
        tag.selfClosing = true;
        ++i;
        continue;
      }
      std::size_t an = i;
      while (i < s_.size() && NameChar(s_[i])) ++i;
      if (i == an) {  // stray character
        ++i;
        continue;
      }
      std::string_view name = s_.substr(an, i - an), value;
      while (i < s_.size() && IsSpace(s_[i])) ++i;
      if (i < s_.size() && s_[i] == '=') {
        ++i;
        while (i < s_.size() && IsSpace(s_[i])) ++i;
        // A quoted value runs to the matching quote and may contain '>'. An unclosed quote takes
        // the rest of the input.
        if (i < s_.size() && (s_[i] == '"' || s_[i] == '\'')) {
          char q = s_[i];
          std::size_t close = s_.find(q, i + 1);
          if (close == std::string_view::npos) close = s_.size();
          value = s_.substr(i + 1, close - i - 1);
          i = std::min(close + 1, s_.size());
        } else {
          // An unquoted value runs to whitespace or '>'. An attribute with no '=' keeps an empty
          // value.
          std::size_t vs = i;
          while (i < s_.size() && !IsSpace(s_[i]) && s_[i] != '>') ++i;
          value = s_.substr(vs, i - vs);
        }
      }
      if (tag.attrs.size() < kMaxAttributes) tag.attrs.emplace_back(name, value);
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

// A length of a VML style ("12pt", "3.5in", "9"), in points; unitless lengths are pixels at
// the top level and units of the group's coordinate space inside a group.
std::optional<double> Length(std::string_view v, bool& unitless) {
  // A unit counts only when a number part is left in front of it. Without a unit the number comes
  // back unscaled: "3.5in" gives 252 and "9" gives 9 with unitless set.
  static constexpr std::pair<std::string_view, double> kUnits[] = {
      {"pt", 1}, {"px", 0.75}, {"in", 72}, {"cm", 72 / 2.54}, {"mm", 72 / 25.4}, {"pc", 12}};
  double scale = 0;
  unitless = true;
  for (const auto& [unit, points] : kUnits)
    if (v.size() > unit.size() && v.substr(v.size() - unit.size()) == unit) {
      v.remove_suffix(unit.size());
      scale = points;
      unitless = false;
    }
  auto n = ParseDouble(v);
  // The bound keeps positions finite after the later scaling by group factors.
  if (!n || !(*n > -1e7 && *n < 1e7)) return std::nullopt;
  return unitless ? *n : *n * scale;
}

// The box a style gives: left, top, width, height ("margin-left" or "left", ...).
struct StyleBox {
  std::optional<double> box[4];
  bool unitless[4] = {};
};

// Items are split at ';' and then at the first ':'. A later item overwrites an earlier one in the
// same slot, so "left" and "margin-left" override each other by order. A value that is no length
// leaves the slot as it was.
StyleBox ParseStyle(std::string_view style) {
  StyleBox out;
  while (!style.empty()) {
    std::size_t semi = style.find(';');
    std::string_view item = style.substr(0, semi);
    style = semi == std::string_view::npos ? std::string_view{} : style.substr(semi + 1);
    std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) continue;
    std::string key = Ascii(item.substr(0, colon));
    std::string value = Ascii(item.substr(colon + 1));
    int slot = key == "margin-left" || key == "left" ? 0 : key == "margin-top" || key == "top" ? 1
               : key == "width" ? 2 : key == "height" ? 3 : -1;
    if (slot < 0) continue;
    bool unitless = false;
    if (auto v = Length(value, unitless)) {
      out.box[slot] = *v;
      out.unitless[slot] = unitless;
    }
  }
  return out;
}

// Maps a group's coordinate units into points.
struct GroupSpace {
  // A point is left + (x - originX) * sx horizontally, and the same with top, originY and sy
  // vertically.
  double originX = 0, originY = 0, left = 0, top = 0, sx = 0.75, sy = 0.75;
};

constexpr std::size_t kMaxGroupDepth = 32;

class VmlReader {
 public:
  VmlReader(std::string_view text, std::size_t maxShapes) : scanner_(text), maxShapes_(maxShapes) {}

  std::vector<VmlShape> Read() {
    Tag tag;
    std::string_view text;
    while (scanner_.Next(tag, text)) {
      // The text before each tag goes to the open shape, including the text just before its own
      // end tag.
      if (shape_) Text(text);
      std::string_view local = tag.Local();
      bool vml = tag.name.substr(0, 2) == "v:";
      if (vml && local == "shape") {
        if (tag.end) {
          if (shape_) EndShape();  // a stray end tag closes nothing
        } else {
          StartShape(tag);
        }
        continue;
      }
      if (vml && local == "group") {
        if (tag.end) {
          // End tags first pay off groups beyond the depth limit. An end tag with no open group
          // changes nothing.
          if (deeperGroups_ > 0) --deeperGroups_;
          else if (!groups_.empty()) groups_.pop_back();
        } else if (!tag.selfClosing) {
          StartGroup(tag);
        }
        continue;
      }
      if (!shape_) continue;
      if (vml && local == "textbox") {
        // Any textbox tag sets the state: a start tag opens the textbox, and an end or
        // self-closing tag closes it and flushes the line.
        inTextbox_ = !tag.end && !tag.selfClosing;
        if (!inTextbox_) BreakLine();
      } else if (inTextbox_ && (local == "div" || local == "p") ) {
        BreakLine();
      } else if (inTextbox_ && local == "br") {
        BreakLine(true);
      } else if (inTextbox_ && local == "font" && !tag.end) {
        Font(tag);
      } else if (tag.name.substr(0, 2) == "x:") {
        ClientData(tag, local);
      }
    }
    // A shape still open at the end of input is kept.
    if (shape_) EndShape();
    return std::move(shapes_);
  }

 private:
  void StartShape(const Tag& tag) {
    // Shapes do not nest: a new shape start closes the previous unclosed one.
    if (shape_) EndShape();
    // The check runs before a shape is added, so maxShapes 0 throws on the first shape.
    if (shapes_.size() >= maxShapes_) throw FormatError("more than " + std::to_string(maxShapes_) + " shapes");
    shape_.emplace();
    auto id = tag.Attr("id").value_or("");
    shape_->name = Decode(id);
    // o:spid is preferred for the number; id is the fallback.
    shape_->shapeId = ShapeNumber(tag.Attr("o:spid").value_or(id));
    std::string style = Ascii(tag.Attr("style").value_or(""));
    // All whitespace is removed so that "visibility: hidden" also matches; Place receives the
    // stripped style.
    style.erase(std::remove_if(style.begin(), style.end(), [](char c) { return IsSpace(c); }), style.end());
    shape_->hidden = style.find("visibility:hidden") != std::string::npos;
    shape_->styleBox = Place(style);
    line_.clear();
    lineOpen_ = false;
    units_ = 0;
    inTextbox_ = false;
    field_ = nullptr;
    // A self-closing shape is finished at once, with no text or ClientData.
    if (tag.selfClosing) EndShape();
  }

  // The box of a style in points from A1, through the enclosing groups' coordinate spaces.
  std::optional<std::array<double, 4>> Place(std::string_view style) const {
    StyleBox b = ParseStyle(style);
    // The box is given only when all four of left, top, width and height parse.
    if (!b.box[0] || !b.box[1] || !b.box[2] || !b.box[3]) return std::nullopt;
    std::array<double, 4> out{*b.box[0], *b.box[1], *b.box[2], *b.box[3]};
    if (groups_.empty()) {
      for (int i = 0; i < 4; ++i)
        if (b.unitless[i]) out[static_cast<std::size_t>(i)] *= 0.75;  // pixels
      return out;
    }
    const GroupSpace& g = groups_.back();
    // sx <= 0 marks a group whose own place is unknown. deeperGroups_ means the shape sits inside
    // a group beyond the depth limit.
    if (g.sx <= 0 || deeperGroups_ > 0) return std::nullopt;
    // Inside a group every length is scaled, including those already converted from units. With a
    // group box of 100,50,200,100 pt, coordsize 1000,1000 and origin 0,0, sx is 0.2, so a child
    // left of 500 lands at 200 pt and a width of 250 becomes 50 pt.
    return std::array<double, 4>{g.left + (out[0] - g.originX) * g.sx, g.top + (out[1] - g.originY) * g.sy, out[2] * g.sx,
                                 out[3] * g.sy};
  }

  void StartGroup(const Tag& tag) {
    if (groups_.size() >= kMaxGroupDepth) {
      ++deeperGroups_;  // too deep: its members get no place from the style
      return;
    }
    GroupSpace g;
    g.sx = 0;  // unusable until its place is known
    {
      // Place runs before this group is pushed, so the group's own box goes through the enclosing
      // group and nested groups compose.
      if (auto box = Place(tag.Attr("style").value_or(""))) {
        // A missing or unparsable half falls back on its own: "10" gives 10 and the second
        // fallback.
        auto pair = [](std::string_view v, double fallback0, double fallback1) {
          std::size_t comma = v.find(',');
          auto a = ParseDouble(Ascii(v.substr(0, comma)));
          auto b = comma == std::string_view::npos ? std::nullopt : ParseDouble(Ascii(v.substr(comma + 1)));
          return std::pair<double, double>{a.value_or(fallback0), b.value_or(fallback1)};
        };
        auto [ox, oy] = pair(tag.Attr("coordorigin").value_or("0,0"), 0, 0);
        auto [cx, cy] = pair(tag.Attr("coordsize").value_or("1000,1000"), 1000, 1000);
        // A non-positive coordsize or a huge origin leaves sx at 0, so the group's members get no
        // box.
        if (cx > 0 && cy > 0 && std::abs(ox) < 1e9 && std::abs(oy) < 1e9) {
          g.originX = ox;
          g.originY = oy;
          g.left = (*box)[0];
          g.top = (*box)[1];
          g.sx = (*box)[2] / cx;
          g.sy = (*box)[3] / cy;
        }
      }
    }
    // The group is pushed even when unusable so that its end tag pops the matching entry.
    groups_.push_back(g);
  }

  void EndShape() {
    BreakLine();
    while (!shape_->lines.empty() && shape_->lines.back().empty()) shape_->lines.pop_back();
    shapes_.push_back(std::move(*shape_));
    shape_.reset();
    inTextbox_ = false;
    field_ = nullptr;
  }

  void Text(std::string_view raw) {
    if (field_) {
      // ClientData text is kept raw, with no entity decoding, and is capped at 4096 bytes.
      field_->append(raw.substr(0, 4096 - std::min<std::size_t>(field_->size(), 4096)));
      return;
    }
    if (!inTextbox_ || raw.empty()) return;
    // Layout whitespace between tags (line breaks of the file) is no text.
    bool blank = std::all_of(raw.begin(), raw.end(), IsSpace);
    // Whitespace-only text that holds a newline is dropped; runs of plain spaces are kept.
    if (blank && raw.find('\n') != std::string_view::npos) return;
    std::u16string t = Decode(raw);
    for (char16_t& c : t)
      if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
    // When the cap has been reached already, the text is cut to nothing.
    if (units_ + t.size() > kMaxTextUnits) t.resize(kMaxTextUnits - std::min(units_, kMaxTextUnits));
    units_ += t.size();
    line_ += t;
    lineOpen_ = true;
  }

  void BreakLine(bool always = false) {
    if (!shape_) return;
    if (lineOpen_ || always) shape_->lines.push_back(std::move(line_));
    line_.clear();
    lineOpen_ = false;
  }

  void Font(const Tag& tag) {
    // Only the first font element in a shape is used.
    if (!shape_->fontName.empty()) return;
    shape_->fontName = Decode(tag.Attr("face").value_or(""));
    if (auto size = ParseDouble(Ascii(tag.Attr("size").value_or(""))); size && *size > 0 && *size < 80000)
      shape_->fontSize = *size / 20;  // twentieths of a point
    std::string color = Ascii(tag.Attr("color").value_or(""));
    // Only "#RRGGBB" is read, stored as 0xRRGGBB: "#FF8000" gives 0xFF8000.
    if (color.size() == 7 && color[0] == '#') {
      std::uint32_t v = 0;
      bool ok = true;
      for (std::size_t i = 1; i < 7; ++i) {
        char d = color[i];
        int digit = d >= '0' && d <= '9' ? d - '0' : d >= 'a' && d <= 'f' ? d - 'a' + 10 : d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
        ok = ok && digit >= 0;
        v = (v << 4) | static_cast<std::uint32_t>(std::max(digit, 0));
      }
      if (ok) shape_->fontColor = v;
    }
  }

  void ClientData(const Tag& tag, std::string_view local) {
    if (local == "ClientData") {
      // ObjectType comes from the start tag; the end tag only stops any collection.
      if (!tag.end) shape_->objectType = Ascii(tag.Attr("ObjectType").value_or(""));
      field_ = nullptr;
      return;
    }
    if (tag.end) {
      Finish(local);
      return;
    }
    if (tag.selfClosing) {
      // <x:Checked/> alone means ticked.
      if (local == "Checked") shape_->checked = "1";
      return;
    }
    // Any other child starts a fresh collection. A nested child replaces the one being collected,
    // and its end tag is the only one that finishes it.
    field_ = &buffer_;
    buffer_.clear();
    fieldName_.assign(local);
  }

  void Finish(std::string_view local) {
    // An end tag that does not match the collected child discards the text.
    if (!field_ || local != fieldName_) {
      field_ = nullptr;
      return;
    }
    std::string value = Ascii(buffer_);
    field_ = nullptr;
    if (local == "Anchor") {
      std::array<std::int64_t, 8> a{};
      std::size_t n = 0, start = 0;
      bool ok = true;
      // The end of the text acts as a final comma. Exactly eight trimmed integers are needed; an
      // empty item, a non-integer or a ninth value leaves the anchor unset.
      for (std::size_t i = 0; i <= value.size() && ok; ++i) {
        if (i < value.size() && value[i] != ',') continue;
        auto v = ParseInt(Ascii(std::string_view(value).substr(start, i - start)));
        ok = v && n < 8;
        if (ok) a[n++] = *v;
        start = i + 1;
      }
      if (ok && n == 8) shape_->anchor = a;
    } else if (local == "Checked") {
      // An empty Checked element means ticked, like the self-closing form.
      shape_->checked = value.empty() ? "1" : value;
    } else if (local == "Val") {
      shape_->val = value;
    } else if (local == "Min") {
      shape_->min = value;
    } else if (local == "Max") {
      shape_->max = value;
    } else if (local == "Sel") {
      shape_->sel = value;
    } else if (local == "FmlaRange") {
      shape_->fmlaRange = value;
    }
  }

  Scanner scanner_;
  std::size_t maxShapes_;
  std::vector<VmlShape> shapes_;
  std::optional<VmlShape> shape_;
  std::vector<GroupSpace> groups_;
  std::size_t deeperGroups_ = 0;  // open groups beyond kMaxGroupDepth
  bool inTextbox_ = false;
  std::u16string line_;
  bool lineOpen_ = false;
  std::size_t units_ = 0;
  std::string buffer_, fieldName_;
  std::string* field_ = nullptr;  // the ClientData child whose text is being collected
};

}  // namespace

std::vector<VmlShape> ParseVmlPart(std::string_view text, std::size_t maxShapes) {
  // Each call uses a fresh reader, so no state carries over between parts.
  return VmlReader(text, maxShapes).Read();
}

}  // namespace vellicor::xlsx
