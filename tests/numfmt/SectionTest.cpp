#include "Cases.h"

namespace vellicor::numfmt::testing {
namespace {

TEST(FormatSections, PositiveNegativeZeroAndEmptySections) {
  ExpectRendered({
      {u"0;(0)", -5, u"(5)"},  // the negative section writes its own sign
      {u"0;(0)", 0, u"0"},
      {u"0;-0;\"zero\"", 0, u"zero"},
      {u"0;-0;\"zero\"", 0.001, u"0"},  // chosen by the value, not by what it rounds to
      {u"0;-0;;@", 0, u""},
      {u"0;;0", -5, u""},
      {u";;;", 5, u""},
      {u"0;0;0;0;0", -5, u"5"},  // sections past the fourth are ignored
  });
}

TEST(FormatSections, ConditionsAndTheMinusSign) {
  ExpectRendered({
      {u"[<10]0.0;0", 5, u"5.0"},
      {u"[<10]0.0;0", 50, u"50"},
      {u"[< 10]0\" lo\"", 5, u"5 lo"},
      {u"[<10]0.00", 12.5, u"12.5"},  // no condition holds: General
      {u"[>=100]\"big\";[>=10]\"mid\";\"small\"", 150, u"big"},
      {u"[>=100]\"big\";[>=10]\"mid\";\"small\"", 50, u"mid"},
      {u"[>=100]\"big\";[>=10]\"mid\";\"small\"", 5, u"small"},
      {u"[=1]\"one\";[=2]\"two\";0", 3, u"3"},
      {u"[<>1]0;\"one\"", 1, u"one"},
      {u"[<-1.5]\"low\";0", -1, u"-1"},
      // A negative number keeps its sign unless its section is the one for negatives.
      {u"[<10]0", -5, u"-5"},
      {u"[>10]0;0", -5, u"-5"},
      {u"[>=0]0;0", -5, u"5"},
      {u"[<0]\"neg \"0;\"pos \"0", -5, u"neg 5"},
      {u"[<0]\"neg \"0;\"pos \"0", 5, u"pos 5"},
  });
}

TEST(FormatSections, ColourOfTheChosenSection) {
  EXPECT_EQ(FormatNumber(u"[Red]0.00", 5).color, 0x0000FFu);
  EXPECT_EQ(FormatNumber(u"[BLUE]0", 5).color, 0xFF0000u);
  EXPECT_EQ(FormatNumber(u"[Color3]0", 5).color, 0x0000FFu);    // palette entry 3 is red
  EXPECT_EQ(FormatNumber(u"[Color10]0", 5).color, 0x008000u);   // and 10 dark green
  EXPECT_EQ(FormatNumber(u"[Blue]0;[Red]0", -5).color, 0x0000FFu);
  EXPECT_EQ(FormatNumber(u"[Blue]0;[Red]0", 5).color, 0xFF0000u);
  EXPECT_EQ(FormatNumber(u"[Red][<0]0;[Green]0", -1).color, 0x0000FFu);
  EXPECT_EQ(FormatNumber(u"0;[Red]0", 5).color, std::nullopt);
  EXPECT_EQ(FormatNumber(u"\"[Red]\"0", 5).color, std::nullopt);
  EXPECT_EQ(FormatNumber(u"\"[Red]\"0", 5).text, u"[Red]5");
  EXPECT_EQ(FormatNumber(u"[Color99]0", 5).color, std::nullopt);
  EXPECT_EQ(FormatText(u"0;0;0;[Magenta]@", u"x").color, 0xFF00FFu);
  EXPECT_EQ(FormatText(u"[Red]0", u"x").color, std::nullopt);
}

TEST(FormatSections, TextValues) {
  ExpectTextRendered({
      {u"@", u"abc", u"abc"},
      {u"\"<\"@\">\"", u"abc", u"<abc>"},
      {u"@@", u"ab", u"abab"},
      {u"0;0;0;\"t:\"@", u"x", u"t:x"},
      {u"0;0;0;\"none\"", u"x", u"none"},
      {u"0.00", u"x", u"x"},
      {u"General", u"x", u"x"},
  });
  ExpectRendered({{u"@", 1234.5, u"1234.5"}, {u"\"n=\"@", -2, u"-n=2"}});
}

TEST(FormatSections, LiteralsSpacesFillsAndLocaleTags) {
  ExpectRendered({
      {u"\\a0", 5, u"a5"},
      {u"0_)", 5, u"5 "},
      {u"_(0_)", 5, u" 5 "},
      {u"0*-", 5, u"5-"},  // a fill shows its character once
      {u"**0", 5, u"*5"},
      {u"$#,##0.00", -12.3, u"-$12.30"},
      {u"[$\u20AC-407]#,##0.00", 1234.5, u"\u20AC1,234.50"},
      {u"#,##0.00 [$EUR]", 1, u"1.00 EUR"},
      {u"[$-409]0.0", 5, u"5.0"},
      {u"[DBNum1]0", 5, u"5"},
      {u"\\\U0001F600\"!\"0", 5, u"\U0001F600!5"},
  });
  // The accounting layout (built-in 44) for each kind of value.
  std::u16string_view accounting = BuiltinFormat(44);
  EXPECT_EQ(FormatNumber(accounting, 1234.5).text, u" $ 1,234.50 ");
  EXPECT_EQ(FormatNumber(accounting, -1234.5).text, u" $ (1,234.50)");
  EXPECT_EQ(FormatNumber(accounting, 0).text, u" $ -   ");
  EXPECT_EQ(FormatText(accounting, u"n/a").text, u" n/a ");
}

TEST(FormatSections, ACodeLongerThanTheHostTakesRendersAsGeneral) {
  // At the limit the code renders; one unit more and the cell shows General.
  for (std::size_t length : {kMaxFormatCodeLength, kMaxFormatCodeLength + 1, std::size_t{100000}}) {
    const bool general = length > kMaxFormatCodeLength;
    std::u16string zeros(length, u'0');
    EXPECT_EQ(FormatNumber(zeros, 5).text, general ? u"5" : std::u16string(length - 1, u'0') + u"5") << length;
    std::u16string quoted = u"\"" + std::u16string(length - 3, u'a') + u"\"@";
    EXPECT_EQ(FormatText(quoted, u"t").text, general ? u"t" : std::u16string(length - 3, u'a') + u"t") << length;
    std::u16string date = u"yyyy-mm-dd" + std::u16string(length - 10, u' ');
    EXPECT_EQ(Classify(date), general ? Category::General : Category::Date) << length;
  }
}

}  // namespace
}  // namespace vellicor::numfmt::testing
