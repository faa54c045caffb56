// Items of option files: exact bytes written, every length form, narrow strings, and files that
// end early or claim impossible lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "options/OptionArchive.h"

namespace vellicor::options {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(OptionArchive, WritesIntsRealsAndWideStringsByteForByte) {
  OptionWriter w;
  w.Int(6);
  w.Int(-1);
  w.Real(1.5);
  w.String(u"Ab");
  w.String(u"");
  const Bytes expected = {
      6, 0, 0, 0,                                 // 6
      0xFF, 0xFF, 0xFF, 0xFF,                     // -1
      0, 0, 0, 0, 0, 0, 0xF8, 0x3F,               // 1.5
      0xFF, 0xFE, 0xFF, 2, 'A', 0, 'b', 0,        // marker, 2 characters, UTF-16LE
      0xFF, 0xFE, 0xFF, 0,                        // the empty string
  };
  EXPECT_EQ(w.Bytes(), expected);
}

// The length prefix of a wide string of n characters, and what follows the marker.
TEST(OptionArchive, EveryLengthFormRoundTrips) {
  struct Case {
    std::size_t count;
    Bytes prefix;  // after FF FE FF
  };
  const Case cases[] = {
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::u16string text(c.count, u'x');
    OptionWriter w;
    w.String(text);
    const Bytes& b = w.Bytes();
    ASSERT_EQ(b.size(), 3 + c.prefix.size() + 2 * c.count);
    EXPECT_EQ(Bytes(b.begin() + 3, b.begin() + 3 + c.prefix.size()), c.prefix);
    OptionReader r(b);
    EXPECT_EQ(r.String(), text);
    EXPECT_EQ(r.Remaining(), 0u);
  }
}

TEST(OptionArchive, ReadsNarrowStringsThroughTheCodePage) {
  Bytes file = {3, 'C', 0x80, 0xE9,                 // short narrow string: "C€é" in Windows-1252
                0xFF, 0x00, 0x01};                   // a narrow string of 256 characters follows
  file.insert(file.end(), 256, 'z');
  OptionReader r(file);
  EXPECT_EQ(r.String(), u"C\u20AC\u00E9");
  EXPECT_EQ(r.String(), std::u16string(256, u'z'));

  const Bytes one = {1, 'q'};
  OptionReader custom(one, [](std::string_view s) { return std::u16string(s.size(), u'?'); });
  EXPECT_EQ(custom.String(), u"?");
}

TEST(OptionArchive, RefusesTruncatedFilesAndImpossibleLengths) {
  EXPECT_THROW(OptionReader(Bytes{6, 0, 0}).Int(), OptionFileError);
  EXPECT_THROW(OptionReader(Bytes{1, 2, 3, 4, 5, 6, 7}).Real(), OptionFileError);
  const Bytes strings[] = {
      {},
      {0xFF, 0xFE, 0xFF, 3, 'a', 0},                      // shorter than its length
      {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},         // a 64-bit length far beyond the file
      {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF},               // a second wide marker as the length
      {0xFF, 0x10},                                       // a long narrow length cut short
  };
  for (const Bytes& bytes : strings) EXPECT_THROW(OptionReader(bytes).String(), OptionFileError);
}

}  // namespace
}  // namespace vellicor::options
