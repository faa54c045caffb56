// UTF-8 decoding: the lenient decoder (U+FFFD per bad byte) and the strict one (stops at the
// first bad sequence) must agree on what is well-formed.
#include <gtest/gtest.h>

#include <string>

#include "base/text/Utf16.h"

namespace vellicor::text {
namespace {

TEST(Utf8Test, LenientAndStrictAgreeOnWellFormedness) {
  struct Case {
    const char* name;
    std::string in;
    std::u16string lenient;  // FromUtf8
    std::size_t strictBytes;  // what AppendFromUtf8Strict consumes
  };
  const Case cases[] = {
      {"ascii", "ab", u"ab", 2},
      {"two bytes", "\xc3\xa9", u"\u00e9", 2},
      {"three bytes", "\xe2\x82\xac", u"\u20ac", 3},
      {"four bytes, a surrogate pair", "\xf0\x9f\x98\x80", u"\U0001F600", 4},
      {"highest code point", "\xf4\x8f\xbf\xbf", u"\U0010FFFF", 4},
      {"past U+10FFFF", "\xf4\x90\x80\x80x", u"\uFFFD\uFFFD\uFFFD\uFFFDx", 0},
      {"lead byte F5", "\xf5\x80", u"\uFFFD\uFFFD", 0},
      {"overlong two bytes", "a\xc0\xaf", u"a\uFFFD\uFFFD", 1},
      {"overlong three bytes", "\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD", 0},
      {"encoded surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD", 0},
      {"lone continuation", "x\x80y", u"x\uFFFDy", 1},
      {"cut short at the end", "ok\xe2\x82", u"ok\uFFFD\uFFFD", 2},
      {"bad continuation", "\xe2(\xac", u"\uFFFD(\uFFFD", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FromUtf8(c.in), c.lenient);
    std::u16string strict = u"<";
    EXPECT_EQ(AppendFromUtf8Strict(strict, c.in), c.strictBytes);
    // What the strict decoder kept is the lenient decoding of the same bytes.
    EXPECT_EQ(strict, u"<" + FromUtf8(std::string_view(c.in).substr(0, c.strictBytes)));
  }
}

}  // namespace
}  // namespace vellicor::text
