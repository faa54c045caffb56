/*
 * Writes JSON text straight into a std::string through a raw pointer. JsonWriter lays its write
 * window over the string's whole capacity, asks Room before each write for the most bytes it can
 * produce, and trims the string to what was written when destroyed, so the text is complete only
 * after the writer is gone. Strings come from UTF-8 or UTF-16 and share one ASCII escape table.
 * The Append helpers wrap a short-lived writer, and JsonObject builds its members in body_ with
 * them.
 */
#include "tools/companion/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vellicor::companion {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// What an ASCII character becomes inside a JSON string: 0 for itself, 'u' for \u00XX, otherwise
// the letter after the backslash.
constexpr auto kAsciiEscapes = [] {
  struct Table {
    char escape[128] = {};
  } t;
  for (int c = 0; c < 0x20; ++c) t.escape[c] = 'u';
  t.escape['"'] = '"';
  t.escape['\\'] = '\\';
  t.escape['\b'] = 'b';
  t.escape['\f'] = 'f';
  t.escape['\n'] = 'n';
  t.escape['\r'] = 'r';
  t.escape['\t'] = 't';
  return t;
}();

// Writes one ASCII character escaped as needed; returns the new end. At most 6 bytes.
inline char* PutAscii(char* p, unsigned c) {
  // c must be below 128, the size of the table.
  char e = kAsciiEscapes.escape[c];
  if (e == 0) {
    *p++ = static_cast<char>(c);
  } else if (e == 'u') {
    std::memcpy(p, "\\u00", 4);
    p[4] = kHex[c >> 4];
    p[5] = kHex[c & 15];
    p += 6;
  } else {
    p[0] = '\\';
    p[1] = e;
    p += 2;
  }
  return p;
}

// memcpy reads a unit from bytes that carry no alignment guarantee, in the machine's byte order.
char16_t UnitAt(const std::byte* units, std::size_t i) {
  char16_t c;
  std::memcpy(&c, units + 2 * i, sizeof c);
  return c;
}

}  // namespace

JsonWriter::JsonWriter(std::string& out) : out_(out) {
  const std::size_t used = out_.size();
  // The destructor cuts the string back, so a writer must be destroyed before its string is read.
  out_.resize(out_.capacity());  // write into the room the string has already
  p_ = out_.data() + used;
  end_ = out_.data() + out_.size();
}

JsonWriter::~JsonWriter() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }

void JsonWriter::Grow(std::size_t n) {
  const std::size_t used = static_cast<std::size_t>(p_ - out_.data());
  // With size 300, 290 bytes used and n = 20, the new size is max(600, 566) = 600.
  out_.resize(std::max(2 * out_.size(), used + n + 256));
  p_ = out_.data() + used;
  end_ = out_.data() + out_.size();
}

void JsonWriter::Raw(std::string_view text) {
  Room(text.size());
  std::memcpy(p_, text.data(), text.size());
  p_ += text.size();
}

void JsonWriter::Number(std::int64_t value) {
  Room(24);
  // 24 bytes hold any int64, whose longest text, sign included, is 20 characters.
  p_ = std::to_chars(p_, p_ + 24, value).ptr;
}

void JsonWriter::Number(double value) {
  // Most lengths are whole points: below 100,000 the shortest text of a whole number is its
  // digits (from there on it may be shorter in scientific form, 1e+05), which the integer
  // conversion writes faster.
  if (std::fabs(value) < 1e5) {
    const auto whole = static_cast<std::int32_t>(value);
    // Converting to int32 and back tests wholeness: 3.0 prints as 3 while 2.5 falls through, and
    // negative zero is kept out so it still prints as -0.
    if (whole == value && !(whole == 0 && std::signbit(value))) {
      Number(std::int64_t{whole});
      return;
    }
  }
  // NaN fails the range test above and reaches this check.
  if (!std::isfinite(value)) {
    Raw("null");  // JSON has no NaN or infinity
    return;
  }
  Room(32);
  // to_chars with no format writes the shortest text that reads back as the same double.
  p_ = std::to_chars(p_, p_ + 32, value).ptr;
}

