/*
 * A pull parser for XML 1.0 over text already in memory: Next steps through the document and
 * reports a start tag, end tag, text piece or the end, and after a start tag its local name,
 * namespace and attributes can be read. Names and values are views into the document where nothing
 * needed decoding, otherwise into buffers the reader reuses, so a view from an earlier token can
 * change. Namespace declarations live on a stack tagged with the depth of the element that made
 * them and are dropped when it closes. PrepareXmlText must run on the bytes first, since the
 * parser reads only UTF-8. DTDs are refused, and XmlLimits caps depth, attributes, names and
 * bindings.
 */
#include "spreadsheet/xlsx/XmlReader.h"

#include <algorithm>
#include <cstring>

namespace vellicor::xlsx {

namespace {

// The four characters XML counts as white space.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Any byte of 0x80 or above passes, so non-ASCII name characters are accepted byte by byte without
// decoding UTF-8.
bool IsNameStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}
bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Bytes that need a second look inside text and attribute values.
enum : unsigned char { kPlain = 0, kLess, kAmp, kCr, kControl, kBracket, kWhite };
// Built at compile time; bytes not set stay kPlain. Tab and line feed are kWhite and carriage
// return is kCr, so the remaining bytes below 0x20 are the controls refused in text, attributes
// and CDATA. ']' is flagged so text can be searched for "]]>".
struct ByteClass {
  unsigned char table[256];
  constexpr ByteClass() : table{} {
    for (int c = 0; c < 0x20; ++c) table[c] = kControl;
    table[static_cast<unsigned char>('\t')] = kWhite;
    table[static_cast<unsigned char>('\n')] = kWhite;
    table[static_cast<unsigned char>('\r')] = kCr;
    table[static_cast<unsigned char>('<')] = kLess;
    table[static_cast<unsigned char>('&')] = kAmp;
    table[static_cast<unsigned char>(']')] = kBracket;
  }
};
constexpr ByteClass kClass;

// Writes one code point as one to four bytes; for example 0xE9 becomes 0xC3 0xA9. Callers keep cp
// at or below 0x10FFFF.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The characters XML 1.0 allows: tab, line feed, carriage return and the ranges above them,
// leaving out surrogates, 0xFFFE and 0xFFFF.
bool IsXmlChar(std::uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Folds ASCII letters only; used for the declaration's target and encoding names.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// A UTF-8 byte order mark is dropped and the text kept. UTF-16 is recognised by its byte order
// mark, or without one by "<?" with zero bytes between, and is rewritten as UTF-8. Any other bytes
// are left as they are.
void PrepareXmlText(std::string& bytes) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    bytes.erase(0, 3);
    return;
  }
  bool le = false, be = false;
  std::size_t start = 0;
  if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) { le = true; start = 2; }
  else if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) { be = true; start = 2; }
  else if (bytes.size() >= 4 && at(0) == '<' && at(1) == 0 && at(2) == '?' && at(3) == 0) le = true;
  else if (bytes.size() >= 4 && at(0) == 0 && at(1) == '<' && at(2) == 0 && at(3) == '?') be = true;
  if (!le && !be) return;
  // The bytes are counted after the byte order mark, so FF FE 3C 00 passes and yields "<".
  if ((bytes.size() - start) % 2 != 0) throw XmlError("UTF-16 text with an odd number of bytes");
  std::string out;
  out.reserve((bytes.size() - start) / 2 + 16);
  for (std::size_t i = start; i < bytes.size(); i += 2) {
    std::uint32_t u = le ? (at(i) | (at(i + 1) << 8)) : ((at(i) << 8) | at(i + 1));
    // A high surrogate must be followed by a low one; D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    if (u >= 0xD800 && u <= 0xDBFF) {
      // Fewer than four bytes left means the low half is missing.
      if (i + 3 >= bytes.size()) throw XmlError("UTF-16 text ends inside a surrogate pair");
      std::uint32_t lo = le ? (at(i + 2) | (at(i + 3) << 8)) : ((at(i + 2) << 8) | at(i + 3));
      if (lo < 0xDC00 || lo > 0xDFFF) throw XmlError("unpaired UTF-16 surrogate");
      u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
      i += 2;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      throw XmlError("unpaired UTF-16 surrogate");
    }
    AppendUtf8(out, u);
  }
  bytes.swap(out);
}

