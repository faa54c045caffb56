/*
 * Converts between registry export files and a RegistryTree in both directions. ParseRegFile
 * decodes the bytes to UTF-16, then a Parser walks the lines: the header first, then key lines
 * that select or create a node, then value lines that set or delete values in that key. Along the
 * way it enforces limits on file size, name length, depth and entry count. FormatRegFile has a
 * Writer emit the three hives depth-first as CRLF text, then encodes that text as UTF-16LE behind
 * its byte-order mark, a form that Decode reads back. Each failure returns a RegFileStatus
 * carrying a line number where one applies.
 */
#include "platform/sim/RegFile.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/text/Utf16.h"

namespace vellicor::platform::sim {
namespace {

constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00";
constexpr std::size_t kExcerptLength = 40;  // input quoted in an error message, in UTF-16 units
constexpr std::size_t kHexLineWidth = 76;   // wrap hex lists as the registry editor does

RegFileStatus Fail(std::size_t line, std::string message) {
  RegFileStatus s;
  s.ok = false;
  s.line = line;
  s.error = line ? "line " + std::to_string(line) + ": " + message : std::move(message);
  return s;
}

// Input quoted back in an error, cut short so that a huge line does not make a huge message.
std::string Excerpt(std::u16string_view s) {
  std::string out = "\"" + text::ToUtf8(s.substr(0, kExcerptLength));
  return out + (s.size() > kExcerptLength ? "...\"" : "\"");
}

// Only space and tab count, since CR and LF never reach here: NextLine splits lines on them.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view TrimBlanks(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// 1 to maxDigits hex digits, nothing else.
bool ParseHexNumber(std::u16string_view s, std::size_t maxDigits, std::uint32_t& value) {
  // The digit limit also bounds the value: eight digits fill the 32 bits, so no set digit is
  // shifted out. For example, "2a" gives 42.
  if (s.empty() || s.size() > maxDigits) return false;
  value = 0;
  for (char16_t c : s) {
    int d = HexDigit(c);
    if (d < 0) return false;
    value = (value << 4) | static_cast<std::uint32_t>(d);
  }
  return true;
}

bool StartsWithIgnoreCase(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && text::EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

// File bytes to UTF-16 text: UTF-16LE behind its byte-order mark, else strict UTF-8.
RegFileStatus Decode(std::string_view bytes, std::u16string& out) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // UTF-16LE: each pair of bytes is one unit, low byte first, and the two-byte mark itself is
  // skipped.
  if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
    if (bytes.size() % 2) return Fail(0, "UTF-16 text with an odd number of bytes");
    out.reserve((bytes.size() - 2) / 2);
    for (std::size_t i = 2; i < bytes.size(); i += 2) out.push_back(static_cast<char16_t>(at(i) | (at(i + 1) << 8)));
    return {};
  }
  if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF)
    return Fail(0, "big-endian UTF-16 is not supported (expected UTF-16LE or UTF-8)");
  std::size_t i = 0;
  // A UTF-8 byte-order mark is dropped, and bytes without any mark are taken as UTF-8.
  if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) i = 3;
  out.reserve(bytes.size() - i);
  std::string_view utf8 = bytes.substr(i);
  std::size_t done = text::AppendFromUtf8Strict(out, utf8);
  if (done != utf8.size()) {
    auto newlines = std::count(utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(done), '\n');
    return Fail(1 + static_cast<std::size_t>(newlines), "invalid UTF-8");
  }
  return {};
}

// Keys below the hives and values, as the writer counts them.
std::size_t CountEntries(const RegNode& node, bool hive) {
  // Counts the same way the Writer does: each key below a hive counts once, plus each value, while
  // a hive counts only its values.
  std::size_t n = node.values.size() + (hive ? 0 : 1);
  for (const auto& [upper, child] : node.children) n += CountEntries(*child, false);
  return n;
}

// Reads the decoded text in one pass. pos_ is the next unread unit, line_ is the 1-based number of
// the last line read, and entries_ is the running total checked against kRegMaxEntries.
class Parser {
 public:
  explicit Parser(std::u16string_view text) : text_(text) {}

