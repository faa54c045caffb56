/*
 * Checks General rendering: at most eleven characters not counting the sign, decimals trimmed to
 * fit, and scientific notation when the number cannot fit. It also covers General in lower case or
 * mixed with literals. NaN and infinity give #NUM! instead of failing.
 */
#include "Cases.h"

#include <cmath>
#include <limits>

namespace vellicor::numfmt::testing {
namespace {

// 99999999999.6 rounds to 100000000000, which has twelve digits. That no longer fits, so it
// switches to scientific as 1E+11.
TEST(GeneralFormat, FitsElevenCharactersThenSwitchesToScientific) {
  ExpectRendered({
      {u"General", 12345678901, u"12345678901"},
      {u"General", 123456789012, u"1.23457E+11"},
      {u"General", 99999999999.6, u"1E+11"},  // rounding to fit carries past the width
      {u"General", 1234.567890123, u"1234.56789"},
      {u"General", 123456.7890123, u"123456.789"},
      {u"General", 1.2345678919, u"1.234567892"},
      {u"General", -12345678901, u"-12345678901"},  // the sign is not counted
      {u"General", 1e100, u"1E+100"},
      {u"General", 1.5e-300, u"1.5E-300"},
  });
}

// Values are read to 15 significant digits first, so 0.1+0.2 shows as 0.3. Small fractions stay
// fixed while their significant digits still fit in the width, otherwise they go scientific.
// Negative zero shows without a sign.
TEST(GeneralFormat, SmallNumbersKeepTheirDigitsOrGoScientific) {
  ExpectRendered({
      {u"General", 0.1 + 0.2, u"0.3"},  // 15 significant digits, as Excel stores them
      {u"General", 0.000123456789, u"0.000123457"},
      {u"General", 0.00001, u"0.00001"},
      {u"General", 0.000000001, u"0.000000001"},
      {u"General", 0.0000123456789, u"1.23457E-05"},
      {u"General", 0.0000012345, u"1.2345E-06"},
      {u"General", 1e-10, u"1E-10"},
      {u"General", 0.9999999999, u"1"},
      {u"General", 0, u"0"},
      {u"General", -0.0, u"0"},
  });
}

// A literal written before General still comes after the minus sign: -5 gives -$5.
TEST(GeneralFormat, EmptyCodeAndGeneralAmongText) {
  ExpectRendered({
      {u"", -2.5, u"-2.5"},
      {u"general", 7, u"7"},
      {u"General\" kg\"", 5, u"5 kg"},
      {u"\"$\"General", -5, u"-$5"},
  });
}

TEST(GeneralFormat, NonFiniteValuesDoNotCrash) {
  EXPECT_EQ(FormatNumber(u"0.00", std::numeric_limits<double>::quiet_NaN()).text, u"#NUM!");
  EXPECT_EQ(FormatNumber(u"General", std::numeric_limits<double>::infinity()).text, u"#NUM!");
}

}  // namespace
}  // namespace vellicor::numfmt::testing
