/*
 * Rewrites one date section's tokens in place and fills its DateLayout for RenderDate, in three
 * passes. The first turns "m" or "mm" into minutes ('n') next to hours or seconds. The second
 * rebuilds the list, making a point with zeros after the seconds a FracSecond token and turning
 * number-only tokens into literals. The third scans the result to set hasDate, hasTime,
 * twelveHour, fracDigits and totalUnit; it must run last because it counts the FracSecond tokens
 * the second pass makes.
 */
#include "spreadsheet/numfmt/DateLayout.h"

#include <algorithm>

namespace vellicor::numfmt::detail {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsUnit(const Token& t) { return t.kind == TokenKind::Date || t.kind == TokenKind::Elapsed; }

std::size_t PreviousUnit(const Tokens& t, std::size_t i) {
  while (i-- > 0)
    if (IsUnit(t[i])) return i;
  return kNone;
}

std::size_t NextUnit(const Tokens& t, std::size_t i) {
  for (++i; i < t.size(); ++i)
    if (IsUnit(t[i])) return i;
  return kNone;
}

// Orders time units for the elapsed total; any other unit ranks 0.
int Rank(char16_t unit) { return unit == u'h' ? 3 : unit == u'n' ? 2 : unit == u's' ? 1 : 0; }

void MakeLiteral(Token& t, std::u16string text) {
  t.kind = TokenKind::Literal;
  t.text = std::move(text);
}

}  // namespace

void LayOutDate(Section& section) {
  Tokens& t = section.body;
  DateLayout& d = section.date;

  // "m" and "mm" are minutes next to an hour or a second, else the month.
  for (std::size_t i = 0; i < t.size(); ++i) {
    // "mmm" and longer are always month names.
    if (t[i].kind != TokenKind::Date || t[i].ch != u'm' || t[i].count > 2) continue;
    std::size_t prev = PreviousUnit(t, i), next = NextUnit(t, i);
    // Neighbours are the nearest unit tokens, skipping literals: in "h:mm" and "mm:ss" the "mm"
    // becomes minutes, while "m/d" stays the month.
    bool afterTime = prev != kNone && (t[prev].ch == u'h' || t[prev].ch == u's');
    bool beforeSecond = next != kNone && t[next].ch == u's';
    if (afterTime || beforeSecond) t[i].ch = u'n';
  }

  // A point right after the seconds with zeros behind it: fractional seconds (at most three).
  Tokens out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    Token& tok = t[i];
    // Only a point right after a seconds unit, plain or elapsed, can start fractional seconds.
    if (tok.kind == TokenKind::Point && !out.empty() && IsUnit(out.back()) && out.back().ch == u's') {
      std::size_t j = i + 1;
      while (j < t.size() && j - i - 1 < 3 && t[j].kind == TokenKind::Digit && t[j].ch == u'0') ++j;
      // A point with no zero after it falls through and becomes a literal ".".
      if (j > i + 1) {
        Token frac;
        frac.kind = TokenKind::FracSecond;
        frac.count = static_cast<int>(j - i - 1);
        out.push_back(std::move(frac));
        // The loop's ++i then lands on the first token after the zeros.
        i = j - 1;
        continue;
      }
    }
    switch (tok.kind) {
      case TokenKind::Point: MakeLiteral(tok, u"."); break;
      case TokenKind::Comma: MakeLiteral(tok, u","); break;
      case TokenKind::Percent: MakeLiteral(tok, u"%"); break;
      case TokenKind::Slash: MakeLiteral(tok, u"/"); break;
      case TokenKind::At: MakeLiteral(tok, u"@"); break;
      case TokenKind::Digit: MakeLiteral(tok, std::u16string(1, tok.ch)); break;
      case TokenKind::Exponent: MakeLiteral(tok, tok.text + tok.ch); break;
      default: break;
    }
    out.push_back(std::move(tok));
  }
  t = std::move(out);

  bool elapsed = false;
  int largest = 0;
  for (const auto& tok : t) {
    switch (tok.kind) {
      case TokenKind::Date:
        // 'y', 'm' and 'd' are date parts; 'h', 'n', 's' and any other letter count as time.
        if (tok.ch == u'y' || tok.ch == u'm' || tok.ch == u'd') d.hasDate = true;
        else d.hasTime = true;
        largest = std::max(largest, Rank(tok.ch));
        break;
      case TokenKind::Elapsed:
        elapsed = true;
        d.hasTime = true;
        largest = std::max(largest, Rank(tok.ch));
        break;
      case TokenKind::AmPm: d.twelveHour = true; d.hasTime = true; break;
      case TokenKind::FracSecond: d.fracDigits = std::max(d.fracDigits, tok.count); d.hasTime = true; break;
      default: break;
    }
  }
  // The total is the largest unit in the whole section, not only the tagged one: "[h]:mm:ss"
  // totals hours and "[m]:ss" totals minutes.
  if (elapsed) d.totalUnit = largest == 3 ? u'h' : largest == 2 ? u'n' : u's';
}

}  // namespace vellicor::numfmt::detail
