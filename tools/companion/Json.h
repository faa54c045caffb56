// A small JSON writer for the companion's JSON Lines: one object per line, fields in the order
// they are added. The Append functions write into a caller's buffer, so a line built in a reused
// string costs no allocation once the buffer has grown to a line's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellicor::companion {

class JsonObject {
 public:
  JsonObject& Add(std::string_view key, std::int64_t value);
  JsonObject& Add(std::string_view key, double value);  // shortest text that reads back exactly
  JsonObject& Add(std::string_view key, std::string_view utf8);
  JsonObject& Add(std::string_view key, const char* utf8) { return Add(key, std::string_view(utf8)); }
  JsonObject& AddUtf16(std::string_view key, std::u16string_view text);
  JsonObject& AddObject(std::string_view key, const JsonObject& object);
  std::string Text() const { return body_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string body_ = "{";
};

// JSON string literal (with quotes) of UTF-16 text; lone surrogates are kept as \u escapes.
std::string JsonString(std::u16string_view text);
std::string JsonString(std::string_view utf8);

std::string Base64(const void* data, std::size_t size);

// The same, appended to `out`.
void AppendJsonString(std::string& out, std::u16string_view text);
void AppendJsonString(std::string& out, std::string_view utf8);
void AppendJsonNumber(std::string& out, std::int64_t value);
void AppendJsonNumber(std::string& out, double value);  // null when not finite
void AppendBase64(std::string& out, const void* data, std::size_t size);

// Writes JSON text at the end of a string through a pointer, growing the string only when what
// comes does not fit, so that a line built in a reused string costs no allocation. What was
// written is kept in the string when the writer goes.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out);
  ~JsonWriter();
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void Raw(char c) {
    Room(1);
    *p_++ = c;
  }
  void Raw(std::string_view text);  // as it is
  // `"name":`, after a comma unless first; the name is written as it is (an identifier).
  void Key(std::string_view name, bool first) {
    Room(name.size() + 4);
    char* p = p_;
    if (!first) *p++ = ',';
    *p++ = '"';
    for (char c : name) *p++ = c;
    *p++ = '"';
    *p++ = ':';
    p_ = p;
  }
  void Number(std::int64_t value);
  void Number(double value);  // shortest text that reads back exactly; null when not finite
  void String(std::u16string_view text);  // lone surrogates as \u escapes
  void String(std::string_view utf8);
  // UTF-16 read from bytes (little-endian units, any alignment): up to the first zero unit, at
  // most `maxUnits` units.
  void StringFromBytes(const std::byte* units, std::size_t maxUnits);
  void Base64(const void* data, std::size_t size);
  // Room for `n` more bytes: where to write them. Advance(end) then keeps what was written there.
  char* Reserve(std::size_t n) {
    Room(n);
    return p_;
  }
  void Advance(char* end) { p_ = end; }

 private:
  void Room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
  }
  void Grow(std::size_t n);
  template <class Unit>
  void Utf16(std::size_t n, Unit unit);

  std::string& out_;
  char* p_;
  char* end_;
};

}  // namespace vellicor::companion
