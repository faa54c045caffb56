/*
 * Converts between UTF-8 and UTF-16 in two ways. FromUtf8 replaces bad bytes with U+FFFD, and
 * AppendFromUtf8Strict stops at the first one. Both decode with DecodeUtf8 and encode with
 * AppendUtf16. The file also folds Latin-1 case, trims white space and formats printf-style text
 * through snprintf. Fixed zero-terminated fields are filled by CopyToField and measured by
 * FieldLength.
 */
#include "base/text/Utf16.h"

#include <cstdio>
#include <cstring>

namespace vellicor::text {

Utf8Char DecodeUtf8(std::string_view in) {
  if (in.empty()) return {};
  unsigned char c = static_cast<unsigned char>(in[0]);
  if (c < 0x80) return {c, 1};
  // C0 and C1 would only start overlong pairs, and F5 to FF would go past U+10FFFF. A continuation
  // byte cannot lead. All of these give need 0.
  std::size_t need = (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
  if (!need || need > in.size()) return {};
  // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  char32_t v = c & (0x7F >> need);
  for (std::size_t k = 1; k < need; ++k) {
    unsigned char cc = static_cast<unsigned char>(in[k]);
    if ((cc & 0xC0) != 0x80) return {};
    // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    v = (v << 6) | (cc & 0x3F);
  }
  // Reject overlong forms, surrogates and values past U+10FFFF.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // kMin is indexed by length, so E0 80 80, which decodes to 0, falls below 0x800 and is rejected.
  if (v < kMin[need] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return {};
  return {v, need};
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    // U+1F600 becomes 0xF600 here, then D83D (0xD800 + 0x3D) and DE00 (0xDC00 + 0x200).
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

std::u16string FromUtf8(std::string_view in) {
  std::u16string out;
  // Each byte yields at most one UTF-16 unit, so the input size is an upper bound.
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    Utf8Char u = DecodeUtf8(in.substr(i));
    // A bad sequence consumes one byte only. A cut-off E2 82 therefore gives two U+FFFD: one for
    // E2, then one for the stray 82.
    if (u.length == 0) u = {0xFFFD, 1};
    AppendUtf16(out, u.codePoint);
    i += u.length;
  }
  return out;
}

std::size_t AppendFromUtf8Strict(std::u16string& out, std::string_view in) {
  std::size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {  // most text is ASCII
      out.push_back(c);
      ++i;
      continue;
    }
    Utf8Char u = DecodeUtf8(in.substr(i));
    // Units already appended stay in out. The returned index points at the offending byte.
    if (u.length == 0) break;
    AppendUtf16(out, u.codePoint);
    i += u.length;
  }
  return i;
}

std::string ToUtf8(std::u16string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    // A high surrogate followed by a low one combines. D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // lone surrogate
    }
    AppendUtf8(out, cp);
  }
  return out;
}

// Encodes by code point band. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::u16string Widen(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

char16_t FoldCase(char16_t c) {
  // Folding goes to upper case, which is what lets ToUpper reuse it.
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  // Latin-1 letters, except the division sign and y with diaeresis.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  return c;
}

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
  // Folding never changes length, so different sizes cannot match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

std::u16string ToUpper(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) c = FoldCase(c);
  return out;
}

bool IsSpace(char16_t c) {
  // Besides the ASCII blanks, the no-break space and the ideographic space also count.
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' ||
         c == 0xA0 || c == 0x3000;
}