  RegFileStatus Run(RegistryTree& tree) {
    // A fresh tree may come with keys of its own.
    for (RegKey hive : {reg::ClassesRoot, reg::CurrentUser, reg::LocalMachine})
      entries_ += CountEntries(*tree.Hive(hive), true);
    std::u16string_view line;
    // The header must be the first line, trimmed but otherwise exact, since Decode has already
    // removed any byte-order mark.
    bool any = NextLine(line);
    line = TrimBlanks(line);
    if (!any || line != kHeader) {
      if (any && line == u"REGEDIT4") return Fail(1, "REGEDIT4 files are not supported (expected \"Windows Registry Editor Version 5.00\")");
      return Fail(1, "expected the header \"Windows Registry Editor Version 5.00\"");
    }
    // Each value line goes to the key named by the nearest key line above it, so a value before
    // the first key line fails.
    RegNode* current = nullptr;
    while (NextLine(line)) {
      line = TrimBlanks(line);
      if (line.empty() || line[0] == u';') continue;
      if (line.find(u'\0') != std::u16string_view::npos) return Fail(line_, "NUL character in the line");
      RegFileStatus s;
      if (line[0] == u'[') {
        s = KeyLine(line, tree, current);
      } else if (line[0] == u'"' || line[0] == u'@') {
        if (!current) return Fail(line_, "value outside a key");
        s = ValueLine(line, *current);
      } else {
        return Fail(line_, "malformed line " + Excerpt(line));
      }
      if (!s) return s;
    }
    return {};
  }

 private:
  // Lines end at CRLF, LF or a lone CR.
  bool NextLine(std::u16string_view& line) {
    // For example, "a\r\nb\rc\n" gives "a", "b" and "c", then false, because text ending in a line
    // break has no empty last line.
    if (pos_ >= text_.size()) return false;
    ++line_;
    std::size_t end = text_.find_first_of(u"\r\n", pos_);
    if (end == std::u16string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    // A CR directly followed by LF is one line end, so CRLF files do not count an empty line
    // between each pair of lines.
    if (end < text_.size() && text_[end] == u'\r' && pos_ < text_.size() && text_[pos_] == u'\n') ++pos_;
    return true;
  }

  RegFileStatus KeyLine(std::u16string_view line, RegistryTree& tree, RegNode*& current) {
    if (line.size() < 2 || line.back() != u']') return Fail(line_, "key line without its closing ']'");
    // The hive name is the part before the first backslash, and the names after it are walked or
    // created in turn. A path of the hive name alone selects the hive itself.
    std::u16string_view path = line.substr(1, line.size() - 2);
    if (!path.empty() && path[0] == u'-') return Fail(line_, "key deletion lines ([-...]) are not supported");
    std::size_t sep = path.find(u'\\');
    std::u16string_view hiveName = path.substr(0, sep);
    RegKey hive = RegistryTree::HiveByName(hiveName);
    if (!hive) return Fail(line_, "unknown hive " + Excerpt(hiveName));
    RegNode* node = tree.Hive(hive);
    std::size_t depth = 0;
    while (sep != std::u16string_view::npos) {
      std::size_t start = sep + 1;
      sep = path.find(u'\\', start);
      std::u16string_view name = path.substr(start, sep == std::u16string_view::npos ? sep : sep - start);
      // A doubled or trailing backslash leaves an empty name, which fails.
      if (name.empty()) return Fail(line_, "empty key name in " + Excerpt(path));
      if (name.size() > kRegMaxKeyNameLength)
        return Fail(line_, "key name longer than " + std::to_string(kRegMaxKeyNameLength) + " characters");
      if (++depth > kRegMaxKeyDepth)
        return Fail(line_, "key nested deeper than " + std::to_string(kRegMaxKeyDepth) + " levels");
      // Only a key that does not exist yet counts toward the entry limit. A key line naming
      // existing keys again just reselects the last of them.
      if (!node->Child(name) && !Count()) return TooMany();
      node = &node->ChildOrCreate(name);
    }
    current = node;
    return {};
  }

  // "..." with \\ and \" escapes, starting at s[0] == '"'; `end` is just past the closing quote.
  RegFileStatus Quoted(std::u16string_view s, std::u16string& out, std::size_t& end) {
    // Appends to `out` rather than replacing it, and starts at 1 to skip the opening quote.
    for (std::size_t i = 1; i < s.size();) {
      char16_t c = s[i];
      if (c == u'"') {
        end = i + 1;
        return {};
      }
      if (c == u'\\') {
        // A backslash as the last unit ends the loop and is reported as an unclosed quote.
        if (i + 1 >= s.size()) break;
        char16_t n = s[i + 1];
        if (n != u'\\' && n != u'"') return Fail(line_, "bad escape " + Excerpt(s.substr(i, 2)));
        out.push_back(n);
        i += 2;
      } else {
        out.push_back(c);
        ++i;
      }
    }
    return Fail(line_, "quoted text without its closing '\"'");
  }

  RegFileStatus ValueLine(std::u16string_view line, RegNode& key) {
    std::u16string name;
    // For '@' the name stays empty, which means the key's default value, and the search for '='
    // starts right after it.
    std::size_t pos = 1;
    if (line[0] == u'"') {
      if (auto s = Quoted(line, name, pos); !s) return s;
      if (name.size() > kRegMaxValueNameLength)
        return Fail(line_, "value name longer than " + std::to_string(kRegMaxValueNameLength) + " characters");
    }
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] != u'=') return Fail(line_, "expected '=' after the value name");
    std::u16string_view data = TrimBlanks(line.substr(pos + 1));

