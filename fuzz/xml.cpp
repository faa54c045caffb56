// The XML tokenizer of the package parts: every token of a document, attributes looked up,
// and the element helpers (ReadText, Skip) on the way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "spreadsheet/xlsx/XmlReader.h"

using namespace vellicor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string doc(reinterpret_cast<const char*>(data), size);
  xlsx::XmlLimits limits;
  limits.maxDepth = 64;
  try {
    xlsx::PrepareXmlText(doc);
    xlsx::XmlReader r(doc, limits);
    std::size_t depth = 0, tokens = 0;
    for (;;) {
      xlsx::XmlReader::Token t = r.Next();
      VELLICOR_FUZZ_CHECK(++tokens <= 4 * doc.size() + 4);  // every token consumes input
      if (t == xlsx::XmlReader::Token::Eof) break;
      if (t == xlsx::XmlReader::Token::Start) {
        VELLICOR_FUZZ_CHECK(r.Depth() == depth + 1 && r.Depth() <= limits.maxDepth);
        depth = r.Depth();
        (void)r.Attr("val");
        (void)r.Attr(xlsx::Ns::Relationships, "id");
        // Some elements by their content, the rest token by token.
        if (r.Name().size() % 3 == 1) {
          (void)r.ReadText();
          --depth;
        } else if (r.Name().size() % 3 == 2) {
          r.Skip();
          --depth;
        }
      } else if (t == xlsx::XmlReader::Token::End) {
        VELLICOR_FUZZ_CHECK(r.Depth() == depth);
        --depth;
      } else {
        (void)r.Text();
      }
    }
    // Only a whole document reaches the end: every element closed.
    VELLICOR_FUZZ_CHECK(depth == 0);
  } catch (const xlsx::XmlError&) {
  }
  return 0;
}
