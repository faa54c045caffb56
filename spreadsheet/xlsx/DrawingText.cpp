/*
 * Turns a DrawingML text body into model::ShapeText in one pass in document order. <bodyPr> sets
 * the frame's vertical alignment and orientation, <lstStyle> fills per-level defaults in levels_,
 * and each <p> becomes a paragraph whose runs layer level, paragraph and run properties. Bullets a
 * paragraph leaves unstated come from its level, and lists_ carries numbering from one paragraph
 * to the next. The frame's horizontal alignment is the first paragraph's, and a list style only
 * reaches paragraphs read after it.
 */
#include "spreadsheet/xlsx/DrawingText.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "spreadsheet/xlsx/Values.h"
#include "spreadsheet/xlsx/XmlReader.h"

namespace vellicor::xlsx {

namespace {

constexpr std::size_t kLevels = 9;  // lvl 0..8

constexpr std::int32_t kUnderlineNone = -4142, kUnderlineSingle = 2, kUnderlineDouble = -4119;
constexpr std::int32_t kAlignLeft = -4131, kAlignCenter = -4108, kAlignRight = -4152, kAlignJustify = -4130,
                       kAlignDistributed = -4117, kAlignTop = -4160, kAlignBottom = -4107;

// Run properties as far as a level, a paragraph or a run states them.
struct RunProps {
  std::optional<double> size;
  std::optional<bool> bold, italic;
  std::optional<std::int32_t> underline;
  std::optional<std::uint32_t> color;
  std::optional<std::u16string> font;

  // Layers `top` over this one: each property `top` states replaces this one's, and the rest stay;
  // the chain runs level defRPr, then pPr defRPr, then rPr.
  void Over(const RunProps& top) {
    if (top.size) size = top.size;
    if (top.bold) bold = top.bold;
    if (top.italic) italic = top.italic;
    if (top.underline) underline = top.underline;
    if (top.color) color = top.color;
    if (top.font) font = top.font;
  }
};

struct BulletProps {
  // Inherit means the paragraph stated no bullet kind, so its level's bullet is used.
  enum class Kind { Inherit, None, Char, Number } kind = Kind::Inherit;
  char16_t character = 0;
  std::u16string font;  // empty: the text's
  std::int32_t style = 0;
  std::int64_t startAt = 1;
};

struct ParaProps {
  std::optional<std::int32_t> align;
  RunProps run;  // defRPr
  BulletProps bullet;
};

// The numbering schemes of <a:buAutoNum type> as MsoNumberedBulletStyle codes.
std::int32_t NumberStyle(std::string_view scheme) {
  static constexpr std::pair<std::string_view, std::int32_t> kSchemes[] = {
      {"alphaLcPeriod", 0},     {"alphaUcPeriod", 1},     {"arabicParenR", 2},      {"arabicPeriod", 3},
      {"romanLcParenBoth", 4},  {"romanLcParenR", 5},     {"romanLcPeriod", 6},     {"romanUcPeriod", 7},
      {"alphaLcParenBoth", 8},  {"alphaLcParenR", 9},     {"alphaUcParenBoth", 10}, {"alphaUcParenR", 11},
      {"arabicParenBoth", 12},  {"arabicPlain", 13},      {"romanUcParenBoth", 14}, {"romanUcParenR", 15}};
  for (const auto& [name, code] : kSchemes)
    if (name == scheme) return code;
  return -2;  // a scheme the host's enumeration has no member for
}

class TextReader {
 public:
  // The callback is held by reference; it stays valid for the one Read that ReadTextBody makes on
  // this temporary reader.
  TextReader(XmlReader& r, const ThemeColors& theme, const TextDefaults& defaults, const std::function<void()>& count)
      : r_(r), theme_(theme), defaults_(defaults), count_(count) {}