XmlReader::XmlReader(std::string_view doc, const XmlLimits& limits) : doc_(doc), limits_(limits) {
  open_.reserve(16);
  attrs_.reserve(16);
}

// Counts line feeds up to the current position; Fail calls it when building an error message.
std::size_t XmlReader::Line() const {
  std::size_t end = std::min(pos_, doc_.size());
  return 1 + static_cast<std::size_t>(std::count(doc_.begin(), doc_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// Always throws; Resolve relies on this, having no return after its call.
void XmlReader::Fail(std::string_view what) const {
  throw XmlError("malformed XML at line " + std::to_string(Line()) + ": " + std::string(what));
}

// Transitional and strict namespace names map to the same value, so callers treat both forms
// alike; an empty name, as from xmlns="", maps to None.
Ns XmlReader::Classify(std::string_view uri) {
  if (uri.empty()) return Ns::None;
  if (uri == "http://schemas.openxmlformats.org/spreadsheetml/2006/main" || uri == "http://purl.oclc.org/ooxml/spreadsheetml/main")
    return Ns::Main;
  if (uri == "http://schemas.openxmlformats.org/officeDocument/2006/relationships" ||
      uri == "http://purl.oclc.org/ooxml/officeDocument/relationships")
    return Ns::Relationships;
  if (uri == "http://schemas.openxmlformats.org/drawingml/2006/main" || uri == "http://purl.oclc.org/ooxml/drawingml/main")
    return Ns::Drawing;
  if (uri == "http://schemas.openxmlformats.org/package/2006/relationships") return Ns::PackageRelationships;
  if (uri == "http://schemas.openxmlformats.org/package/2006/content-types") return Ns::ContentTypes;
  if (uri == "http://www.w3.org/XML/1998/namespace") return Ns::Xml;
  return Ns::Other;
}

// Searches the innermost declarations first, so a nested redeclaration shadows an outer one. An
// empty prefix with no default binding is in no namespace; any other undeclared prefix fails.
Ns XmlReader::Resolve(std::string_view prefix) const {
  if (prefix == "xml") return Ns::Xml;
  for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it)
    if (it->prefix == prefix) return it->ns;
  if (prefix.empty()) return Ns::None;
  Fail("undeclared namespace prefix '" + std::string(prefix) + "'");
}

// Only unprefixed attributes, which belong to no namespace whatever the default namespace is.
std::optional<std::string_view> XmlReader::Attr(std::string_view local) const {
  for (const auto& a : attrs_)
    if (a.prefix.empty() && a.local == local) return a.value;
  return std::nullopt;
}

// Namespace declarations are skipped, and each prefix is resolved against the bindings in scope at
// the time of the call.
std::optional<std::string_view> XmlReader::Attr(Ns ns, std::string_view local) const {
  for (const auto& a : attrs_)
    if (!a.prefix.empty() && a.local == local && a.prefix != "xmlns" && Resolve(a.prefix) == ns) return a.value;
  return std::nullopt;
}

void XmlReader::SkipSpace() {
  while (pos_ < doc_.size() && IsSpace(doc_[pos_])) ++pos_;
}

// Names of up to maxNameLength bytes pass: the check runs before each further byte is taken, so
// with a limit of 3 "abc" passes and "abcd" fails.
std::string_view XmlReader::ReadName() {
  std::size_t start = pos_;
  if (pos_ >= doc_.size() || !IsNameStart(static_cast<unsigned char>(doc_[pos_]))) Fail("a name was expected");
  ++pos_;
  while (pos_ < doc_.size() && IsNameChar(static_cast<unsigned char>(doc_[pos_]))) {
    if (pos_ - start >= limits_.maxNameLength) Fail("name longer than " + std::to_string(limits_.maxNameLength) + " bytes");
    ++pos_;
  }
  return doc_.substr(start, pos_ - start);
}

void XmlReader::AppendReference(std::string& out, std::size_t& i, std::string_view raw) {
  // raw[i] is '&'; on return i is past the ';'.
  std::size_t semi = raw.find(';', i + 1);
  // The ';' must come within 12 bytes of the '&', which leaves room for every predefined entity
  // and every in-range character reference.
  if (semi == std::string_view::npos || semi - i > 12) Fail("unterminated character or entity reference");
  std::string_view ref = raw.substr(i + 1, semi - i - 1);
  i = semi + 1;
  if (ref == "lt") { out += '<'; return; }
  if (ref == "gt") { out += '>'; return; }
  if (ref == "amp") { out += '&'; return; }
  if (ref == "quot") { out += '"'; return; }
  if (ref == "apos") { out += '\''; return; }
  if (ref.size() >= 2 && ref[0] == '#') {
    // Example: "&#233;" gives 233 and the bytes C3 A9; "&#0;" parses but fails IsXmlChar; "&#x;"
    // fails as empty.
    std::uint32_t cp = 0;
    // Only a lower-case 'x' marks hex, as XML requires; in "&#X41;" the 'X' fails as a bad digit.
    bool hex = ref[1] == 'x';
    std::size_t k = hex ? 2 : 1;
    if (k >= ref.size()) Fail("empty character reference");
    for (; k < ref.size(); ++k) {
      char c = ref[k];
      std::uint32_t d;
      if (c >= '0' && c <= '9') d = static_cast<std::uint32_t>(c - '0');
      else if (hex && c >= 'a' && c <= 'f') d = static_cast<std::uint32_t>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F') d = static_cast<std::uint32_t>(c - 'A' + 10);
      else Fail("bad character reference &" + std::string(ref) + ";");
      cp = cp * (hex ? 16 : 10) + d;
      // Checking after each digit keeps cp from overflowing, since before the multiply it is at
      // most 0x10FFFF.
      if (cp > 0x10FFFF) Fail("character reference out of range");
    }
    if (!IsXmlChar(cp)) Fail("character reference to a character XML does not allow");
    AppendUtf8(out, cp);
    return;
  }
  Fail("unknown entity &" + std::string(ref) + "; (documents have no DTD, so only the predefined entities exist)");
}

// Decodes references and normalises line ends (and, in attributes, white space) of a value
// whose raw text was already checked to hold no '<'.
std::string_view XmlReader::DecodeValue(std::string_view raw, bool attribute) {
  // When nothing needs changing, the raw view is returned with no copy. Each attribute value gets
  // its own slot in decoded_, reused from the next start tag on, so all values of one tag stay
  // valid together. Text shares textBuffer_, which the next decoded text or CDATA overwrites.
  bool special = false;
  for (char c : raw) {
    unsigned char k = kClass.table[static_cast<unsigned char>(c)];
    if (k == kAmp || k == kCr || (attribute && k == kWhite)) { special = true; break; }
  }
  if (!special) return raw;
  std::string* out;
  if (attribute) {
    if (decodedUsed_ == decoded_.size()) decoded_.emplace_back();
    out = &decoded_[decodedUsed_++];
  } else {
    out = &textBuffer_;
  }
  out->clear();
  out->reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    char c = raw[i];
    if (c == '&') {
      AppendReference(*out, i, raw);
      continue;
    }
    // A CR LF pair and a lone CR both become one line feed.
    if (c == '\r') {
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      c = '\n';
    }
    // Attribute white space becomes spaces only for literal characters; a reference such as &#10;
    // is decoded above and keeps its line feed.
    if (attribute && (c == '\n' || c == '\t')) c = ' ';
    *out += c;
    ++i;
  }
  return *out;
}

void XmlReader::ReadComment() {
  // pos_ is past "<!--".
  std::size_t end = doc_.find("--", pos_);
  if (end == std::string_view::npos) Fail("unterminated comment");
  if (end + 2 >= doc_.size() || doc_[end + 2] != '>') Fail("'--' inside a comment");
  pos_ = end + 3;
}

void XmlReader::ReadProcessingInstruction() {
  // pos_ is at "<?".
  std::size_t start = pos_;
  pos_ += 2;
  std::string_view target = ReadName();
  std::size_t end = doc_.find("?>", pos_);
  if (end == std::string_view::npos) Fail("unterminated processing instruction");
  // Targets matching "xml" in any case are reserved: only the exact lower-case declaration at the
  // very start of the document is allowed. Its encoding must name UTF-8, UTF-16 or ASCII; UTF-16
  // is accepted because PrepareXmlText has already converted such text. Other instructions are
  // skipped unread.
  if (EqualsAsciiNoCase(target, "xml")) {
    if (start != 0 || target != "xml") Fail("misplaced XML declaration");
    std::string_view decl = doc_.substr(pos_, end - pos_);
    std::size_t enc = decl.find("encoding");
    if (enc != std::string_view::npos) {
      std::size_t q = decl.find_first_of("\"'", enc);
      std::size_t q2 = q == std::string_view::npos ? q : decl.find(decl[q], q + 1);
      if (q2 == std::string_view::npos) Fail("bad encoding in the XML declaration");
      std::string_view name = decl.substr(q + 1, q2 - q - 1);
      if (!EqualsAsciiNoCase(name, "utf-8") && !EqualsAsciiNoCase(name, "utf8") && !EqualsAsciiNoCase(name, "utf-16") &&
          !EqualsAsciiNoCase(name, "us-ascii"))
        Fail("unsupported encoding '" + std::string(name) + "'");
    }
  }
  pos_ = end + 2;
}

void XmlReader::ReadCData() {
  // pos_ is past "<![CDATA[".
  std::size_t end = doc_.find("]]>", pos_);
  if (end == std::string_view::npos) Fail("unterminated CDATA section");
  std::string_view raw = doc_.substr(pos_, end - pos_);
  for (char c : raw)
    if (kClass.table[static_cast<unsigned char>(c)] == kControl) Fail("control character in CDATA section");
  pos_ = end + 3;
  // Without a carriage return the section is reported as a view into the document; otherwise its
  // line ends are normalised into textBuffer_.
  if (raw.find('\r') == std::string_view::npos) {
    text_ = raw;
    return;
  }
  textBuffer_.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r') {
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      textBuffer_ += '\n';
    } else {
      textBuffer_ += raw[i];
    }
  }
  text_ = textBuffer_;
}

