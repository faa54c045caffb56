// A small strict pull tokenizer for the XML parts of a workbook package.
//
// It reads one UTF-8 document held in memory (see PrepareXmlText for UTF-16 parts) and hands
// out start tags, end tags and text, one at a time, without building a tree. It checks
// well-formedness (matching tags, quoted and unique attributes, legal characters, references)
// and refuses any document type declaration, so no entity can be declared and none expanded:
// only the five predefined entities and numeric character references exist.
//
// Namespaces are resolved only as far as the reader needs them: each element and prefixed
// attribute gets one of the known namespace ids below, everything else is Ns::Other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vellicor::xlsx {

// A malformed document. The message carries the line ("line 3: ...").
class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Ns : std::uint8_t {
  None,                  // no namespace (unprefixed attributes, documents without xmlns)
  Main,                  // SpreadsheetML, transitional or strict
  Relationships,         // officeDocument relationships (r:id), transitional or strict
  Drawing,               // DrawingML main (theme parts)
  PackageRelationships,  // .rels parts
  ContentTypes,          // [Content_Types].xml
  Xml,                   // the xml: prefix
  Other,
};

struct XmlLimits {
  std::size_t maxDepth = 256;        // nesting of elements
  std::size_t maxAttributes = 128;   // per element
  std::size_t maxNameLength = 512;   // bytes of a tag or attribute name
  std::size_t maxBindings = 256;     // namespace declarations in scope at once
};

// Converts a part's bytes to what XmlReader reads: UTF-16 (with a byte-order mark) becomes
// UTF-8, a UTF-8 byte-order mark is dropped. Throws XmlError for broken UTF-16.
void PrepareXmlText(std::string& bytes);

class XmlReader {
 public:
  enum class Token { Start, End, Text, Eof };

  // `doc` must outlive the reader.
  explicit XmlReader(std::string_view doc, const XmlLimits& limits = {});

  // The next token. An empty element <a/> gives Start then End.
  Token Next();

  // Start and End: the element's local name and namespace; depth 1 is the root.
  std::string_view Name() const { return local_; }
  Ns Namespace() const { return ns_; }
  bool Is(Ns ns, std::string_view local) const { return ns_ == ns && local_ == local; }
  std::size_t Depth() const { return depth_; }

  // Start only: an unprefixed attribute by local name, or a prefixed one by namespace; the value
  // has its references decoded. Views stay valid until the next call of Next().
  std::optional<std::string_view> Attr(std::string_view local) const;
  std::optional<std::string_view> Attr(Ns ns, std::string_view local) const;

  // Text: character data with references decoded (CDATA sections come as their own tokens).
  std::string_view Text() const { return text_; }

  // After a Start: the concatenated text content of the element, up to and including its end
  // tag; child elements are skipped with their content. Valid until the next call.
  std::string_view ReadText();
  // After a Start: skips the element's content and its end tag.
  void Skip();

  // Line of the reader's position, 1-based.
  std::size_t Line() const;
  [[noreturn]] void Fail(std::string_view what) const;

 private:
  struct Attribute {
    std::string_view prefix, local, value;
  };
  struct Binding {
    std::string_view prefix;
    Ns ns;
    std::size_t depth;
  };

  Token ReadMarkup();
  void ReadStartTag();
  void ReadEndTag();
  void ReadComment();
  void ReadProcessingInstruction();
  void ReadCData();
  std::string_view ReadName();
  void SkipSpace();
  std::string_view DecodeValue(std::string_view raw, bool attribute);
  void AppendReference(std::string& out, std::size_t& i, std::string_view raw);
  Ns Resolve(std::string_view prefix) const;
  static Ns Classify(std::string_view uri);

  std::string_view doc_;
  XmlLimits limits_;
  std::size_t pos_ = 0;
  bool sawRoot_ = false;
  bool rootClosed_ = false;
  bool pendingEnd_ = false;  // an empty element's End is still to come

  std::vector<std::string_view> open_;  // qualified names of open elements
  std::vector<Binding> bindings_;
  std::vector<Attribute> attrs_;
  std::deque<std::string> decoded_;  // storage of decoded values (deque: stable addresses)
  std::size_t decodedUsed_ = 0;
  std::string textBuffer_;

  std::string_view local_, text_;
  Ns ns_ = Ns::None;
  std::size_t depth_ = 0;
};

// Calls f() for each child element of the element whose Start the reader stands on, with the
// reader on the child's Start; f may read the child to its end or leave it (the rest of it is
// skipped). Returns after the element's End.
template <typename F>
void ForEachChild(XmlReader& r, F&& f) {
  std::size_t depth = r.Depth();
  for (;;) {
    XmlReader::Token t = r.Next();
    if (t == XmlReader::Token::End && r.Depth() == depth) return;
    if (t == XmlReader::Token::Start && r.Depth() == depth + 1) f();
  }
}

}  // namespace vellicor::xlsx