  model::ShapeText Read() {
    model::ShapeText text;
    bool first = true;
    ForEachChild(r_, [&] {
      if (r_.Namespace() != Ns::Drawing) return;
      std::string_view n = r_.Name();
      if (n == "bodyPr") ReadBody(text);
      else if (n == "lstStyle") ReadListStyle();
      else if (n == "p") {
        std::optional<std::int32_t> align;
        ReadParagraph(text, align);
        // Only the first paragraph decides the frame's alignment, and left is used when neither it
        // nor its level states algn.
        if (first) text.horizontalAlignment = align.value_or(kAlignLeft);
        first = false;
      }
    });
    return text;
  }

 private:
  void ReadBody(model::ShapeText& text) {
    std::string_view anchor = r_.Attr("anchor").value_or("t");
    // A missing anchor reads as top, and so does any value other than ctr or b.
    text.verticalAlignment = anchor == "ctr" ? kAlignCenter : anchor == "b" ? kAlignBottom : kAlignTop;
    std::string_view vert = r_.Attr("vert").value_or("horz");
    // A missing or unlisted vert value gives 1, the same as horz.
    text.orientation = vert == "vert270" ? 2 : (vert == "vert" || vert == "eaVert" || vert == "mongolianVert") ? 3
                       : (vert == "wordArtVert" || vert == "wordArtVertRtl") ? 5 : 1;
  }

  void ReadListStyle() {
    ForEachChild(r_, [&] {
      std::string_view n = r_.Name();
      // lvl1pPr .. lvl9pPr
      if (r_.Namespace() != Ns::Drawing || n.size() != 7 || n.substr(0, 3) != "lvl" || n.substr(4) != "pPr") return;
      // The digit counts levels from 1: lvl3pPr gives index 2, and lvl0pPr gives -1 and is
      // dropped.
      int lvl = n[3] - '1';
      if (lvl < 0 || lvl >= static_cast<int>(kLevels)) return;
      ParaProps& p = levels_[static_cast<std::size_t>(lvl)];
      if (auto a = r_.Attr("algn")) p.align = Align(*a);
      ForEachChild(r_, [&] {
        // Several defRPr of one level are merged, a later one's stated values winning.
        if (r_.Is(Ns::Drawing, "defRPr")) p.run.Over(ReadRunProps());
        else ReadBullet(p.bullet);
      });
    });
  }

  static std::int32_t Align(std::string_view a) {
    if (a == "ctr") return kAlignCenter;
    if (a == "r") return kAlignRight;
    if (a == "just" || a == "justLow" || a == "thaiDist") return kAlignJustify;
    if (a == "dist") return kAlignDistributed;
    // l and any unknown value both give left alignment.
    return kAlignLeft;
  }

  // The reader stands on <a:rPr>, <a:defRPr> or <a:endParaRPr>.
  RunProps ReadRunProps() {
    RunProps p;
    // sz is in hundredths of a point, 1100 giving 11; values outside 100..400000 leave the size
    // unstated.
    if (auto sz = r_.Attr("sz"))
      if (auto v = ParseDouble(*sz); v && *v >= 100 && *v <= 400000) p.size = *v / 100;
    if (auto b = r_.Attr("b")) p.bold = ParseBool(*b);
    if (auto i = r_.Attr("i")) p.italic = ParseBool(*i);
    // Every underline kind other than none, dbl and dblWavy counts as single.
    if (auto u = r_.Attr("u"))
      p.underline = *u == "none" ? kUnderlineNone : (*u == "dbl" || *u == "dblWavy") ? kUnderlineDouble : kUnderlineSingle;
    ForEachChild(r_, [&] {
      if (r_.Namespace() != Ns::Drawing) return;
      std::string_view n = r_.Name();
      if (n == "solidFill") {
        if (auto c = ReadColorChoice(r_, theme_)) p.color = c->rgb;
      } else if (n == "latin") {
        std::string_view face = r_.Attr("typeface").value_or("");
        // "+mn-lt" and "+mj-lt" name the theme's fonts, which are not read: the default face stands in.
        if (!face.empty()) p.font = face[0] == '+' ? defaults_.fontName : ToUtf16(face);
      }
    });
    return p;
  }