std::u16string_view Trim(std::u16string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::u16string Format(std::u16string_view fmt, std::initializer_list<FormatArg> args) {
  // Each conversion takes the next argument in order. Text outside conversions is copied unit by
  // unit.
  std::u16string out;
  auto next = args.begin();
  // When the arguments run out, null makes %s print nothing and numbers print as 0.
  auto take = [&]() -> const FormatArg* { return next == args.end() ? nullptr : &*next++; };
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    char16_t c = fmt[i];
    // A lone % at the very end is copied as it stands.
    if (c != u'%' || i + 1 >= fmt.size()) { out.push_back(c); continue; }
    // Parse "%[flags][width][.prec][l|ll]conv" into a narrow spec for snprintf.
    std::string spec = "%";
    std::size_t j = i + 1;
    while (j < fmt.size() && (fmt[j] == u'0' || fmt[j] == u'-' || fmt[j] == u'+' || fmt[j] == u' ' || fmt[j] == u'#')) spec.push_back(static_cast<char>(fmt[j++]));
    while (j < fmt.size() && ((fmt[j] >= u'0' && fmt[j] <= u'9') || fmt[j] == u'.')) spec.push_back(static_cast<char>(fmt[j++]));
    while (j < fmt.size() && fmt[j] == u'l') ++j;  // length modifiers are implied by the argument
    // A spec cut off by the end of the format is copied literally from its %.
    if (j >= fmt.size()) { out.append(fmt.substr(i)); break; }
    char16_t conv = fmt[j];
    i = j;
    // %% consumes no argument.
    if (conv == u'%') { out.push_back(u'%'); continue; }
    // An unknown conversion still consumes one argument, even though it prints only the % and its
    // letter.
    const FormatArg* arg = take();
    char buf[128];
    switch (conv) {
      case u's': {
        // An argument of another type prints nothing but is still used up.
        if (arg && std::holds_alternative<std::u16string_view>(*arg)) out.append(std::get<std::u16string_view>(*arg));
        break;
      }
      case u'd': case u'i': case u'u': case u'x': case u'X': {
        long long v = 0;
        if (arg && std::holds_alternative<std::int64_t>(*arg)) v = std::get<std::int64_t>(*arg);
        else if (arg && std::holds_alternative<double>(*arg)) v = static_cast<long long>(std::get<double>(*arg));
        if (conv == u'x' || conv == u'X') {
          spec += "ll";
          spec.push_back(static_cast<char>(conv));
          // The value is narrowed to 32 bits first, so -1 with %08X prints FFFFFFFF.
          std::snprintf(buf, sizeof buf, spec.c_str(), static_cast<unsigned long long>(static_cast<std::uint32_t>(v)));
        } else if (conv == u'u') {
          spec += "llu";
          // -1 prints 4294967295.
          std::snprintf(buf, sizeof buf, spec.c_str(), static_cast<unsigned long long>(static_cast<std::uint32_t>(v)));
        } else {
          spec += "lld";
          std::snprintf(buf, sizeof buf, spec.c_str(), v);
        }
        out.append(Widen(buf));
        break;
      }
      case u'g': case u'f': case u'e': case u'G': {
        double v = 0;
        if (arg && std::holds_alternative<double>(*arg)) v = std::get<double>(*arg);
        else if (arg && std::holds_alternative<std::int64_t>(*arg)) v = static_cast<double>(std::get<std::int64_t>(*arg));
        spec.push_back(static_cast<char>(conv));
        // Output is capped at 127 characters by the buffer size.
        std::snprintf(buf, sizeof buf, spec.c_str(), v);
        out.append(Widen(buf));
        break;
      }
      default:
        out.push_back(u'%');
        out.push_back(conv);
        break;
    }
  }
  return out;
}

std::size_t CopyToField(char16_t* field, std::size_t capacity, std::u16string_view text) {
  if (capacity == 0) return 0;
  // With capacity 8 and 10 units of text, n is 7. It drops to 6 if unit 6 is a high surrogate.
  std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  // Do not leave half of a surrogate pair at the end of the field.
  if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  // Zero what the field held beyond the new text; a field that was clear stays clear after it.
  std::size_t old = FieldLength(field, capacity);
  std::memcpy(field, text.data(), n * sizeof(char16_t));
  // Zeroing reaches the old terminator, capped at capacity. If "Calibri" is replaced by "Arial",
  // units 5 to 7 are zeroed. When the new text is at least as long, nothing is zeroed, and the
  // unit after it is whatever lay past the old terminator.
  std::size_t clearTo = old < capacity ? old + 1 : capacity;
  if (clearTo > n) std::memset(field + n, 0, (clearTo - n) * sizeof(char16_t));
  return n;
}

std::size_t FieldLength(const char16_t* field, std::size_t capacity) {
  std::size_t n = 0;
  while (n < capacity && field[n] != 0) ++n;
  return n;
}

}  // namespace vellicor::text