// The string literal of `n` UTF-16 units, `unit(i)` giving each. Every unit takes at most 6 bytes
// (\uXXXX; a surrogate pair takes 4 for its two units), so the room is made once.
template <class Unit>
void JsonWriter::Utf16(std::size_t n, Unit unit) {
  Room(2 + 6 * n);
  char* p = p_;
  *p++ = '"';
  for (std::size_t i = 0; i < n; ++i) {
    char32_t c = unit(i);
    if (c < 0x80) {
      p = PutAscii(p, static_cast<unsigned>(c));
    } else if (c < 0x800) {
      p[0] = static_cast<char>(0xC0 | (c >> 6));
      p[1] = static_cast<char>(0x80 | (c & 0x3F));
      p += 2;
    } else if (c < 0xD800 || c > 0xDFFF) {
      p[0] = static_cast<char>(0xE0 | (c >> 12));
      p[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      p[2] = static_cast<char>(0x80 | (c & 0x3F));
      p += 3;
    } else if (char32_t low = i + 1 < n ? unit(i + 1) : 0; c <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      ++i;
      p[0] = static_cast<char>(0xF0 | (c >> 18));
      p[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      p[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      p[3] = static_cast<char>(0x80 | (c & 0x3F));
      p += 4;
    } else {  // a lone surrogate has no UTF-8 form
      p[0] = '\\';
      p[1] = 'u';
      p[2] = kHex[c >> 12];
      p[3] = kHex[(c >> 8) & 15];
      p[4] = kHex[(c >> 4) & 15];
      p[5] = kHex[c & 15];
      p += 6;
    }
  }
  *p++ = '"';
  p_ = p;
}

void JsonWriter::String(std::u16string_view text) {
  Utf16(text.size(), [text](std::size_t i) { return text[i]; });
}

void JsonWriter::StringFromBytes(const std::byte* units, std::size_t maxUnits) {
  // The units end at the first zero unit or at maxUnits, whichever comes first.
  std::size_t n = 0;
  while (n < maxUnits && UnitAt(units, n) != 0) ++n;
  Utf16(n, [units](std::size_t i) { return UnitAt(units, i); });
}

void JsonWriter::String(std::string_view utf8) {
  Room(2 + 6 * utf8.size());
  char* p = p_;
  *p++ = '"';
  for (unsigned char c : utf8) {
    // Bytes from 0x80 up are copied unchanged, so the input must already be valid UTF-8.
    if (c < 0x80) p = PutAscii(p, c);
    else *p++ = static_cast<char>(c);
  }
  *p++ = '"';
  p_ = p;
}

void JsonWriter::Base64(const void* data, std::size_t size) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  auto* in = static_cast<const unsigned char*>(data);
  // Each started group of three bytes takes four characters, and no quotes are written.
  Room((size + 2) / 3 * 4);
  char* p = p_;
  std::size_t i = 0;
  for (; i + 2 < size; i += 3) {
    std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    p[0] = kAlphabet[v >> 18];
    p[1] = kAlphabet[(v >> 12) & 63];
    p[2] = kAlphabet[(v >> 6) & 63];
    p[3] = kAlphabet[v & 63];
    p += 4;
  }
  // One leftover byte gives two characters and ==, two give three and =; the single byte 'M'
  // becomes TQ==.
  if (i < size) {
    std::uint32_t v = in[i] << 16;
    if (i + 1 < size) v |= in[i + 1] << 8;
    p[0] = kAlphabet[v >> 18];
    p[1] = kAlphabet[(v >> 12) & 63];
    p[2] = i + 1 < size ? kAlphabet[(v >> 6) & 63] : '=';
    p[3] = '=';
    p += 4;
  }
  p_ = p;
}

// Each writer is a temporary destroyed at the end of its statement, which trims out to the text
// written.
void AppendJsonString(std::string& out, std::u16string_view text) { JsonWriter(out).String(text); }
void AppendJsonString(std::string& out, std::string_view utf8) { JsonWriter(out).String(utf8); }
void AppendJsonNumber(std::string& out, std::int64_t value) { JsonWriter(out).Number(value); }
void AppendJsonNumber(std::string& out, double value) { JsonWriter(out).Number(value); }
void AppendBase64(std::string& out, const void* data, std::size_t size) { JsonWriter(out).Base64(data, size); }

std::string JsonString(std::u16string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

std::string JsonString(std::string_view utf8) {
  std::string out;
  AppendJsonString(out, utf8);
  return out;
}

std::string Base64(const void* data, std::size_t size) {
  std::string out;
  AppendBase64(out, data, size);
  return out;
}

void JsonObject::Key(std::string_view key) {
  // The body is taken to begin with one opening character, so anything more means a member
  // precedes and a comma goes first.
  if (body_.size() > 1) body_ += ',';
  AppendJsonString(body_, key);
  body_ += ':';
}

JsonObject& JsonObject::Add(std::string_view key, std::int64_t value) {
  Key(key);
  AppendJsonNumber(body_, value);
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, double value) {
  Key(key);
  AppendJsonNumber(body_, value);
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, std::string_view utf8) {
  Key(key);
  AppendJsonString(body_, utf8);
  return *this;
}

JsonObject& JsonObject::AddUtf16(std::string_view key, std::u16string_view text) {
  Key(key);
  AppendJsonString(body_, text);
  return *this;
}

JsonObject& JsonObject::AddObject(std::string_view key, const JsonObject& object) {
  Key(key);
  // A nested object's body is never closed in itself, so its closing brace is added here.
  body_ += object.body_;
  body_ += '}';
  return *this;
}

}  // namespace vellicor::companion