    // Values are keyed by their upper-case name, so "Foo" and "FOO" in one key are the same value.
    std::u16string upper = text::ToUpper(name);
    // The data "-" deletes the value, and a value that is not there is no error.
    if (data == u"-") {
      key.values.erase(upper);
      return {};
    }
    RegValue v;
    v.name = std::move(name);
    if (!data.empty() && data[0] == u'"') {
      std::u16string str;
      std::size_t end = 0;
      if (auto s = Quoted(data, str, end); !s) return s;
      if (end != data.size()) return Fail(line_, "text after the closing quote: " + Excerpt(data.substr(end)));
      v.type = reg::Sz;
      // Stored as UTF-16LE units plus a two-byte terminator, so "ab" becomes 61 00 62 00 00 00.
      v.data.reserve(str.size() * 2 + 2);
      for (char16_t c : str) {
        v.data.push_back(static_cast<std::byte>(c & 0xFF));
        v.data.push_back(static_cast<std::byte>(c >> 8));
      }
      v.data.push_back(std::byte{0});
      v.data.push_back(std::byte{0});
    } else if (StartsWithIgnoreCase(data, u"dword:")) {
      std::uint32_t n = 0;
      if (!ParseHexNumber(data.substr(6), 8, n)) return Fail(line_, "bad dword " + Excerpt(data));
      v.type = reg::Dword;
      // The bytes are stored low byte first: dword:0000002a gives 2a 00 00 00, and fewer than
      // eight digits are allowed.
      for (int i = 0; i < 4; ++i) v.data.push_back(static_cast<std::byte>((n >> (8 * i)) & 0xFF));
    } else if (StartsWithIgnoreCase(data, u"hex")) {
      std::u16string_view rest = data.substr(3);
      v.type = reg::Binary;
      // A type in parentheses is read in hex, so hex(7): gives type 7 (MultiSz), while plain hex:
      // gives Binary.
      if (!rest.empty() && rest[0] == u'(') {
        std::size_t close = rest.find(u')');
        if (close == std::u16string_view::npos || !ParseHexNumber(rest.substr(1, close - 1), 8, v.type))
          return Fail(line_, "bad hex(type) in " + Excerpt(data));
        rest = rest.substr(close + 1);
      }
      if (rest.empty() || rest[0] != u':') return Fail(line_, "expected ':' after hex in " + Excerpt(data));
      if (auto s = HexList(rest.substr(1), v.data); !s) return s;
    } else {
      return Fail(line_, "unknown value data " + Excerpt(data));
    }
    auto it = key.values.find(upper);
    if (it == key.values.end()) {
      if (!Count()) return TooMany();
      key.values.emplace(std::move(upper), std::move(v));
    } else {
      it->second.type = v.type;
      it->second.data = std::move(v.data);
    }
    return {};
  }

  // xx,xx,... where a line ending in a backslash continues on the next line.
  RegFileStatus HexList(std::u16string_view segment, std::vector<std::byte>& out) {
    for (;;) {
      segment = TrimBlanks(segment);
      // A trailing backslash continues the list, and the comma before it is dropped so that this
      // segment does not end in an empty token.
      bool more = !segment.empty() && segment.back() == u'\\';
      if (more) {
        segment = TrimBlanks(segment.substr(0, segment.size() - 1));
        if (!segment.empty() && segment.back() == u',') segment.remove_suffix(1);
      }
      std::size_t start = 0;
      // An empty list such as "hex:" adds no bytes, while an empty token between commas or after a
      // final comma fails.
      while (!segment.empty()) {
        std::size_t comma = segment.find(u',', start);
        std::u16string_view token =
            TrimBlanks(segment.substr(start, comma == std::u16string_view::npos ? comma : comma - start));
        std::uint32_t b = 0;
        if (!ParseHexNumber(token, 2, b)) return Fail(line_, "bad hex byte " + Excerpt(token));
        out.push_back(static_cast<std::byte>(b));
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
      }
      if (!more) return {};
      // Continuation lines are read through NextLine, so line_ advances and later errors name the
      // continuation line. The loop trims them again, which removes the indent.
      if (!NextLine(segment)) return Fail(line_, "hex list continues past the end of the file");
    }
  }

  // Increments before comparing, so the kRegMaxEntries-th entry passes and the one after it fails.
  bool Count() { return ++entries_ <= kRegMaxEntries; }
  RegFileStatus TooMany() const {
    return Fail(line_, "more than " + std::to_string(kRegMaxEntries) + " keys and values");
  }

  std::u16string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 0;
  std::size_t entries_ = 0;
};

