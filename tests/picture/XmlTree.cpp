/*
 * Parses a whole string as XML with one cursor, so tests can check the XML the picture writes.
 * ParseXml builds a Reader that holds the caller's text by reference, so the Reader lives only for
 * that call. Run checks every byte as UTF-8 and XML 1.0 characters, skips an optional declaration,
 * and reads comments and whitespace around exactly one root element. Element then descends
 * recursively, using Name for tags and Chars for attribute values and text. A failed check throws
 * a message with the cursor's byte offset; Run stores it as the document's error and drops the
 * partial tree.
 */
#include "picture/XmlTree.h"

#include <cstdint>

namespace vellicor::testing {

namespace {

class Reader {
 public:
  explicit Reader(const std::string& s) : s_(s) {}

  XmlDocument Run() {
    XmlDocument doc;
    try {
      CheckCharacters();
      // The declaration is recognised only at byte 0 and skipped without reading its contents.
      // With anything before it, even whitespace, '<?' reaches Element and fails as a bad name.
      if (s_.compare(0, 5, "<?xml") == 0) {
        std::size_t end = s_.find("?>");
        if (end == std::string::npos) Fail("unterminated declaration");
        i_ = end + 2;
      }
      Misc(doc);
      if (!At("<")) Fail("no root element");
      doc.root = Element(doc, 0);
      Misc(doc);
      if (i_ != s_.size()) Fail("content after the root element");
    } catch (const std::string& e) {
      doc.error = e;
      doc.root.reset();
    }
    return doc;
  }