  model::ShapeRun MakeRun(const RunProps& base, const RunProps& own) {
    RunProps p = base;
    p.Over(own);
    model::ShapeRun run;
    // Whatever no layer states falls back to the defaults, with bold, italic and underline off.
    run.fontName = p.font.value_or(defaults_.fontName);
    run.size = p.size.value_or(defaults_.size);
    run.bold = p.bold.value_or(false);
    run.italic = p.italic.value_or(false);
    run.underline = p.underline.value_or(kUnderlineNone);
    run.color = RgbToBgr(p.color.value_or(defaults_.color));
    return run;
  }

  // One bullet element of a paragraph's or a level's properties (others are left alone).
  void ReadBullet(BulletProps& b) {
    if (r_.Namespace() != Ns::Drawing) return;
    std::string_view m = r_.Name();
    if (m == "buNone") {
      b.kind = BulletProps::Kind::None;
    } else if (m == "buChar") {
      b.kind = BulletProps::Kind::Char;
      std::u16string c = ToUtf16(r_.Attr("char").value_or(""));
      // An empty char attribute gives U+2022.
      b.character = c.empty() ? u'\x2022' : c[0];
    } else if (m == "buFont") {
      std::string_view face = r_.Attr("typeface").value_or("");
      // An empty or theme (+) typeface clears the font, so the bullet uses the text's font.
      b.font = face.empty() || face[0] == '+' ? std::u16string() : ToUtf16(face);
    } else if (m == "buAutoNum") {
      b.kind = BulletProps::Kind::Number;
      b.style = NumberStyle(r_.Attr("type").value_or(""));
      // Each buAutoNum starts again from 1, keeping a stated startAt only inside 1..32767.
      b.startAt = 1;
      if (auto s = r_.Attr("startAt"))
        if (auto v = ParseInt(*s); v && *v >= 1 && *v <= 32767) b.startAt = *v;
    }
  }

