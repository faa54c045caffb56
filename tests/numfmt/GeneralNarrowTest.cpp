/*
 * Checks GeneralNarrowTexts, which lists ever shorter General-style renderings of a number.
 * Decimals are dropped one at a time, then come scientific forms with fewer mantissa decimals. A
 * step that rounds to the same text as an earlier one appears once, and zero gives an empty list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "spreadsheet/numfmt/General.h"

namespace vellicor::numfmt {
namespace {

using ::testing::ElementsAre;

// Pi yields nine fixed texts, with 8 decimals down to none, then six scientific ones, with 5
// mantissa decimals down to none: 15 in all.
TEST(GeneralNarrow, DropsDecimalsThenGoesScientific) {
  auto pi = GeneralNarrowTexts(3.14159265358979);  // full text "3.141592654"
  ASSERT_EQ(pi.size(), 15u);
  EXPECT_EQ(pi[0], u"3.14159265");
  EXPECT_EQ(pi[2], u"3.141593");
  EXPECT_EQ(pi[8], u"3");
  EXPECT_EQ(pi[9], u"3.14159E+00");
  EXPECT_EQ(pi.back(), u"3E+00");
  // Rounding can shorten a step: 1.995 to two decimals is 2, not 2.00.
  EXPECT_THAT(GeneralNarrowTexts(-1.995), ElementsAre(u"-2", u"-1.995E+00", u"-2E+00"));
}

TEST(GeneralNarrow, IntegersAndScientificLoseSignificantDigits) {
  EXPECT_THAT(GeneralNarrowTexts(123456789012),  // full text "1.23457E+11"
              ElementsAre(u"1.2346E+11", u"1.235E+11", u"1.23E+11", u"1.2E+11", u"1E+11"));
  EXPECT_THAT(GeneralNarrowTexts(123456789),
              ElementsAre(u"1.23457E+08", u"1.2346E+08", u"1.235E+08", u"1.23E+08", u"1.2E+08", u"1E+08"));
  // 9.6 rounded to no decimals is 10, so the last step carries into the exponent: 1E+02.
  EXPECT_THAT(GeneralNarrowTexts(96), ElementsAre(u"9.6E+01", u"1E+02"));
}

// Trimming 0.0004 to three decimals would round it to zero, so only the scientific form is listed.
// For 0.25, "0" is likewise skipped.
TEST(GeneralNarrow, KeepsAtLeastOneDigitAndNothingForZero) {
  EXPECT_THAT(GeneralNarrowTexts(0.0004), ElementsAre(u"4E-04"));  // "0.000" would show nothing
  EXPECT_THAT(GeneralNarrowTexts(0.25), ElementsAre(u"0.3", u"2.5E-01", u"3E-01"));
  EXPECT_TRUE(GeneralNarrowTexts(0).empty());
}

}  // namespace
}  // namespace vellicor::numfmt