 private:
  // The offset is i_ when the throw happens, so CheckCharacters moves i_ to the bad sequence
  // before failing.
  [[noreturn]] void Fail(const std::string& why) { throw why + " at byte " + std::to_string(i_); }
  bool At(const char* t) const { return s_.compare(i_, std::char_traits<char>::length(t), t) == 0; }
  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
  }
  void Misc(XmlDocument& doc) {
    for (;;) {
      Space();
      if (At("<!--")) Comment(doc);
      else return;
    }
  }
  // Called with the cursor on '<!--'. The first '--' after it must begin '-->', so '<!-- a -- b
  // -->' fails. Comments from anywhere in the document go into doc.comments in reading order.
  void Comment(XmlDocument& doc) {
    std::size_t end = s_.find("--", i_ + 4);
    if (end == std::string::npos) Fail("unterminated comment");
    if (s_.compare(end, 3, "-->") != 0) Fail("\"--\" inside a comment");
    doc.comments.push_back(s_.substr(i_ + 4, end - i_ - 4));
    i_ = end + 3;
  }
  static bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '-' ||
           c == '.' || static_cast<unsigned char>(c) >= 0x80;
  }
  std::string Name() {
    std::size_t start = i_;
    // Later characters may be '-', '.' or digits, but a first one may not. Bytes 0x80 and up count
    // as name characters, so non-ASCII names pass undecoded.
    if (i_ >= s_.size() || !NameChar(s_[i_]) || s_[i_] == '-' || s_[i_] == '.' || (s_[i_] >= '0' && s_[i_] <= '9'))
      Fail("bad name");
    while (i_ < s_.size() && NameChar(s_[i_])) ++i_;
    return s_.substr(start, i_ - start);
  }
  // Text up to `stop`, with references resolved.
  std::string Chars(char stop) {
    std::string out;
    while (i_ < s_.size() && s_[i_] != stop) {
      char c = s_[i_];
      if (c == '<') {
        if (stop == '<') break;
        Fail("'<' in an attribute value");
      }
      if (c == '&') {
        std::size_t semi = s_.find(';', i_);
        // The span from '&' to ';' is capped at 12 bytes, so a stray '&' cannot pair with a
        // distant ';'.
        if (semi == std::string::npos || semi - i_ > 12) Fail("bad reference");
        std::string ref = s_.substr(i_ + 1, semi - i_ - 1);
        if (ref == "amp") out += '&';
        else if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
          // '&#x41;' gives ref '#x41', so v = 4*16+1 = 65, appended as 'A'. Checking the range
          // after each digit keeps v below 0x110000 before the next multiply, so v cannot
          // overflow. A bare '#x' leaves v at 0, which Allowed rejects.
          std::uint32_t v = 0;
          bool hex = ref[1] == 'x';
          for (std::size_t k = hex ? 2 : 1; k < ref.size(); ++k) {
            char d = ref[k];
            int digit = d >= '0' && d <= '9' ? d - '0' : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10 : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
            if (digit < 0) Fail("bad character reference");
            v = v * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            if (v > 0x10FFFF) Fail("character reference out of range");
          }
          if (!Allowed(v)) Fail("character reference to a character XML does not allow");
          // Only ASCII values are appended as themselves; any allowed value from 0x80 up becomes
          // one '?'.
          out += v < 0x80 ? static_cast<char>(v) : '?';
        } else {
          Fail("unknown entity &" + ref + ";");
        }
        i_ = semi + 1;
        continue;
      }
      out += c;
      ++i_;
    }
    return out;
  }
  std::unique_ptr<XmlElement> Element(XmlDocument& doc, int depth) {
    if (depth > 200) Fail("nesting too deep");
    ++i_;  // '<'
    auto e = std::make_unique<XmlElement>();
    e->name = Name();
    for (;;) {
      // Whitespace is measured before Space consumes it. So '<a x="1"y="2">' fails, while '<a
      // x="1">' and '<a/>' pass.
      bool spaced = i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r');
      Space();
      if (At("/>")) {
        i_ += 2;
        return e;
      }
      if (At(">")) {
        ++i_;
        break;
      }
      if (!spaced) Fail("attributes need a space between them");
      std::string key = Name();
      Space();
      if (!At("=")) Fail("attribute " + key + " without '='");
      ++i_;
      Space();
      if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) Fail("attribute " + key + " not quoted");
      char quote = s_[i_++];
      std::string value = Chars(quote);
      if (i_ >= s_.size()) Fail("unterminated attribute");
      ++i_;
      if (!e->attributes.emplace(key, value).second) Fail("attribute " + key + " given twice");
    }
    for (;;) {
      // Text before each child, comment and the end tag goes into the same string. For example,
      // '<a>x<b/>y</a>' gives a.text 'xy'.
      e->text += Chars('<');
      if (i_ >= s_.size()) Fail("element " + e->name + " not closed");
      if (At("</")) {
        i_ += 2;
        std::string end = Name();
        if (end != e->name) Fail("</" + end + "> closes <" + e->name + ">");
        Space();
        if (!At(">")) Fail("bad end tag");
        ++i_;
        return e;
      }
      if (At("<!--")) {
        Comment(doc);
        continue;
      }
      if (At("<![CDATA[") || At("<!") || At("<?")) Fail("markup the picture does not write");
      e->children.push_back(Element(doc, depth + 1));
    }
  }
  static bool Allowed(std::uint32_t c) {
    return c == 9 || c == 10 || c == 13 || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
  }
  // UTF-8 that decodes, and only characters XML 1.0 allows.
  void CheckCharacters() {
    for (std::size_t k = 0; k < s_.size();) {
      unsigned char b = static_cast<unsigned char>(s_[k]);
      std::uint32_t c;
      std::size_t n;
      // The lead byte gives the length and payload bits, and each continuation byte adds six bits.
      // For example, E2 82 AC gives 2<<12 | 2<<6 | 0x2C = 0x20AC.
      if (b < 0x80) c = b, n = 1;
      else if ((b & 0xE0) == 0xC0) c = b & 0x1F, n = 2;
      else if ((b & 0xF0) == 0xE0) c = b & 0x0F, n = 3;
      else if ((b & 0xF8) == 0xF0) c = b & 0x07, n = 4;
      else {
        i_ = k;
        Fail("bad UTF-8");
      }
      if (k + n > s_.size()) {
        i_ = k;
        Fail("cut UTF-8");
      }
      for (std::size_t m = 1; m < n; ++m) {
        unsigned char t = static_cast<unsigned char>(s_[k + m]);
        if ((t & 0xC0) != 0x80) {
          i_ = k;
          Fail("bad UTF-8");
        }
        c = (c << 6) | (t & 0x3F);
      }
      // Rejects overlong forms, such as C0 80 decoding to 0 in two bytes, along with the
      // surrogates and values above 0x10FFFF that Allowed excludes.
      if (!Allowed(c) || (n == 2 && c < 0x80) || (n == 3 && c < 0x800) || (n == 4 && c < 0x10000)) {
        i_ = k;
        Fail("character U+" + std::to_string(c) + " is not allowed");
      }
      k += n;
    }
  }

  const std::string& s_;
  std::size_t i_ = 0;
};

}  // namespace

XmlDocument ParseXml(const std::string& text) { return Reader(text).Run(); }

}  // namespace vellicor::testing
