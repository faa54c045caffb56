/*
 * Turns a double into a Decimal (digit string plus point position) and rounds on those decimal
 * digits rather than on the binary value. ToDecimal takes 15 significant digits from
 * std::to_chars; KeepDigits rounds half away from zero; Trim restores the invariant of no leading
 * or trailing zeros, with zero as empty digits and point 0. ToFixed builds on RoundToFraction to
 * lay out integer and fraction strings.
 */
#include "spreadsheet/numfmt/Decimal.h"

#include <charconv>
#include <cmath>

namespace vellicor::numfmt::detail {
namespace {

// Leading zeros shift the point: "0012" with point 3 becomes "12" with point 1.
void Trim(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  std::size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  d.digits.erase(0, lead);
  d.point -= static_cast<int>(lead);
  if (d.digits.empty()) d.point = 0;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
Decimal KeepDigits(const Decimal& d, int keep) {
  // Keeping more than there are leaves d unchanged; a negative keep means the cut falls left of
  // the digit below the leading one, so the result is zero.
  if (keep >= static_cast<int>(d.digits.size())) return d;
  if (keep < 0) return {};
  Decimal r;
  r.point = d.point;
  r.digits = d.digits.substr(0, static_cast<std::size_t>(keep));
  // keep 0 also rounds: 0.6 ("6", point 0) to no decimals gives "1" with point 1, which is 1.
  if (d.digits[static_cast<std::size_t>(keep)] >= '5') {
    int i = keep - 1;
    for (; i >= 0; --i) {
      char& c = r.digits[static_cast<std::size_t>(i)];
      if (c == '9') {
        c = '0';
      } else {
        ++c;
        break;
      }
    }
    // Carry out of every digit: "999" kept to 2 becomes "00", then "100" with point one higher,
    // which Trim reduces to "1".
    if (i < 0) {
      r.digits.insert(r.digits.begin(), '1');
      ++r.point;
    }
  }
  Trim(r);
  return r;
}

}  // namespace

Decimal ToDecimal(double magnitude) {
  Decimal d;
  magnitude = std::fabs(magnitude);
  if (magnitude == 0 || !std::isfinite(magnitude)) return d;
  char buf[64];
  // Fourteen digits after the point in scientific form make 15 significant digits.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  if (ec != std::errc()) return d;
  // "d.ddddddddddddddde+XX"
  const char* p = buf;
  for (; p < end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  int exponent = 0;
  // The '+' of the exponent is skipped because from_chars does not accept a leading plus.
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  // "1.25e+02" gives digits "125", exponent 2 and point 3, which is 0.125 × 10^3.
  d.point = exponent + 1;
  Trim(d);
  return d;
}

Decimal Scaled(Decimal d, int powerOfTen) {
  // Zero keeps point 0 so the invariant holds.
  if (!d.IsZero()) d.point += powerOfTen;
  return d;
}

// The cut falls fracDigits after the point: 2.675 is "2675" with point 1, so 2 decimals keep 3
// digits, and the next '5' rounds up to "268".
Decimal RoundToFraction(const Decimal& d, int fracDigits) { return KeepDigits(d, d.point + fracDigits); }

Decimal RoundToSignificant(const Decimal& d, int digits) { return KeepDigits(d, digits); }

FixedDigits ToFixed(const Decimal& value, int fracDigits) {
  Decimal d = RoundToFraction(value, fracDigits);
  FixedDigits f;
  const int len = static_cast<int>(d.digits.size());
  // Positions past the stored digits are zeros: "12" with point 4 gives "1200"; a point of 0 or
  // less leaves the integer empty.
  for (int i = 0; i < d.point; ++i) f.integer += i < len ? d.digits[static_cast<std::size_t>(i)] : '0';
  for (int i = 0; i < fracDigits; ++i) {
    int k = d.point + i;
    // Negative positions are leading zeros: 0.05 ("5", point -1) with 3 decimals gives "050".
    f.fraction += (k >= 0 && k < len) ? d.digits[static_cast<std::size_t>(k)] : '0';
  }
  return f;
}

// Zero gives an empty string.
std::string IntegerDigits(unsigned long long v) {
  std::string s;
  for (; v > 0; v /= 10) s.insert(s.begin(), static_cast<char>('0' + v % 10));
  return s;
}

}  // namespace vellicor::numfmt::detail
