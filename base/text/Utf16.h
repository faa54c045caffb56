// UTF-16 text helpers. Text inside the core is UTF-16 (records, log, registry, option files
// are UTF-16); wchar_t is never used because its width differs between Windows and Linux.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace vellicor::text {

// UTF-8 <-> UTF-16. Invalid input sequences become U+FFFD; nothing is dropped silently.
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// Appends one code point (at most U+10FFFF) to UTF-8 text.
void AppendUtf8(std::string& out, char32_t codePoint);

// The UTF-8 sequence at the start of `utf8`: its code point and its length in bytes, or length 0
// when the bytes there are not well-formed UTF-8 (cut short, overlong, a surrogate or past
// U+10FFFF). Empty input gives length 0.
struct Utf8Char {
  char32_t codePoint = 0;
  std::size_t length = 0;
};
Utf8Char DecodeUtf8(std::string_view utf8);

// Appends one code point (at most U+10FFFF) to UTF-16 text, as a surrogate pair past U+FFFF.
void AppendUtf16(std::u16string& out, char32_t codePoint);

// For input that must be well-formed: appends UTF-8 text to UTF-16 text up to the first invalid
// sequence and returns the bytes consumed, utf8.size() when all of it was valid.
std::size_t AppendFromUtf8Strict(std::u16string& out, std::string_view utf8);

// ASCII-only widening for literals and numbers.
std::u16string Widen(std::string_view ascii);

// Case-insensitive comparison as the registry and file names use it (simple case folding of
// Latin letters; other characters compare exactly).
char16_t FoldCase(char16_t c);
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
std::u16string ToUpper(std::u16string_view s);

std::u16string_view Trim(std::u16string_view s);  // white space at both ends
bool IsSpace(char16_t c);

// printf-style formatting of the system's fixed texts ("%s: %d\r\n", "Invalid range: %ld, %ld").
// Supported: %s (text), %d %i %ld %u (integers), %x %X with flags 0 and width and l (hex of the
// 32-bit two's complement), %g %f (reals as C prints them), %%.
using FormatArg = std::variant<std::int64_t, double, std::u16string_view>;
std::u16string Format(std::u16string_view format, std::initializer_list<FormatArg> args);

// Copies text into a fixed UTF-16 field of `capacity` code units, always leaving a terminator:
// at most capacity - 1 units are copied (never splitting a surrogate pair), and what the field
// held beyond them is zeroed, so a field with nothing after its terminator keeps it so.
// Returns the number of units copied.
std::size_t CopyToField(char16_t* field, std::size_t capacity, std::u16string_view text);

// Length of a zero-terminated UTF-16 field of the given capacity.
std::size_t FieldLength(const char16_t* field, std::size_t capacity);

}  // namespace vellicor::text
