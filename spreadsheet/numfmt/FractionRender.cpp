/*
 * Renders a number section laid out as a fraction. The magnitude is split into exact whole digits
 * and a double remainder. The remainder is either rounded to the fixed denominator or approximated
 * by NearestFraction under a denominator limit taken from the denominator placeholders. A fraction
 * that rounds up to one carries into the whole digits. The placeholder helpers then write the
 * whole part, separator text, numerator, bar and denominator, with separate paths for an improper
 * fraction, a non-zero fraction and a fraction that came out as zero.
 */
#include "spreadsheet/numfmt/FractionRender.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "spreadsheet/numfmt/Placeholders.h"

namespace vellicor::numfmt::detail {
namespace {

constexpr std::size_t kNone = NumberLayout::kNone;

// An empty string gives 0, and so does a parse failure, because from_chars leaves v untouched when
// it fails.
double ToDouble(const std::string& digits) {
  double v = 0;
  if (!digits.empty()) std::from_chars(digits.data(), digits.data() + digits.size(), v);
  return v;
}

// Adds one to a decimal digit string, carrying through nines: "199" becomes "200", "99" becomes
// "100", and an empty string (a zero whole part) becomes "1".
std::string Increment(std::string digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

// Zero and negatives give an empty string, which the placement helpers treat as no digits at all.
std::string Digits(long long v) { return v > 0 ? IntegerDigits(static_cast<unsigned long long>(v)) : std::string(); }

// Column width of a token range: one per placeholder plus the text length of every other token,
// used to blank a range with spaces.
std::size_t Width(const Tokens& t, std::size_t begin, std::size_t end) {
  std::size_t w = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (t[i].kind == TokenKind::Digit) {
      ++w;
    } else {
      std::u16string text;
      AppendLiteral(t[i], text);
      w += text.size();
    }
  }
  return w;
}

void Literals(const Tokens& t, std::size_t begin, std::size_t end, std::u16string& out) {
  for (std::size_t i = begin; i < end; ++i) AppendLiteral(t[i], out);
}

}  // namespace

// Anything not above zero, NaN included, gives 0/1, and a limit below one is raised to one.
Ratio NearestFraction(double x, long long maxDenominator) {
  if (maxDenominator < 1) maxDenominator = 1;
  if (!(x > 0)) return {0, 1};
  // Continued-fraction convergents; once the next one's denominator is too big, the best
  // semiconvergent competes with the last convergent.
  long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double r = x;
  for (int guard = 0; guard < 64; ++guard) {
    double a = std::floor(r);
    // Stops before a huge partial quotient is converted to long long and multiplied.
    if (a > 1e15) break;
    auto ai = static_cast<long long>(a);
    long long q = ai * q1 + q0;
    if (q > maxDenominator) {
      // k is the largest multiplier keeping the semiconvergent's denominator k*q1+q0 within the
      // limit; with limit 9, q0 = 1 and q1 = 3 it is (9-1)/3 = 2, giving denominator 7.
      long long k = q1 > 0 ? (maxDenominator - q0) / q1 : 0;
      Ratio semi{k * p1 + p0, k * q1 + q0};
      Ratio last{p1, q1};
      // Before any convergent has been taken q1 is 0, so only the semiconvergent exists.
      if (last.denominator == 0) return semi;
      double ds = std::fabs(x - static_cast<double>(semi.numerator) / static_cast<double>(semi.denominator));
      double dl = std::fabs(x - static_cast<double>(last.numerator) / static_cast<double>(last.denominator));
      return ds < dl ? semi : last;
    }
    long long p = ai * p1 + p0;
    p0 = p1; q0 = q1; p1 = p; q1 = q;
    double rest = r - a;
    // Ends when the remainder is negligible or the convergent already matches x, so 1/rest is
    // never taken of a tiny remainder.
    if (rest < 1e-10 || std::fabs(x - static_cast<double>(p1) / static_cast<double>(q1)) < 1e-15) break;
    r = 1 / rest;
  }
  // Denominator 1 if the loop ended before any convergent was taken.
  return {p1, q1 > 0 ? q1 : 1};
}

std::u16string RenderFraction(const Section& s, const Decimal& value) {
  const Tokens& t = s.body;
  const NumberLayout& l = s.number;
  const bool hasWhole = l.intEnd != kNone;

  // Without a fixed denominator, n placeholders allow up to 10^n - 1: two give 99, and nine or
  // more give 999999999.
  long long maxDenominator = l.fixedDenominator;
  if (maxDenominator == 0) {
    // As many digits as placeholders (nine at most): ?? allows up to 99.
    const std::size_t digits = std::min<std::size_t>(CountPlaceholders(t, l.denBegin, l.denEnd), 9);
    maxDenominator = 1;
    for (std::size_t i = 0; i < digits; ++i) maxDenominator *= 10;
    maxDenominator -= 1;
  }

  // The whole part as digits (exact for any size), the rest as a double for the approximation.
  FixedDigits split = ToFixed(value, 20);
  std::string whole = split.integer;
  double rest = ToDouble("0." + split.fraction);
  Ratio r;
  if (l.fixedDenominator > 0) {
    // A fixed denominator rounds the remainder to the nearest multiple: 0.3 over 16 is
    // llround(4.8) = 5, so 5/16.
    r = {std::llround(rest * static_cast<double>(l.fixedDenominator)), l.fixedDenominator};
  } else {
    r = NearestFraction(rest, maxDenominator);
  }
  // A remainder such as 0.99 can round to a whole unit (like 16/16); it then moves into the whole
  // digits and the fraction becomes zero.
  if (r.numerator >= r.denominator) {
    whole = Increment(whole);
    r.numerator = 0;
  }

  std::u16string out;
  const bool wholeQuestion = hasWhole && HasPlaceholder(t, 0, l.intEnd, u'?');
  const bool numQuestion = HasPlaceholder(t, l.numBegin, l.numEnd, u'?');
  const bool denQuestion = HasPlaceholder(t, l.denBegin, l.denEnd, u'?');
  const bool numZero = HasPlaceholder(t, l.numBegin, l.numEnd, u'0');
  auto fractionPart = [&](const std::string& num, const std::string& den) {
    PlaceInteger(t, l.numBegin, l.numEnd, num, false, out);
    Literals(t, l.numEnd, l.slash, out);
    out += u'/';
    Literals(t, l.slash + 1, l.denBegin, out);
    if (l.fixedDenominator > 0) out.append(den.begin(), den.end());
    else PlaceDenominator(t, l.denBegin, l.denEnd, den, out);
    Literals(t, l.denEnd, t.size(), out);
  };
  // Text between the whole part and the numerator: shown after digits, blanked when padding
  // keeps the columns aligned, else dropped.
  auto separator = [&](bool wholeShown) {
    if (wholeShown) Literals(t, l.intEnd, l.numBegin, out);
    else if (wholeQuestion || numQuestion) out.append(Width(t, l.intEnd, l.numBegin), u' ');
  };
  // A zero fraction shows its fixed denominator, or 1 otherwise.
  const std::string zeroDenominator = l.fixedDenominator > 0 ? Digits(l.fixedDenominator) : "1";

  if (!hasWhole) {
    // Improper: everything goes into the numerator.
    double numerator = ToDouble(whole) * static_cast<double>(r.denominator) + static_cast<double>(r.numerator);
    std::string num = ToFixed(ToDecimal(numerator), 0).integer;
    Literals(t, 0, l.numBegin, out);
    if (num.empty()) fractionPart("0", zeroDenominator);
    else fractionPart(num, Digits(r.denominator));
    return out;
  }

  if (r.numerator != 0) {
    // PlaceInteger reports whether a digit or padding zero was written, which decides between
    // showing the separator text and blanking it.
    separator(PlaceInteger(t, 0, l.intEnd, whole, l.grouping, out));
    fractionPart(Digits(r.numerator), Digits(r.denominator));
    return out;
  }

  // The fraction is zero: a 0 in the numerator shows it as 0/1; otherwise it disappears,
  // leaving spaces of its width when ? placeholders ask for alignment.
  if (numZero) {
    // intEnd is one past the last whole placeholder; under a ? or 0 there a zero whole part still
    // shows 0, while under # it stays empty.
    if (whole.empty() && t[l.intEnd - 1].ch != u'#') whole = "0";
    separator(PlaceInteger(t, 0, l.intEnd, whole, l.grouping, out));
    fractionPart("0", zeroDenominator);
    return out;
  }
  // The numerator has no 0, so the fraction vanishes; its whole width, from the separator to the
  // denominator's end, becomes spaces only when some ? asks for alignment.
  PlaceInteger(t, 0, l.intEnd, whole.empty() ? "0" : whole, l.grouping, out);
  if (wholeQuestion || numQuestion || denQuestion) out.append(Width(t, l.intEnd, l.denEnd), u' ');
  Literals(t, l.denEnd, t.size(), out);
  return out;
}

}  // namespace vellicor::numfmt::detail
