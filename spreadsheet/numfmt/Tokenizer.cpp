/*
 * Turns a format code into a flat token list in one left-to-right pass, each step consuming one
 * construct and continuing from its end. Quoted text, escapes, underscores, fills and bracket tags
 * are recognised by their first character, and single symbols map straight to tokens. Then
 * exponent, General, AM/PM and date-letter runs are tried in that order, and anything left becomes
 * a one-character literal. Bracket hands tag contents to the currency, elapsed, condition and
 * colour parsers and drops what none accepts.
 */
#include "spreadsheet/numfmt/Tokenizer.h"

#include <charconv>
#include <string>

#include "spreadsheet/numfmt/Palette.h"

namespace vellicor::numfmt::detail {
namespace {

constexpr auto npos = std::u16string_view::npos;

// Lower-cases only A to Z, so matching here ignores case only for ASCII letters.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Needs i <= s.size(), else the subtraction wraps; word must be lower case, since only s is
// lowered.
bool HasWordAt(std::u16string_view s, std::size_t i, std::u16string_view word) {
  if (s.size() - i < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (Lower(s[i + k]) != word[k]) return false;
  return true;
}

// Code units of the character at i: a surrogate pair stays whole.
std::size_t CharLength(std::u16string_view s, std::size_t i) {
  bool high = s[i] >= 0xD800 && s[i] <= 0xDBFF;
  bool low = i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
  return high && low ? 2 : 1;
}

Token Literal(std::u16string_view text) {
  Token t;
  t.kind = TokenKind::Literal;
  t.text = std::u16string(text);
  return t;
}

Token Simple(TokenKind kind, char16_t ch = 0) {
  Token t;
  t.kind = kind;
  t.ch = ch;
  return t;
}

// Reads an operator and then a number: "<>5" gives Ne with 5, and ">= 100" gives Ge with 100. It
// returns false for no operator, an empty or partly numeric operand, or any non-ASCII unit.
bool ParseCondition(std::u16string_view c, Token& t) {
  std::size_t i = 0;
  auto next = [&](char16_t ch) { return i < c.size() && c[i] == ch; };
  if (next(u'<')) {
    ++i;
    if (next(u'=')) { ++i; t.op = CondOp::Le; }
    else if (next(u'>')) { ++i; t.op = CondOp::Ne; }
    else t.op = CondOp::Lt;
  } else if (next(u'>')) {
    ++i;
    if (next(u'=')) { ++i; t.op = CondOp::Ge; }
    else t.op = CondOp::Gt;
  } else if (next(u'=')) {
    ++i;
    t.op = CondOp::Eq;
  } else {
    return false;
  }
  while (i < c.size() && c[i] == u' ') ++i;
  std::string ascii;
  for (; i < c.size(); ++i) {
    if (c[i] > 0x7F) return false;
    ascii += static_cast<char>(c[i]);
  }
  while (!ascii.empty() && ascii.back() == ' ') ascii.pop_back();
  if (ascii.empty()) return false;
  const char* begin = ascii.data();
  // std::from_chars accepts neither a leading plus nor spaces, so the plus is skipped here and the
  // spaces were trimmed above; a lone "+" then leaves nothing to parse and fails.
  if (*begin == '+') ++begin;
  auto [end, ec] = std::from_chars(begin, ascii.data() + ascii.size(), t.operand);
  // The whole rest must be the number: "1x" parses 1 but leaves x, so it is refused.
  return ec == std::errc() && end == ascii.data() + ascii.size();
}

bool ParseColor(std::u16string_view c, Token& t) {
  // The eight named colours, 0x00BBGGRR.
  static constexpr struct { std::u16string_view name; std::uint32_t color; } kNamed[] = {
      {u"black", 0x000000}, {u"blue", 0xFF0000}, {u"cyan", 0xFFFF00}, {u"green", 0x00FF00},
      {u"magenta", 0xFF00FF}, {u"red", 0x0000FF}, {u"white", 0xFFFFFF}, {u"yellow", 0x00FFFF}};
  for (const auto& n : kNamed) {
    // Names match ignoring case but only at full length, so "Reddish" is not red.
    if (c.size() == n.name.size() && HasWordAt(c, 0, n.name)) {
      t.color = n.color;
      return true;
    }
  }
  // Takes one or two digits after "color": "Color12" selects kPalette[11], while an index outside
  // 1..56 or any non-digit refuses the tag.
  if (c.size() > 5 && c.size() <= 7 && HasWordAt(c, 0, u"color")) {
    int index = 0;
    for (std::size_t i = 5; i < c.size(); ++i) {
      if (c[i] < u'0' || c[i] > u'9') return false;
      index = index * 10 + (c[i] - u'0');
    }
    if (index < 1 || index > 56) return false;
    t.color = kPalette[static_cast<std::size_t>(index - 1)];
    return true;
  }
  return false;
}

// The content of a [...] tag.
void Bracket(std::u16string_view c, Tokens& out) {
  if (c.empty()) return;
  if (c[0] == u'$') {
    // [$sym-locale]: the symbol is shown, the locale id only matters for the system formats.
    std::size_t dash = c.find(u'-', 1);
    // The dash search starts after the $, so "[$-x]" gives an empty symbol and only a Locale
    // token, while "[$abc]" with no dash gives only the symbol.
    std::u16string_view symbol = c.substr(1, dash == npos ? npos : dash - 1);
    if (!symbol.empty()) {
      Token t = Literal(symbol);
      t.currency = true;
      out.push_back(std::move(t));
    }
    if (dash != npos && dash + 1 < c.size()) {
      Token t = Simple(TokenKind::Locale);
      for (char16_t ch : c.substr(dash + 1)) t.text += (ch >= u'a' && ch <= u'z') ? static_cast<char16_t>(ch - 32) : ch;
      out.push_back(std::move(t));
    }
    return;
  }
  char16_t unit = Lower(c[0]);
  if (unit == u'h' || unit == u'm' || unit == u's') {
    bool same = true;
    // A tag like "[hm]" mixes units, so it is no elapsed tag and falls to the condition and colour
    // parsers.
    for (char16_t ch : c) same = same && Lower(ch) == unit;
    if (same) {
      // Minutes become 'n' so later stages need not tell them from months; "[mm]" gives ch 'n'
      // with count 2.
      Token t = Simple(TokenKind::Elapsed, unit == u'm' ? u'n' : unit);
      t.count = static_cast<int>(c.size());
      out.push_back(std::move(t));
      return;
    }
  }
  Token t;
  // Conditions are tried before colours; a tag that neither accepts adds no token.
  if (ParseCondition(c, t)) {
    t.kind = TokenKind::Condition;
    out.push_back(std::move(t));
  } else if (ParseColor(c, t)) {
    t.kind = TokenKind::Color;
    out.push_back(std::move(t));
  }
  // Anything else ([DBNum1], [NatNum1], ...) changes nothing in the en-US rendering.
}

}  // namespace

Tokens Tokenize(std::u16string_view s) {
  Tokens out;
  std::size_t i = 0;
  while (i < s.size()) {
    char16_t c = s[i];
    char16_t lc = Lower(c);
    switch (c) {
      case u'"': {
        std::size_t end = s.find(u'"', i + 1);
        std::u16string_view text = s.substr(i + 1, end == npos ? npos : end - i - 1);
        if (!text.empty()) out.push_back(Literal(text));
        // An unclosed quote takes the rest of the code as its text; an empty pair adds nothing.
        i = end == npos ? s.size() : end + 1;
        continue;
      }
      case u'\\':
        if (i + 1 < s.size()) {
          std::size_t n = CharLength(s, i + 1);
          out.push_back(Literal(s.substr(i + 1, n)));
          i += 1 + n;
        } else {
          ++i;
        }
        continue;
      case u'_':
        // A space as wide as the next character: one space in text.
        out.push_back(Literal(u" "));
        // Skips the underscore and the whole next character, surrogate pair included.
        i += i + 1 < s.size() ? 1 + CharLength(s, i + 1) : 1;
        continue;
      case u'*':
        if (i + 1 < s.size()) {
          std::size_t n = CharLength(s, i + 1);
          Token t = Simple(TokenKind::Fill);
          t.text = std::u16string(s.substr(i + 1, n));
          out.push_back(std::move(t));
          i += 1 + n;
        } else {
          ++i;
        }
        continue;
      case u'[': {
        std::size_t end = s.find(u']', i + 1);
        if (end == npos) {
          // An unclosed bracket is kept as literal text to the end of the code.
          out.push_back(Literal(s.substr(i)));
          i = s.size();
        } else {
          Bracket(s.substr(i + 1, end - i - 1), out);
          i = end + 1;
        }
        continue;
      }
      case u';': out.push_back(Simple(TokenKind::Separator)); ++i; continue;
      case u'0': case u'#': case u'?': out.push_back(Simple(TokenKind::Digit, c)); ++i; continue;
      case u'.': out.push_back(Simple(TokenKind::Point)); ++i; continue;
      case u',': out.push_back(Simple(TokenKind::Comma)); ++i; continue;
      case u'%': out.push_back(Simple(TokenKind::Percent)); ++i; continue;
      case u'/': out.push_back(Simple(TokenKind::Slash)); ++i; continue;
      case u'@': out.push_back(Simple(TokenKind::At)); ++i; continue;
      default: break;
    }
    // Tried before the date runs, so "E+" or "e-" is an exponent rather than the letter e.
    if (lc == u'e' && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
      Token t = Simple(TokenKind::Exponent, s[i + 1]);
      t.text = std::u16string(1, c);
      out.push_back(std::move(t));
      i += 2;
      continue;
    }
    if (lc == u'g' && HasWordAt(s, i, u"general")) {
      out.push_back(Simple(TokenKind::General));
      i += 7;
      continue;
    }
    // Tested before the date letters so that the m of AM/PM is not taken as a month run.
    if (lc == u'a' && (HasWordAt(s, i, u"am/pm") || HasWordAt(s, i, u"a/p"))) {
      std::size_t n = HasWordAt(s, i, u"am/pm") ? 5 : 3;
      Token t = Simple(TokenKind::AmPm);
      t.text = std::u16string(s.substr(i, n));
      out.push_back(std::move(t));
      i += n;
      continue;
    }
    if (lc == u'y' || lc == u'm' || lc == u'd' || lc == u'h' || lc == u's' || lc == u'e') {
      std::size_t j = i;
      while (j < s.size() && Lower(s[j]) == lc) ++j;
      // "e" is the year in the en-US calendar.
      Token t = Simple(TokenKind::Date, lc == u'e' ? u'y' : lc);
      // A run matches ignoring case, so "Mmm" gives 'm' with count 3; an e run always counts 4,
      // whatever its length.
      t.count = lc == u'e' ? 4 : static_cast<int>(j - i);
      out.push_back(std::move(t));
      i = j;
      continue;
    }
    // Any other character, a lone g included, becomes its own literal; neighbouring literals are
    // not merged.
    std::size_t n = CharLength(s, i);
    out.push_back(Literal(s.substr(i, n)));
    i += n;
  }
  return out;
}

}  // namespace vellicor::numfmt::detail