void XmlReader::ReadStartTag() {
  // pos_ is past '<'.
  if (rootClosed_) Fail("content after the root element");
  std::string_view qname = ReadName();
  if (open_.size() >= limits_.maxDepth) Fail("elements nested deeper than " + std::to_string(limits_.maxDepth));
  attrs_.clear();
  decodedUsed_ = 0;
  // Declarations on this tag are bound at the element's own depth, so they apply to its name and
  // attributes and are popped when it closes.
  std::size_t depth = open_.size() + 1;
  bool empty = false;
  for (;;) {
    std::size_t before = pos_;
    SkipSpace();
    if (pos_ >= doc_.size()) Fail("unterminated start tag <" + std::string(qname) + ">");
    char c = doc_[pos_];
    if (c == '>') { ++pos_; break; }
    if (c == '/') {
      if (pos_ + 1 >= doc_.size() || doc_[pos_ + 1] != '>') Fail("'/' not followed by '>'");
      pos_ += 2;
      empty = true;
      break;
    }
    // An attribute must follow white space, so <a x="1"y="2"> fails here.
    if (pos_ == before) Fail("white space expected between attributes");
    std::string_view name = ReadName();
    SkipSpace();
    if (pos_ >= doc_.size() || doc_[pos_] != '=') Fail("'=' expected after attribute " + std::string(name));
    ++pos_;
    SkipSpace();
    if (pos_ >= doc_.size() || (doc_[pos_] != '"' && doc_[pos_] != '\'')) Fail("quoted attribute value expected");
    char quote = doc_[pos_++];
    std::size_t vstart = pos_;
    for (;;) {
      if (pos_ >= doc_.size()) Fail("unterminated attribute value");
      char v = doc_[pos_];
      if (v == quote) break;
      unsigned char k = kClass.table[static_cast<unsigned char>(v)];
      if (k == kLess) Fail("'<' in an attribute value");
      if (k == kControl) Fail("control character in an attribute value");
      ++pos_;
    }
    std::string_view raw = doc_.substr(vstart, pos_ - vstart);
    ++pos_;
    if (attrs_.size() >= limits_.maxAttributes) Fail("more than " + std::to_string(limits_.maxAttributes) + " attributes");
    Attribute a;
    std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
      a.local = name;
    } else {
      a.prefix = name.substr(0, colon);
      a.local = name.substr(colon + 1);
      if (a.prefix.empty() || a.local.empty() || a.local.find(':') != std::string_view::npos) Fail("bad attribute name " + std::string(name));
    }
    a.value = DecodeValue(raw, true);
    if (a.prefix.empty() && a.local == "xmlns") bindings_.push_back({std::string_view{}, Classify(a.value), depth});
    else if (a.prefix == "xmlns") {
      if (a.value.empty()) Fail("empty namespace name for prefix " + std::string(a.local));
      bindings_.push_back({a.local, Classify(a.value), depth});
    }
    attrs_.push_back(a);
  }
  // Duplicate attributes.
  if (attrs_.size() > 1) {
    // Duplicates are found by comparing prefix and local name as written: small tags are checked
    // pair by pair, larger ones by sorting the names.
    auto same = [](const Attribute& x, const Attribute& y) { return x.prefix == y.prefix && x.local == y.local; };
    if (attrs_.size() <= 16) {
      for (std::size_t i = 0; i < attrs_.size(); ++i)
        for (std::size_t j = i + 1; j < attrs_.size(); ++j)
          if (same(attrs_[i], attrs_[j])) Fail("duplicate attribute " + std::string(attrs_[i].local));
    } else {
      std::vector<std::pair<std::string_view, std::string_view>> names;
      names.reserve(attrs_.size());
      for (const auto& a : attrs_) names.emplace_back(a.prefix, a.local);
      std::sort(names.begin(), names.end());
      if (std::adjacent_find(names.begin(), names.end()) != names.end()) Fail("duplicate attribute");
    }
  }
  if (bindings_.size() > limits_.maxBindings) Fail("more than " + std::to_string(limits_.maxBindings) + " namespace declarations in scope");
  // Prefixes are resolved only after the whole tag has been read, so a prefix declared later in
  // the same tag is still valid, as in <x:a x:b="1" xmlns:x="u">.
  for (const auto& a : attrs_)
    if (!a.prefix.empty() && a.prefix != "xmlns") Resolve(a.prefix);  // undeclared prefixes are errors
  open_.push_back(qname);
  std::size_t colon = qname.find(':');
  std::string_view prefix, local = qname;
  if (colon != std::string_view::npos) {
    prefix = qname.substr(0, colon);
    local = qname.substr(colon + 1);
    if (prefix.empty() || local.empty() || local.find(':') != std::string_view::npos) Fail("bad element name " + std::string(qname));
  }
  local_ = local;
  ns_ = Resolve(prefix);
  // depth_ now counts this element, the same value its end token will report.
  depth_ = open_.size();
  sawRoot_ = true;
  // A self-closing tag reports Start now and its End on the next call.
  pendingEnd_ = empty;
}