// ---- Writing ----

// A name that can stand on one line of the file and be read back unchanged.
bool Writable(std::u16string_view name) {
  // These units would end or cut a line, so the name could not be read back as written.
  for (char16_t c : name)
    if (c == u'\0' || c == u'\r' || c == u'\n') return false;
  return true;
}

void AppendQuoted(std::u16string& out, std::u16string_view s) {
  out += u'"';
  for (char16_t c : s) {
    // The inverse of Quoted: only backslash and quote get escaped, so a"b is written as "a\"b".
    if (c == u'\\' || c == u'"') out += u'\\';
    out += c;
  }
  out += u'"';
}

// REG_SZ data that the "text" form carries exactly: UTF-16 with one terminator at the end, no
// other NUL, no control characters (line ends would break the line) and no lone surrogates.
bool AsPlainText(const std::vector<std::byte>& data, std::u16string& str) {
  // The data needs an even byte count and room for at least the terminator.
  if (data.size() < 2 || data.size() % 2) return false;
  std::size_t n = data.size() / 2;
  str.clear();
  for (std::size_t i = 0; i < n; ++i)
    str.push_back(static_cast<char16_t>(std::to_integer<unsigned>(data[2 * i]) |
                                        (std::to_integer<unsigned>(data[2 * i + 1]) << 8)));
  // The last unit must be NUL. Any earlier NUL is below 0x20 and is rejected by the loop below.
  if (str.back() != 0) return false;
  str.pop_back();
  for (std::size_t i = 0; i < str.size(); ++i) {
    char16_t c = str[i];
    if (c < 0x20) return false;
    // A high surrogate must be followed by a low one, and the two are skipped together.
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= str.size() || str[i + 1] < 0xDC00 || str[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

void AppendHexNumber(std::u16string& out, std::uint32_t n, int minDigits) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  char16_t buf[8];
  int len = 0;
  // The do-while writes one digit even for zero, and digits are collected lowest first then
  // appended in reverse. For example, 0x2a with minDigits 8 gives "0000002a", and eight places
  // hold any 32-bit value.
  do {
    buf[len++] = kDigits[n & 0xF];
    n >>= 4;
  } while (n);
  while (len < minDigits) buf[len++] = u'0';
  while (len) out += buf[--len];
}

class Writer {
 public:
  RegFileStatus Run(const RegistryTree& tree) {
    out_ = kHeader;
    out_ += u"\r\n";
    // Hives are written in a fixed order, each one depth-first through its keys.
    for (RegKey hive : {reg::ClassesRoot, reg::CurrentUser, reg::LocalMachine}) {
      std::u16string path(RegistryTree::HiveName(hive));
      if (auto s = Key(*tree.Hive(hive), path, 0); !s) return s;
    }
    out_ += u"\r\n";
    return {};
  }

  std::u16string& Text() { return out_; }

 private:
  RegFileStatus Key(const RegNode& node, std::u16string& path, std::size_t depth) {
    // A hive is written only for its own values; its keys name it anyway.
    entries_ += node.values.size() + (depth > 0 ? 1 : 0);
    if (entries_ > kRegMaxEntries)
      return Fail(0, "the registry has more than " + std::to_string(kRegMaxEntries) + " keys and values");
    // A hive without values gets no key line of its own.
    if (depth > 0 || !node.values.empty()) {
      out_ += u"\r\n[";
      out_ += path;
      out_ += u"]\r\n";
      for (const auto& [upper, value] : node.values) {
        if (auto s = Value(value, path); !s) return s;
      }
    }
    // Checks the text built so far against the file limit, counting two bytes per unit plus the
    // mark, before descending into the children.
    if (out_.size() > (kRegFileMaxBytes - 2) / 2)
      return Fail(0, "the registry takes more than " + std::to_string(kRegFileMaxBytes) + " bytes as a file");
    for (const auto& [upper, child] : node.children) {
      const std::u16string& name = child->name;
      // A name holding a backslash would be read back as two keys. Empty or over-long names would
      // be refused by the Parser.
      if (name.empty() || name.size() > kRegMaxKeyNameLength || !Writable(name) ||
          name.find(u'\\') != std::u16string::npos)
        return Fail(0, "key name " + Excerpt(name) + " under " + Excerpt(path) + " cannot be written");
      if (depth + 1 > kRegMaxKeyDepth)
        return Fail(0, "key " + Excerpt(path) + " has keys nested deeper than " + std::to_string(kRegMaxKeyDepth) +
                           " levels");
      // One path string is extended for each child and cut back to `mark` afterwards, so each
      // sibling sees its parent's path.
      std::size_t mark = path.size();
      path += u'\\';
      path += name;
      if (auto s = Key(*child, path, depth + 1); !s) return s;
      path.resize(mark);
    }
    return {};
  }

  RegFileStatus Value(const RegValue& v, const std::u16string& path) {
    if (v.name.size() > kRegMaxValueNameLength || !Writable(v.name))
      return Fail(0, "value name " + Excerpt(v.name) + " in " + Excerpt(path) + " cannot be written");
    std::size_t lineStart = out_.size();
    if (v.name.empty()) {
      out_ += u'@';
    } else {
      AppendQuoted(out_, v.name);
    }
    out_ += u'=';
    std::u16string str;
    // Text that the quoted form cannot carry, such as a REG_SZ with an inner NUL, falls through to
    // hex(1). A REG_DWORD whose data is not exactly 4 bytes likewise becomes hex(4).
    if (v.type == reg::Sz && AsPlainText(v.data, str)) {
      AppendQuoted(out_, str);
    } else if (v.type == reg::Dword && v.data.size() == 4) {
      std::uint32_t n = 0;
      // Reassembles the little-endian bytes: 2a 00 00 00 gives 0x0000002a.
      for (int i = 3; i >= 0; --i) n = (n << 8) | std::to_integer<std::uint32_t>(v.data[i]);
      out_ += u"dword:";
      AppendHexNumber(out_, n, 8);
    } else {
      out_ += u"hex";
      if (v.type != reg::Binary) {
        out_ += u'(';
        AppendHexNumber(out_, v.type, 1);
        out_ += u')';
      }
      out_ += u':';
      for (std::size_t i = 0; i < v.data.size(); ++i) {
        AppendHexNumber(out_, std::to_integer<std::uint32_t>(v.data[i]), 2);
        if (i + 1 == v.data.size()) break;
        out_ += u',';
        // Once a line passes 76 units, it ends in a backslash and the next starts with two spaces.
        // lineStart is placed before the indent, so the indent counts toward the next line's
        // width.
        if (out_.size() - lineStart > kHexLineWidth) {
          out_ += u"\\\r\n  ";
          lineStart = out_.size() - 2;
        }
        // Bounded while writing too: a huge value is refused before it is all in memory.
        if (out_.size() > kRegFileMaxBytes / 2)
          return Fail(0, "the registry takes more than " + std::to_string(kRegFileMaxBytes) + " bytes as a file");
      }
    }
    out_ += u"\r\n";
    return {};
  }

  std::u16string out_;
  std::size_t entries_ = 0;
};

}  // namespace

RegFileStatus ParseRegFile(std::string_view bytes, RegistryTree& tree) {
  // Checked before decoding, so oversized input is never decoded.
  if (bytes.size() > kRegFileMaxBytes)
    return Fail(0, "file of " + std::to_string(bytes.size()) + " bytes is larger than the limit of " +
                       std::to_string(kRegFileMaxBytes) + " bytes");
  std::u16string text;
  if (auto s = Decode(bytes, text); !s) return s;
  // Parsing goes into a fresh tree that is moved into `tree` only on success, so a failing file
  // leaves the caller's tree as it was.
  RegistryTree result;
  if (auto s = Parser(text).Run(result); !s) return s;
  tree = std::move(result);
  return {};
}

RegFileStatus FormatRegFile(const RegistryTree& tree, std::string& bytes) {
  bytes.clear();
  Writer writer;
  if (auto s = writer.Run(tree); !s) return s;
  const std::u16string& text = writer.Text();
  // The final size is the two-byte mark plus two bytes per unit.
  if (2 + text.size() * 2 > kRegFileMaxBytes)
    return Fail(0, "the registry takes more than " + std::to_string(kRegFileMaxBytes) + " bytes as a file");
  bytes.reserve(2 + text.size() * 2);
  // The FF FE mark, then each unit low byte first: the form that Decode recognises.
  bytes += '\xFF';
  bytes += '\xFE';
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return {};
}

}  // namespace vellicor::platform::sim
