#include "Cases.h"

namespace vellicor::numfmt::testing {
namespace {

TEST(NumberFormat, PlaceholdersPadAndRoundHalfAwayFromZero) {
  ExpectRendered({
      {u"0.00", 2.675, u"2.68"},  // the double is below 2.675; Excel rounds its 15 digits
      {u"0.00", 1.005, u"1.01"},
      {u"0", 2.5, u"3"},
      {u"0", -2.5, u"-3"},
      {u"0.00", -0.001, u"-0.00"},  // the sign stays when the digits round to zero
      {u"000.0", 1.25, u"001.3"},
      {u"#", 0, u""},
      {u"#.##", 0, u"."},
      {u"??.??", 1.5, u" 1.5 "},
      {u"0.0#", 1.5, u"1.5"},
      {u"00", 12345, u"12345"},  // surplus digits go into the leftmost placeholder
      {u".00", 12.5, u"12.50"},  // and before the point when there is no placeholder
      {u"000-00-0000", 123456789, u"123-45-6789"},
      {u"(000) 000-0000", 5551234567, u"(555) 123-4567"},
      {u"0\\;0", 15, u"1;5"},
      {u"\"a;b\"0", 5, u"a;b5"},
      {u"0\"abc", 5, u"5abc"},  // an unterminated quote runs to the end
  });
}

TEST(NumberFormat, ThousandsSeparatorsAndScaling) {
  ExpectRendered({
      {u"#,##0", 1234567.891, u"1,234,568"},
      {u"#,##0.00", -1234.5, u"-1,234.50"},
      {u"#,##0", 999, u"999"},
      {u"#,##0", 0, u"0"},
      {u"#,###", 0, u""},
      {u"0,000,000", 1234, u"0,001,234"},  // padding zeros are grouped too
      {u"?,???,???", 1234, u"    1,234"},  // a separator between blanks is a blank
      {u"#,###,###", 1234, u"1,234"},
      {u",0", 1234, u",1234"},  // a comma before any placeholder is text
      {u"0,", 1500, u"2"},
      {u"#,##0,", 1234567, u"1,235"},
      {u"0.0,,\"M\"", 1234567, u"1.2M"},
      {u"0.0,", 1234567, u"1234.6"},
      {u"#,##0", 1e20, u"100,000,000,000,000,000,000"},
      {u"0", 1234567890123456789.0, u"1234567890123460000"},
  });
}

TEST(NumberFormat, Percent) {
  ExpectRendered({
      {u"0%", 0.125, u"13%"},
      {u"0.00%", 1.005, u"100.50%"},  // scaled in decimal, not by a binary multiply
      {u"0.0%", -0.0005, u"-0.1%"},
      {u"0%%", 0.01, u"100%%"},
      {u"#,##0.00%", 123.45, u"12,345.00%"},
  });
}

TEST(NumberFormat, Scientific) {
  ExpectRendered({
      {u"0.00E+00", 12345, u"1.23E+04"},
      {u"0.00E+00", 0.00012345, u"1.23E-04"},
      {u"0.00E-00", 12345, u"1.23E04"},
      {u"0.00E-00", 0.00012345, u"1.23E-04"},
      {u"0.00E+00", 0, u"0.00E+00"},
      {u"0.00E+00", 9.999, u"1.00E+01"},  // the mantissa's rounding moves the exponent
      {u"0.00E+00", -12345, u"-1.23E+04"},
      {u"0.0E+0", 1e100, u"1.0E+100"},
      {u"##0.0E+0", 12345, u"12.3E+3"},  // engineering: exponents in steps of three
      {u"##0.0E+0", 0.001234, u"1.2E-3"},
      {u"##0.0E+0", 999999, u"1.0E+6"},
  });
}

TEST(NumberFormat, Fractions) {
  ExpectRendered({
      {u"# ?/?", 1.25, u"1 1/4"},
      {u"# ?/?", 0.5, u" 1/2"},
      {u"# ??" u"/??", 3.14159, u"3 14/99"},  // split: "??/" would be a trigraph
      {u"# ???" u"/???", 3.14159, u"3  16/113"},
      {u"# ??" u"/??", 0.333, u"  1/3 "},  // numerators right-aligned, denominators left-aligned
      {u"?/?", 1.75, u"7/4"},          // no whole part: improper
      {u"# ?/8", 0.3, u" 2/8"},        // a fixed denominator is not reduced
      {u"# ?/16", 0.5, u" 8/16"},
      {u"0 ?/100", 1.23, u"1 23/100"},
      {u"# ?/?", -1.5, u"-1 1/2"},
      {u"# ?/?", 0.97, u"1    "},  // rounds to a whole number
  });
}

TEST(NumberFormat, FractionThatComesOutZero) {
  // Hidden, blanked to its width when ? asks for alignment, or shown as 0/1 when the
  // numerator has a 0 placeholder.
  ExpectRendered({
      {u"# ?/?", 2, u"2    "},
      {u"# #/#", 2, u"2"},
      {u"# 0/#", 2, u"2 0/1"},
      {u"# ?/?", 0, u"0    "},
      {u"# #/#", 0, u"0"},
      {u"#-#-# #/#", 0.75, u"--3/4"},  // text inside the whole part stays; the separator goes
      {u"0 #/#", 0.75, u"0 3/4"},
      {u"? #/#", 0.75, u"  3/4"},
      {u"?/?", 0, u"0/1"},
  });
}

}  // namespace
}  // namespace vellicor::numfmt::testing
