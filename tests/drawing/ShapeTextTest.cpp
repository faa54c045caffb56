/*
 * Tests ShapeTextToMText and NeedsMText against fake host objects. ShapeWith builds a fake shape
 * whose TextFrame2.TextRange returns either the paragraph count or one paragraph with its text,
 * font and paragraph format. Convert runs the conversion on a record that already holds plain text
 * and fontName F, then returns the text field. The parameterised cases pin the exact markup for
 * plain, empty, numbered, bulleted, bold and underlined paragraphs. The other tests cover the
 * 2047-unit cut, falling back to the plain text on a host failure, and when conversion is
 * triggered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/ShapeText.h"
#include "tests/drawing/FakeHost.h"

namespace vellicor::testing {
namespace {

using M = host::Member;

// One paragraph's fake properties. The cases below fill them by position in this order: text,
// bold, underline, level, bullet, character, style, number.
struct Para {
  std::u16string text;
  std::int32_t bold = 0, underline = 0;  // Font2.Bold (-1, 0, -2 mixed); UnderlineStyle
  std::int32_t level = 1, bullet = 0;    // IndentLevel; Bullet.Type
  std::int32_t character = 0, style = 0, number = 0;
  std::u16string bulletFont = u"Symbol";
};

// A shape whose TextFrame2.TextRange answers Paragraphs(-1, -1) with the count and
// Paragraphs(i, 1) with paragraph i.
FakePtr ShapeWith(const std::vector<Para>& paragraphs) {
  std::vector<FakePtr> objects;
  for (const Para& p : paragraphs) {
    auto font = Fake();
    font->Set(M::Bold, p.bold).Set(M::UnderlineStyle, p.underline);
    auto bulletFont = Fake();
    bulletFont->Set(M::Name, Variant::String(p.bulletFont));
    auto bullet = Fake();
    bullet->Set(M::Type, p.bullet).Set(M::Character, p.character).Set(M::Style, p.style).Set(M::Number, p.number);
    bullet->Set(M::Font, bulletFont);
    auto format = Fake();
    format->Set(M::IndentLevel, p.level).Set(M::Bullet, bullet);
    auto object = Fake();
    object->Set(M::Text, Variant::String(p.text)).Set(M::Font, font).Set(M::ParagraphFormat, format);
    objects.push_back(object);
  }
  auto all = Fake();
  all->Set(M::Count, static_cast<std::int32_t>(objects.size()));
  auto range = Fake();
  // The handler reads only the first argument. A start of -1 returns the object holding Count; any
  // other start i returns paragraph i counted from 1, and at() throws when i is out of range.
  range->On(M::Paragraphs, [objects, all](std::span<const Variant> a) {
    std::int32_t start = a[0].ToInt32();
    if (start == -1) return Variant::Object(all);
    return Variant::Object(objects.at(start - 1));
  });
  auto frame = Fake();
  frame->Set(M::TextRange, range);
  auto shape = Fake();
  shape->Set(M::TextFrame2, frame);
  return shape;
}

// Plain text goes into the record first, so a failed conversion can be seen to leave it in place.
// Font F is the one named in every text group as \fF.
std::u16string Convert(const FakePtr& shape, std::u16string_view plain = u"plain text\nwith\nlines") {
  ShapeRecord r;
  r.Reset();
  SetField(r.fontName, u"F");
  SetField(r.text, plain);
  ShapeTextToMText(*shape, r);
  return Field(r.text);
}

struct MTextCase {
  const char* name;
  std::vector<Para> paragraphs;
  std::u16string expected;
};

// Lets gtest print a failing case by its name.
void PrintTo(const MTextCase& c, std::ostream* os) { *os << c.name; }

class MText : public ::testing::TestWithParam<MTextCase> {};

TEST_P(MText, BuildsTheParagraphs) { EXPECT_EQ(Convert(ShapeWith(GetParam().paragraphs)), GetParam().expected); }

// Uses the case name as the test-name suffix, so names must be unique identifiers.
std::string MTextName(const ::testing::TestParamInfo<MTextCase>& info) { return info.param.name; }

// Each paragraph becomes {\fF|b..|i0|c1|p0;text} with its trailing \r dropped, and paragraphs are
// joined by \P. Bold -1 gives b1 and mixed -2 gives b0. Any non-zero underline, mixed included,
// prefixes \L. A blank paragraph adds an extra \P and an empty group. Numbered paragraphs (bullet
// 2) show "1." for style 3 and "7)" for style 2, and nothing for other styles. Bullets (1) use the
// bullet font and the low 16 bits of the character, so 0x1F0B7 becomes U+F0B7. Level 2 gives l6.
INSTANTIATE_TEST_SUITE_P(
    Cases, MText,
    ::testing::Values(
        MTextCase{"ThreePlainParagraphs",
                  {{u"One\r"}, {u"Two\r"}, {u"Three"}},
                  u"{\\fF|b0|i0|c1|p0;One}\\P{\\fF|b0|i0|c1|p0;Two}\\P{\\fF|b0|i0|c1|p0;Three}"},
        MTextCase{"EmptyMiddleParagraph",
                  {{u"One\r"}, {u"  \r"}, {u"Three"}},
                  u"{\\fF|b0|i0|c1|p0;One}\\P\\P{\\fF|b0|i0|c1|p0;}\\P{\\fF|b0|i0|c1|p0;Three}"},
        MTextCase{"EmptyFirstParagraph",
                  {{u"\r"}, {u"Two"}},
                  u"\\P{\\fF|b0|i0|c1|p0;}\\P{\\fF|b0|i0|c1|p0;Two}"},
        MTextCase{"NumberedListThenPlain",
                  {{u"A\r", 0, 0, 1, 2, 0, 3, 1}, {u"B\r", 0, 0, 1, 2, 0, 3, 2}, {u"C\r"}, {u"D"}},
                  u"\\pxi-3,l3,t3;{\\fF|b0|i0|c1|p0;1.}\t{\\fF|b0|i0|c1|p0;A}"
                  u"\\P\\pxi-3,l3,t3;{\\fF|b0|i0|c1|p0;2.}\t{\\fF|b0|i0|c1|p0;B}"
                  u"\\P\\pi0,l0,tz;{\\fF|b0|i0|c1|p0;C}\\P{\\fF|b0|i0|c1|p0;D}"},
        MTextCase{"ParenNumber",
                  {{u"A", 0, 0, 1, 2, 0, 2, 7}},
                  u"\\pxi-3,l3,t3;{\\fF|b0|i0|c1|p0;7)}\t{\\fF|b0|i0|c1|p0;A}"},
        MTextCase{"OtherNumberStyleHasNoNumber",
                  {{u"A", 0, 0, 1, 2, 0, 1, 1}},  // style 1: a)
                  u"\\pxi-3,l3,t3;{\\fF|b0|i0|c1|p0;A}"},
        MTextCase{"BulletAtLevelTwo",
                  {{u"Item", 0, 0, 2, 1, 0x2022}},
                  u"\\pxi-3,l6,tz;{\\fSymbol|b0|i0|c1|p0;\u2022}\t{\\fF|b0|i0|c1|p0;Item}"},
        MTextCase{"BulletCharacterLow16Bits",
                  {{u"Item", 0, 0, 1, 1, 0x1F0B7}},
                  u"\\pxi-3,l3,t3;{\\fSymbol|b0|i0|c1|p0;\uF0B7}\t{\\fF|b0|i0|c1|p0;Item}"},
        MTextCase{"PictureBulletHasOnlyTheFormat",
                  {{u"Item", 0, 0, 1, 3}},
                  u"\\pxi-3,l3,t3;{\\fF|b0|i0|c1|p0;Item}"},
        MTextCase{"BoldMixedAndUnderlined",
                  {{u"Bold\r", -1}, {u"Part\r", -2}, {u"Under\r", 0, 1}, {u"Mixed", 0, -2}},
                  u"{\\fF|b1|i0|c1|p0;Bold}\\P{\\fF|b0|i0|c1|p0;Part}\\P{\\fF|b0|i0|c1|p0;\\LUnder}"
                  u"\\P{\\fF|b0|i0|c1|p0;\\LMixed}"},
        MTextCase{"TextIsNotEscaped",
                  {{u"a\\b{c}"}},
                  u"{\\fF|b0|i0|c1|p0;a\\b{c}}"}),
    MTextName);

TEST(MTextCut, LongResultIsCutAt2047EvenInsideAGroup) {
  // One 2100-character paragraph overflows the field. The result is cut to exactly 2047 units even
  // though its closing brace is lost.
  std::u16string out = Convert(ShapeWith({{std::u16string(2100, u'x')}}));
  EXPECT_EQ(out.size(), 2047u);
  EXPECT_EQ(out.substr(0, 16), u"{\\fF|b0|i0|c1|p0");
  EXPECT_EQ(out.back(), u'x');
}

TEST(MTextFailure, AnyHostFailureKeepsThePlainText) {
  auto shape = ShapeWith({{u"One\r"}, {u"Two"}});
  auto frame = shape->props[M::TextFrame2].RawObject();
  auto range = static_cast<FakeObject*>(frame.get())->props[M::TextRange].RawObject();
  // The second paragraph's font cannot be read.
  auto paragraphs = static_cast<FakeObject*>(range.get())->handlers[M::Paragraphs];
  // Reaches the second paragraph through the Paragraphs handler and makes reading its Font fail.
  auto second = paragraphs(std::vector<Variant>{Variant::Int(2), Variant::Int(1)}).RawObject();
  static_cast<FakeObject*>(second.get())->Fail(M::Font, hr::Fail);
  // The plain text, including a third line that no paragraph has, comes back unchanged, so no
  // partly converted output is kept.
  EXPECT_EQ(Convert(shape, u"One\nTwo\nThree!"), u"One\nTwo\nThree!");

  auto none = Fake();
  // A null TextFrame2 likewise leaves the plain text.
  none->Set(M::TextFrame2, Variant::Object(nullptr));
  EXPECT_EQ(Convert(none, u"One\nTwo\nThree!"), u"One\nTwo\nThree!");
}

TEST(MTextTrigger, MoreThanTenCharactersAndTwoLineFeeds) {
  struct Case {
    std::u16string text;
    bool converted;
  };
  // Conversion needs more than ten characters and at least two line feeds, and line feeds count
  // toward the length: abcdef\nh\ni is 10 units, so it is false, and one more letter makes it
  // true.
  const Case cases[] = {
      {u"abc\ndefghijkl", false},    // one line feed
      {u"abcdef\nh\ni", false},      // ten characters with two line feeds
      {u"abcdefg\nh\ni", true},      // eleven
      {u"\n\nabcdefghijk", true},
      {u"abcdefghijklmnop", false},  // none
  };
  // ToUtf8 only labels failures.
  for (const Case& c : cases) EXPECT_EQ(NeedsMText(c.text), c.converted) << text::ToUtf8(c.text);
}

}  // namespace
}  // namespace vellicor::testing
