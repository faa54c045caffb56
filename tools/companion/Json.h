// A small JSON writer for the companion's JSON Lines: one object per line, fields in the order
// they are added.
#pragma once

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

}  // namespace vellicor::companion
