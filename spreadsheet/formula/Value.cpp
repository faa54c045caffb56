/*
 * Implements the conversions and ordering of single values. ParseNumber reads typed numbers and
 * NumberText writes them with 15 significant digits. ToNumber, ToText and ToBoolean apply those
 * rules by kind. Compare orders two values by kind rank and treats numbers that agree to 15
 * significant digits as equal by passing them through Round15.
 */
#include "spreadsheet/formula/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/text/Utf16.h"

namespace vellicor::formula {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// 0xA0 is the no-break space, trimmed like an ordinary space.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0; }

// Boolean, Empty, Error and Reference all share rank 2. Compare deals with Empty before it uses
// the rank.
int Rank(Kind k) { return k == Kind::Number ? 0 : k == Kind::Text ? 1 : 2; }

}  // namespace

// Prints 14 digits after the point in exponent form, which is 15 significant digits, and reads the
// text back. For example 0.30000000000000004 prints as 3.00000000000000e-01 and returns 0.3. Zero,
// infinities and NaN are returned unchanged.
double Round15(double v) {
  if (v == 0 || !std::isfinite(v)) return v;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", v);
  return std::strtod(buf, nullptr);
}

std::u16string Upper(std::u16string_view s) { return text::ToUpper(s); }

// Only ASCII A-Z and the Latin-1 capitals 0xC0-0xDE move down by 32. 0xD7 is skipped because it is
// the multiplication sign.
std::u16string Lower(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    else if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c = static_cast<char16_t>(c + 32);
  }
  return out;
}

// Trims blanks and takes an optional trailing '%' that divides the result by 100. It then reads a
// sign, digits with comma groups, a fraction and an exponent; any character left over gives
// nothing. Example: " 1,234.5% " gives 12.345.
std::optional<double> ParseNumber(std::u16string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  s = s.substr(b, e - b);
  bool percent = !s.empty() && s.back() == u'%';
  if (percent) {
    s.remove_suffix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  }
  // Digits with optional thousands separators (groups of three), a decimal point, an exponent.
  std::string ascii;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++]);
  std::size_t digits = 0, group = 0;
  bool grouped = false;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      ascii += static_cast<char>(s[i]);
      ++digits;
      ++group;
    } else if (s[i] == u',' && digits > 0 && (!grouped || group == 3) && i + 1 < s.size() && IsDigit(s[i + 1])) {
      grouped = true;
      group = 0;
    } else {
      break;
    }
  }
  if (grouped && group != 3) return std::nullopt;
  if (i < s.size() && s[i] == u'.') {
    ascii += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits) ascii += static_cast<char>(s[i]);
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++]);
    std::size_t expDigits = 0;
    // At most six exponent digits are read. A seventh is left unread and fails the end-of-text
    // check.
    for (; i < s.size() && IsDigit(s[i]) && expDigits < 6; ++i, ++expDigits) ascii += static_cast<char>(s[i]);
    if (expDigits == 0) return std::nullopt;
  }
  // The 400-character cap limits the text given to strtod. Values that overflow, such as 1e999,
  // are rejected by the isfinite check that follows.
  if (i != s.size() || ascii.size() > 400) return std::nullopt;
  double v = std::strtod(ascii.c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return percent ? v / 100 : v;
}

std::u16string NumberText(double v) {
  // Both 0 and -0 print as "0".
  if (v == 0) return u"0";
  char buf[48];
  // %.15g keeps up to 15 significant digits and drops trailing zeros. The exponent is then given
  // an upper-case E and its leading zeros are trimmed down to two digits, so an exponent of 5
  // prints as E-05.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  std::string s = buf;
  // The host writes exponents as E+20 and E-05.
  if (auto e = s.find('e'); e != std::string::npos) {
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
    s = mantissa + 'E' + sign + digits;
  }
  return text::Widen(s);
}

Value ToNumber(const Value& v) {
  switch (v.kind) {
    case Kind::Number: return v;
    case Kind::Empty: return Value::Number(0);
    case Kind::Boolean: return Value::Number(v.number);
    case Kind::Text:
      if (auto n = ParseNumber(v.text)) return Value::Number(*n);
      return Value::Error(xl::ErrValue);
    case Kind::Error: return v;
    case Kind::Reference: return Value::Error(xl::ErrValue);
  }
  return Value::Error(xl::ErrValue);
}

Value ToText(const Value& v) {
  switch (v.kind) {
    case Kind::Text: return v;
    case Kind::Empty: return Value::Text({});
    case Kind::Number: return Value::Text(NumberText(v.number));
    case Kind::Boolean: return Value::Text(v.number != 0 ? u"TRUE" : u"FALSE");
    case Kind::Error: return v;
    case Kind::Reference: return Value::Error(xl::ErrValue);
  }
  return Value::Error(xl::ErrValue);
}

Value ToBoolean(const Value& v) {
  switch (v.kind) {
    case Kind::Boolean: return v;
    case Kind::Empty: return Value::Boolean(false);
    case Kind::Number: return Value::Boolean(v.number != 0);
    case Kind::Text:
      if (text::EqualsIgnoreCase(v.text, u"TRUE")) return Value::Boolean(true);
      if (text::EqualsIgnoreCase(v.text, u"FALSE")) return Value::Boolean(false);
      return Value::Error(xl::ErrValue);
    case Kind::Error: return v;
    case Kind::Reference: return Value::Error(xl::ErrValue);
  }
  return Value::Error(xl::ErrValue);
}

int Compare(const Value& a, const Value& b) {
  Kind ka = a.kind, kb = b.kind;
  // When only one side is Empty, it equals "" and is less than any other text. Against a number or
  // logical it compares as 0, so Empty < 5, Empty > -2 and Empty equals FALSE.
  if (ka == Kind::Empty && kb == Kind::Empty) return 0;
  // An empty value is 0, "" or FALSE, whichever the other side is.
  if (ka == Kind::Empty) {
    if (kb == Kind::Text) return b.text.empty() ? 0 : -1;
    double other = b.number;
    return 0 < other ? -1 : 0 > other ? 1 : 0;
  }
  // Swapping the arguments reuses the case above, and the sign is negated.
  if (kb == Kind::Empty) return -Compare(b, a);
  if (Rank(ka) != Rank(kb)) return Rank(ka) < Rank(kb) ? -1 : 1;
  if (ka == Kind::Text) {
    std::size_t n = std::min(a.text.size(), b.text.size());
    for (std::size_t i = 0; i < n; ++i) {
      // Letters are folded and compared one code unit at a time. When one text is a prefix of the
      // other, the shorter one sorts first.
      char16_t x = text::FoldCase(a.text[i]), y = text::FoldCase(b.text[i]);
      if (x != y) return x < y ? -1 : 1;
    }
    return a.text.size() == b.text.size() ? 0 : a.text.size() < b.text.size() ? -1 : 1;
  }
  double x = a.number, y = b.number;
  if (x == y) return 0;
  // Numbers equal to 15 significant digits are equal (0.1 + 0.2 = 0.3).
  if (std::fabs(x - y) <= 1e-13 * std::max(std::fabs(x), std::fabs(y))) {
    x = Round15(x);
    y = Round15(y);
    if (x == y) return 0;
  }
  return x < y ? -1 : 1;
}

}  // namespace vellicor::formula
