/*
 * Checks XmlReader on small documents: how it tokenizes, decodes references and line ends,
 * resolves namespaces, and which malformed input it refuses. Trace flattens a document into
 * strings so a whole token stream compares at once, and ErrorOf reads a document to its end and
 * returns the first XmlError message, or "no error". A reader is pulled with Next until Eof, and
 * Name, Attr and Text describe the current token.
 */
#include "spreadsheet/xlsx/XmlReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellicor::xlsx {
namespace {

using ::testing::HasSubstr;
using Token = XmlReader::Token;

// Reads a whole document into a flat trace: "<a x=1>", "text", "</a>".
std::vector<std::string> Trace(std::string_view doc, const std::vector<std::string>& attrs = {}) {
  XmlReader r(doc);
  std::vector<std::string> out;
  // Start and End tokens print as tags; every other token prints its text.
  for (Token t = r.Next(); t != Token::Eof; t = r.Next()) {
    if (t == Token::Start) {
      std::string s = "<" + std::string(r.Name());
      // Only the attributes asked for are printed, in the order asked, and absent ones are
      // skipped.
      for (const auto& a : attrs)
        if (auto v = r.Attr(a)) s += " " + a + "=" + std::string(*v);
      out.push_back(s + ">");
    } else if (t == Token::End) {
      out.push_back("</" + std::string(r.Name()) + ">");
    } else {
      out.emplace_back(r.Text());
    }
  }
  return out;
}

std::string ErrorOf(std::string_view doc, const XmlLimits& limits = {}) {
  try {
    XmlReader r(doc, limits);
    // The whole document is read, as some errors only appear at its end, such as an unclosed root.
    while (r.Next() != Token::Eof) {}
  } catch (const XmlError& e) {
    return e.what();
  }
  return "no error";
}

TEST(XmlReader, DecodesReferencesCdataAndLineEnds) {
  EXPECT_THAT(Trace("<a>x &lt;&gt;&amp;&quot;&apos; &#65;&#x42;&#x20AC;</a>"),
              ::testing::ElementsAre("<a>", "x <>&\"' AB\xE2\x82\xAC", "</a>"));
  EXPECT_THAT(Trace("<a><![CDATA[<b>&amp;]]></a>"), ::testing::ElementsAre("<a>", "<b>&amp;", "</a>"));
  // Both CR LF and a lone CR become a single LF in text.
  EXPECT_THAT(Trace("<a>1\r\n2\r3</a>"), ::testing::ElementsAre("<a>", "1\n2\n3", "</a>"));
  // Attribute values: references decoded, literal white space becomes a space, &#10; stays.
  EXPECT_THAT(Trace("<a v='x&amp;y\tz\r\nw&#10;'/>", {"v"}), ::testing::ElementsAre("<a v=x&y z w\n>", "</a>"));
  // The declaration, comments and processing instructions yield no tokens, while a self-closing
  // element yields a Start and an End.
  EXPECT_THAT(Trace("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- c --><a><b/><?pi x?></a>"),
              ::testing::ElementsAre("<a>", "<b>", "</b>", "</a>"));
}

TEST(XmlReader, ResolvesNamespacesByUriNotPrefix) {
  // The main namespace is bound to prefix x with another of its URIs and relationships to rel, so
  // a match by prefix would fail here.
  XmlReader r(R"(<x:worksheet xmlns:x="http://purl.oclc.org/ooxml/spreadsheetml/main" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><x:sheet rel:id="r7" id="plain"/><other xmlns="urn:else"/></x:worksheet>)");
  ASSERT_EQ(r.Next(), Token::Start);
  EXPECT_TRUE(r.Is(Ns::Main, "worksheet"));
  ASSERT_EQ(r.Next(), Token::Start);
  EXPECT_TRUE(r.Is(Ns::Main, "sheet"));
  EXPECT_EQ(r.Attr(Ns::Relationships, "id").value_or(""), "r7");
  // An unprefixed attribute has no namespace, so Attr("id") finds it and not rel:id.
  EXPECT_EQ(r.Attr("id").value_or(""), "plain");
  ASSERT_EQ(r.Next(), Token::End);
  ASSERT_EQ(r.Next(), Token::Start);
  // A default namespace the reader does not know is reported as Other.
  EXPECT_EQ(r.Namespace(), Ns::Other);
}

TEST(XmlReader, ReadTextJoinsPiecesAndSkipsChildren) {
  XmlReader r("<t>a&amp;b<x>hidden</x><![CDATA[c]]>d</t>");
  ASSERT_EQ(r.Next(), Token::Start);
  // ReadText joins text and CDATA, drops text inside child elements and consumes the end tag, so
  // the next token is Eof.
  EXPECT_EQ(r.ReadText(), "a&bcd");
  EXPECT_EQ(r.Next(), Token::Eof);
}

TEST(XmlReader, RefusesMalformedDocuments) {
  struct Case {
    const char* doc;
    const char* message;
  };
  const Case cases[] = {
      {"<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", "document type declarations (DTD) are not allowed"},
      {"<a>&x;</a>", "unknown entity &x;"},
      {"<a>&#0;</a>", "character reference to a character XML does not allow"},
      {"<a>&#x110000;</a>", "character reference out of range"},
      {"<a>&amp</a>", "unterminated character or entity reference"},
      {"<a><b></a></b>", "end tag </a> does not match <b>"},
      {"<a>", "the document ends inside <a>"},
      {"", "no root element"},
      {"<a/><b/>", "content after the root element"},
      {"<a/>text", "text outside the root element"},
      {"<a x='1' x='2'/>", "duplicate attribute x"},
      {"<a x=1/>", "quoted attribute value expected"},
      {"<a x='<'/>", "'<' in an attribute value"},
      {"<a x='1'y='2'/>", "white space expected between attributes"},
      {"<a>\x01</a>", "control character in text"},
      {"<a>]]></a>", "']]>' in text"},
      {"<p:a/>", "undeclared namespace prefix 'p'"},
      {"<a p:x='1'/>", "undeclared namespace prefix 'p'"},
      {"<a><!-- a -- b --></a>", "'--' inside a comment"},
      {"<a/><?xml version='1.0'?>", "misplaced XML declaration"},
      {"<?xml version='1.0' encoding='ISO-8859-1'?><a/>", "unsupported encoding 'ISO-8859-1'"},
      {"<1a/>", "a name was expected"},
  };
  // Messages are matched as substrings because the thrown text also carries the line prefix shown
  // in the next test.
  for (const auto& c : cases) EXPECT_THAT(ErrorOf(c.doc), HasSubstr(c.message)) << c.doc;
}

TEST(XmlReader, ErrorsNameTheLine) {
  EXPECT_THAT(ErrorOf("<a>\n<b>\n</c></a>"), HasSubstr("malformed XML at line 3: end tag </c> does not match <b>"));
}

TEST(XmlReader, EnforcesDepthLimit) {
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<a>";
  for (int i = 0; i < 40; ++i) deep += "</a>";
  XmlLimits limits;
  limits.maxDepth = 32;
  // Forty levels exceed a limit of 32, while a limit of 40 lets exactly 40 through.
  EXPECT_THAT(ErrorOf(deep, limits), HasSubstr("nested deeper than 32"));
  limits.maxDepth = 40;
  EXPECT_EQ(ErrorOf(deep, limits), "no error");
}

TEST(XmlReader, PreparesUtf16Parts) {
  // The length is given because these UTF-16LE bytes, led by a byte order mark, contain zeros
  // where a C string would stop.
  std::string le("\xFF\xFE<\0a\0>\0\xAC\x20<\0/\0a\0>\0", 18);
  PrepareXmlText(le);
  EXPECT_EQ(le, "<a>\xE2\x82\xAC</a>");
  std::string bom = "\xEF\xBB\xBF<a/>";
  // A UTF-8 byte order mark is removed in place.
  PrepareXmlText(bom);
  EXPECT_EQ(bom, "<a/>");
  std::string broken("\xFF\xFE\x00\xD8<\0", 6);  // high surrogate without its pair
  EXPECT_THROW(PrepareXmlText(broken), XmlError);
}

}  // namespace
}  // namespace vellicor::xlsx