  void ReadParagraph(model::ShapeText& text, std::optional<std::int32_t>& align) {
    // Called before the paragraph is built, so a throwing budget stops the read there.
    count_();
    model::ShapeParagraph para;
    std::size_t lvl = 0;
    RunProps base;
    BulletProps bullet;
    bool fontStated = false;
    bool propsRead = false;
    // Takes the level's run defaults and, when the paragraph set none, its alignment. It runs
    // once: at pPr after lvl is read, or at the first run or break, so pPr's own defRPr and algn
    // land on top of the level's.
    auto applyLevel = [&] {
      if (propsRead) return;
      propsRead = true;
      const ParaProps& lp = levels_[lvl];
      base = lp.run;
      if (!align) align = lp.align;
    };
    ForEachChild(r_, [&] {
      if (r_.Namespace() != Ns::Drawing) return;
      std::string_view n = r_.Name();
      if (n == "pPr") {
        // An unparsable lvl, or one outside 0..8, keeps level 0.
        if (auto l = r_.Attr("lvl"))
          if (auto v = ParseInt(*l); v && *v >= 0 && *v < static_cast<std::int64_t>(kLevels)) lvl = static_cast<std::size_t>(*v);
        if (auto a = r_.Attr("algn")) align = Align(*a);
        applyLevel();
        ForEachChild(r_, [&] {
          if (r_.Is(Ns::Drawing, "defRPr")) base.Over(ReadRunProps());
          else {
            // A stated buFont is tracked separately, since an empty font also means the text's
            // font and cannot mark it.
            if (r_.Is(Ns::Drawing, "buFont")) fontStated = true;
            ReadBullet(bullet);
          }
        });
      } else if (n == "r" || n == "fld") {
        // A field is read like a run, its <a:t> giving its text.
        applyLevel();
        RunProps own;
        std::u16string t;
        ForEachChild(r_, [&] {
          if (r_.Is(Ns::Drawing, "rPr")) own = ReadRunProps();
          else if (r_.Is(Ns::Drawing, "t")) t = ToUtf16(r_.ReadText());
        });
        count_();
        model::ShapeRun run = MakeRun(base, own);
        run.text = std::move(t);
        para.runs.push_back(std::move(run));
      } else if (n == "br") {
        applyLevel();
        RunProps own;
        ForEachChild(r_, [&] {
          if (r_.Is(Ns::Drawing, "rPr")) own = ReadRunProps();
        });
        // A break with no run before it makes an empty run from the break's properties to carry
        // the newline.
        if (para.runs.empty()) {
          count_();
          para.runs.push_back(MakeRun(base, own));
        }
        para.runs.back().text += u'\n';
      }
    });
    // A paragraph with no pPr, run or break still takes its level's defaults here.
    applyLevel();
    para.indentLevel = static_cast<std::int32_t>(lvl) + 1;
    // What the paragraph does not state comes from its level in the list style.
    const BulletProps& level = levels_[lvl].bullet;
    if (bullet.kind == BulletProps::Kind::Inherit) {
      // Example: a pPr that states only buFont, under a level with buChar, keeps the level's
      // character but uses its own font.
      std::u16string font = fontStated ? bullet.font : level.font;
      bullet = level;
      bullet.font = std::move(font);
    } else if (!fontStated) {
      bullet.font = level.font;
    }
    // A kind of None, or an Inherit the level also leaves unstated, sets no bullet.
    if (bullet.kind == BulletProps::Kind::Char) {
      para.bulletType = 1;
      para.bulletCharacter = bullet.character;
      para.bulletFont = bullet.font;
    } else if (bullet.kind == BulletProps::Kind::Number) {
      para.bulletType = 2;
      para.numberStyle = bullet.style;
    }
    Number(para, lvl, bullet.kind == BulletProps::Kind::Number, bullet.startAt);
    text.paragraphs.push_back(std::move(para));
  }

  // A numbered paragraph continues the list of its level when the one before at that level
  // had the same scheme; deeper paragraphs do not interrupt a list, a plain one at the same or
  // a shallower level ends it.
  void Number(model::ShapeParagraph& para, std::size_t lvl, bool numbered, std::int64_t startAt) {
    if (numbered) {
      List& list = lists_[lvl];
      // The list continues only with the same scheme and start. Example: three arabicPeriod
      // paragraphs at level 0 number 1, 2, 3, and a level-1 paragraph between them does not break
      // the count.
      if (list.active && list.style == para.numberStyle && list.startAt == startAt) {
        ++list.next;
      } else {
        list = List{true, para.numberStyle, startAt, startAt};
      }
      // Clamped so that a list starting high cannot overflow the int32 field.
      para.number = static_cast<std::int32_t>(std::min<std::int64_t>(list.next, INT32_MAX));
      // A numbered paragraph ends deeper lists so they restart under it; a plain one ends its own
      // level's list and all deeper ones.
      for (std::size_t k = lvl + 1; k < kLevels; ++k) lists_[k].active = false;
    } else {
      for (std::size_t k = lvl; k < kLevels; ++k) lists_[k].active = false;
    }
  }

  // Per-level numbering state: whether a list is running, its scheme, its startAt and the number
  // the last paragraph got.
  struct List {
    bool active = false;
    std::int32_t style = 0;
    std::int64_t startAt = 1, next = 1;
  };

  XmlReader& r_;
  const ThemeColors& theme_;
  const TextDefaults& defaults_;
  const std::function<void()>& count_;
  std::array<ParaProps, kLevels> levels_{};
  std::array<List, kLevels> lists_{};
};

}  // namespace

model::ShapeText ReadTextBody(XmlReader& r, const ThemeColors& theme, const TextDefaults& defaults,
                              const std::function<void()>& count) {
  return TextReader(r, theme, defaults, count).Read();
}

}  // namespace vellicor::xlsx