void XmlReader::ReadEndTag() {
  // pos_ is past "</".
  std::string_view qname = ReadName();
  SkipSpace();
  if (pos_ >= doc_.size() || doc_[pos_] != '>') Fail("'>' expected in end tag");
  ++pos_;
  if (open_.empty()) Fail("end tag </" + std::string(qname) + "> without a start tag");
  if (open_.back() != qname)
    Fail("end tag </" + std::string(qname) + "> does not match <" + std::string(open_.back()) + ">");
  // The end token's name and namespace are resolved before this element's bindings are popped, so
  // it reports the same namespace as its start.
  std::size_t colon = qname.find(':');
  local_ = colon == std::string_view::npos ? qname : qname.substr(colon + 1);
  ns_ = Resolve(colon == std::string_view::npos ? std::string_view{} : qname.substr(0, colon));
  depth_ = open_.size();
  open_.pop_back();
  while (!bindings_.empty() && bindings_.back().depth > open_.size()) bindings_.pop_back();
  if (open_.empty()) rootClosed_ = true;
}

XmlReader::Token XmlReader::Next() {
  // Finishes a self-closing tag with the same bookkeeping as ReadEndTag.
  if (pendingEnd_) {
    pendingEnd_ = false;
    depth_ = open_.size();
    open_.pop_back();
    while (!bindings_.empty() && bindings_.back().depth > open_.size()) bindings_.pop_back();
    if (open_.empty()) rootClosed_ = true;
    return Token::End;
  }
  for (;;) {
    if (pos_ >= doc_.size()) {
      if (!open_.empty()) Fail("the document ends inside <" + std::string(open_.back()) + ">");
      if (!sawRoot_) Fail("no root element");
      return Token::Eof;
    }
    if (doc_[pos_] != '<') {
      // Character data up to the next markup.
      std::size_t start = pos_;
      // Text runs to the next '<', found with memchr; the bytes in between have not been checked
      // yet, so each is screened here for controls and "]]>".
      const void* lt = std::memchr(doc_.data() + pos_, '<', doc_.size() - pos_);
      std::size_t end = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - doc_.data()) : doc_.size();
      std::string_view raw = doc_.substr(start, end - start);
      for (std::size_t i = 0; i < raw.size(); ++i) {
        unsigned char k = kClass.table[static_cast<unsigned char>(raw[i])];
        if (k == kControl) { pos_ = start + i; Fail("control character in text"); }
        if (k == kBracket && raw.compare(i, 3, "]]>") == 0) { pos_ = start + i; Fail("']]>' in text"); }
      }
      pos_ = end;
      // White space outside the root, before or after it, is skipped; anything else there fails.
      if (open_.empty()) {
        for (char c : raw)
          if (!IsSpace(c)) { pos_ = start; Fail("text outside the root element"); }
        continue;
      }
      text_ = DecodeValue(raw, false);
      return Token::Text;
    }
    // Markup.
    if (doc_.compare(pos_, 4, "<!--") == 0) {
      pos_ += 4;
      ReadComment();
      continue;
    }
    // Comments and processing instructions are allowed anywhere, inside or outside the root.
    if (doc_.compare(pos_, 2, "<?") == 0) {
      ReadProcessingInstruction();
      continue;
    }
    if (doc_.compare(pos_, 9, "<![CDATA[") == 0) {
      if (open_.empty()) Fail("CDATA section outside the root element");
      pos_ += 9;
      ReadCData();
      return Token::Text;
    }
    if (doc_.compare(pos_, 9, "<!DOCTYPE") == 0) Fail("document type declarations (DTD) are not allowed");
    if (doc_.compare(pos_, 2, "<!") == 0) Fail("unexpected markup declaration");
    if (doc_.compare(pos_, 2, "</") == 0) {
      pos_ += 2;
      ReadEndTag();
      return Token::End;
    }
    ++pos_;
    ReadStartTag();
    return Token::Start;
  }
}

