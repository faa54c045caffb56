/*
 * Turns MText into paragraphs in one pass over the UTF-16 text. Parser::Run reads characters and
 * backslash codes and keeps a stack of styles that braces push and pop. Characters are appended to
 * runs of the paragraph being built, and Flush closes that paragraph and stores it. Font codes
 * change the style on top of the stack; paragraph codes set indents that every later paragraph
 * takes until they change. The parser holds only a view of the text, so the string must outlive
 * it; ParseMText builds a fresh parser for each call.
 */
#include "tools/companion/MText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vellicor::companion {

namespace {

// The style on top of the stack; new runs copy it, and a '{' copies it again so that what the
// group changes is undone by its '}'.
struct Style {
  std::u16string font;
  bool bold = false, italic = false, underline = false;
};

// A number at the start of `s` (ASCII digits, sign, point); 0 for anything unreadable, and
// indents beyond any sensible size are held to it.
double Number(std::u16string_view s) {
  // Only the first 24 units are looked at, and reading stops at the first unit that is not a
  // digit, sign or point: "-3,l3" gives -3, and "1e5" gives 1 because 'e' ends it.
  std::string ascii;
  for (char16_t c : s.substr(0, 24)) {
    if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.') ascii += static_cast<char>(c);
    else break;
  }
  if (ascii.empty()) return 0;
  double v = std::strtod(ascii.c_str(), nullptr);
  if (!std::isfinite(v)) return 0;
  // Stops a huge value from pushing text far outside its box, for example 5000 becomes 1000.
  return std::clamp(v, -1000.0, 1000.0);
}

class Parser {
 public:
  // The stack always holds at least this base style: '}' never pops the last entry, so back() is
  // always valid.
  explicit Parser(std::u16string_view text) : text_(text) { styles_.emplace_back(); }

  std::vector<MTextParagraph> Run() {
    std::size_t i = 0, n = text_.size();
    while (i < n) {
      char16_t c = text_[i];
      if (c == u'\\' && i + 1 < n) {
        char16_t d = text_[i + 1];
        switch (d) {
          case u'P': Flush(); i += 2; continue;
          case u'\\': case u'{': case u'}': Append(d); i += 2; continue;
          case u'L': styles_.back().underline = true; i += 2; continue;
          case u'l': styles_.back().underline = false; i += 2; continue;
          case u'O': case u'o': case u'K': case u'k': case u'N': case u'~': i += 2; continue;
          default: break;
        }
        // A code with arguments, up to its ';'. A code without one takes only its letter.
        std::size_t end = text_.find(u';', i + 2);
        std::u16string_view args = end == std::u16string_view::npos ? std::u16string_view{} : text_.substr(i + 2, end - i - 2);
        if (d == u'p') Paragraph(args);
        else if (d == u'f' || d == u'F') Font(args);
        i = end == std::u16string_view::npos ? i + 2 : end + 1;
        continue;
      }
      if (c == u'{') {
        // Nesting is held to 64 styles. Braces beyond that only count in deepGroups_, so the
        // matching '}' closes them without popping a real style.
        if (styles_.size() < 64) styles_.push_back(styles_.back());
        else ++deepGroups_;
        ++i;
        continue;
      }
      if (c == u'}') {
        if (deepGroups_ > 0) --deepGroups_;
        else if (styles_.size() > 1) styles_.pop_back();
        ++i;
        continue;
      }
      if (c == u'\t' && !tabSeen_) {
        // What came before the first tab is the bullet or number.
        tabSeen_ = true;
        // The tab itself is dropped, and any later tab in the same paragraph becomes a space
        // further down.
        current_.label = std::move(current_.body);
        current_.body.clear();
        ++i;
        continue;
      }
      if (c == u'\n') {
        Flush();
        ++i;
        continue;
      }
      if (c == u'\r') {
        ++i;
        continue;
      }
      Append(c == u'\t' ? u' ' : c);
      ++i;
    }
    // A trailing \P leaves an empty last paragraph, because out_ is no longer empty. Empty input
    // gives no paragraphs at all.
    if (!current_.body.empty() || !current_.label.empty() || !out_.empty() || pendingBreak_) Flush();
    return std::move(out_);
  }

 private:
  void Append(char16_t c) {
    const Style& s = styles_.back();
    auto& runs = current_.body;
    // A new run starts only when the style differs from the last run's; otherwise the character
    // extends that run, so "ab" in one style is one run.
    if (runs.empty() || runs.back().font != s.font || runs.back().bold != s.bold || runs.back().italic != s.italic ||
        runs.back().underline != s.underline) {
      runs.push_back(MTextRun{{}, s.font, s.bold, s.italic, s.underline});
    }
    runs.back().text += c;
  }
  void Flush() {
    // The indents are not reset after a flush: each later paragraph keeps the last \p values until
    // another \p changes them.
    current_.leftIndent = left_;
    current_.firstIndent = first_;
    out_.push_back(std::move(current_));
    current_ = MTextParagraph{};
    tabSeen_ = false;
    pendingBreak_ = true;
  }
  // "xi-3,l3,t3": first-line and left indents; tab stops and alignment are not drawn.
  void Paragraph(std::u16string_view args) {
    // For "xi-3,l3,t3" the items are "i-3" (first_ = -3) and "l3" (left_ = 3); "t3" and any other
    // item is ignored.
    if (!args.empty() && args[0] == u'x') args.remove_prefix(1);
    while (!args.empty()) {
      std::size_t comma = args.find(u',');
      std::u16string_view item = args.substr(0, comma);
      if (!item.empty() && item[0] == u'i') first_ = Number(item.substr(1));
      else if (!item.empty() && item[0] == u'l') left_ = Number(item.substr(1));
      if (comma == std::u16string_view::npos) break;
      args.remove_prefix(comma + 1);
    }
  }
  // "Name|b1|i0|c1|p0": the face and its bold and italic switches.
  void Font(std::u16string_view args) {
    Style& s = styles_.back();
    std::size_t bar = args.find(u'|');
    // The face name is what comes before the first '|', capped at 128 units. Without any '|' the
    // whole argument is the name, because min(npos, 128) is 128.
    s.font = std::u16string(args.substr(0, std::min<std::size_t>(bar, 128)));
    while (bar != std::u16string_view::npos) {
      args.remove_prefix(bar + 1);
      bar = args.find(u'|');
      std::u16string_view item = args.substr(0, bar);
      // Switches that are absent keep the values copied from the enclosing group, and any digit
      // other than '0' turns a switch on.
      if (item.size() >= 2 && item[0] == u'b') s.bold = item[1] != u'0';
      else if (item.size() >= 2 && item[0] == u'i') s.italic = item[1] != u'0';
    }
  }

  std::u16string_view text_;
  std::vector<Style> styles_;
  std::size_t deepGroups_ = 0;
  MTextParagraph current_;
  std::vector<MTextParagraph> out_;
  double left_ = 0, first_ = 0;
  bool tabSeen_ = false, pendingBreak_ = false;
};

}  // namespace

bool LooksLikeMText(std::u16string_view text) {
  // Plain text that only holds line feeds matches none of these prefixes.
  return text.starts_with(u"{\\f") || text.starts_with(u"\\P") || text.starts_with(u"\\p");
}

std::vector<MTextParagraph> ParseMText(std::u16string_view text) { return Parser(text).Run(); }

}  // namespace vellicor::companion