// Called right after a start tag: gathers its text up to the matching end tag, skipping child
// elements along with their text, so <t>a<x>b</x>c</t> gives "ac". A single piece is returned as
// its own view; several are joined and left in textBuffer_. An empty element gives an empty view.
std::string_view XmlReader::ReadText() {
  std::size_t depth = depth_;
  std::string_view first;
  std::string joined;
  int pieces = 0;
  for (;;) {
    Token t = Next();
    if (t == Token::End && depth_ == depth) break;
    if (t == Token::Start) {
      Skip();
    } else if (t == Token::Text) {
      // For <t>a&amp;b<![CDATA[c]]></t>, the first piece lives in textBuffer_ and is copied at
      // once, then "c" is appended, giving "a&bc".
      if (pieces == 0) {
        first = text_;
        // The view may point into textBuffer_, which the next text token reuses.
        if (!first.empty() && first.data() == textBuffer_.data()) { joined.assign(first); pieces = 2; continue; }
      } else {
        if (pieces == 1) joined.assign(first);
        joined.append(text_);
      }
      pieces = pieces == 0 ? 1 : 2;
    }
  }
  if (pieces < 2) return first;
  textBuffer_ = std::move(joined);
  return textBuffer_;
}

// Call right after a start tag: child end tags report deeper depths, so only the element's own end
// stops the loop; for a self-closing tag that end is the very next token.
void XmlReader::Skip() {
  std::size_t depth = depth_;
  for (;;) {
    Token t = Next();
    if (t == Token::End && depth_ == depth) return;
  }
}

}  // namespace vellicor::xlsx
