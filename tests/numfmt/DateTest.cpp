/*
 * Checks how date and time codes render serials, whose integer part is the day and whose fraction
 * is the time of day; that is why kMarch15 and kAfternoon are simply added. It covers day 0 and
 * the phantom 29 February of the 1900 system, m as month or minute, rounding that carries into the
 * date, 12-hour and elapsed clocks, and the 1904 system. It also covers the hash fill shown when a
 * value leaves the calendar.
 */
#include "Cases.h"

#include <string>

namespace vellicor::numfmt::testing {
namespace {

// 2023-03-15, a Wednesday, in the 1900 system.
constexpr double kMarch15 = 45000;
// 12:34:56.789 as a fraction of a day.
constexpr double kAfternoon = (12 * 3600 + 34 * 60 + 56.789) / 86400;

// Weekdays count through the phantom day, so serial 1 is Sunday, 60 Wednesday and 61 Thursday.
TEST(DateFormat, TheFirstDaysOfThe1900System) {
  ExpectRendered({
      {u"yyyy-mm-dd", 0, u"1900-01-00"},
      {u"yyyy-mm-dd", 1, u"1900-01-01"},
      {u"yyyy-mm-dd", 59, u"1900-02-28"},
      {u"yyyy-mm-dd", 60, u"1900-02-29"},  // the day that never was
      {u"yyyy-mm-dd", 61, u"1900-03-01"},
      {u"dddd", 0, u"Saturday"},
      {u"dddd", 1, u"Sunday"},
      {u"ddd", 60, u"Wed"},
      {u"dddd", 61, u"Thursday"},
      {u"yyyy-mm-dd", 2958465, u"9999-12-31"},
  });
}

TEST(DateFormat, DayMonthYearCodes) {
  ExpectRendered({
      {u"m/d/yyyy", kMarch15, u"3/15/2023"},
      {u"mm/dd/yy", 36535, u"01/10/00"},
      {u"y", 36535, u"00"},
      {u"yyy", 36535, u"2000"},
      {u"mmm mmmm mmmmm", kMarch15, u"Mar March M"},
      {u"d dd ddd dddd", kMarch15, u"15 15 Wed Wednesday"},
      {u"DD-MMM-YYYY", kMarch15, u"15-Mar-2023"},
      {u"e", kMarch15, u"2023"},
      {u"d.m.yyyy", kMarch15, u"15.3.2023"},  // a point not after seconds is text
      {u"[Red]yyyy", kMarch15, u"2023"},
  });
}

// m is minutes when it follows an hour code or comes before seconds, and the month otherwise. So
// "mmss.0" gives 34 minutes and 56.8 seconds, while a lone m on a fraction gives January.
TEST(DateFormat, MonthOrMinute) {
  ExpectRendered({
      {u"yyyy-mm-dd hh:mm", kMarch15 + kAfternoon, u"2023-03-15 12:34"},
      {u"h \"h\" m", kAfternoon, u"12 h 34"},
      {u"mm:ss", kAfternoon, u"34:57"},
      {u"m", kAfternoon, u"1"},  // alone it is the month (January 1900)
      {u"mmss.0", kAfternoon, u"3456.8"},
      {u"[h]:mm", 2.5, u"60:00"},
  });
}

// Seconds round to the decimals shown, so 56.789 becomes 57 with none. 1.9999999999 days rounds to
// midnight, moving the date from day 1 to day 2.
TEST(DateFormat, TimesRoundToTheShownPrecision) {
  ExpectRendered({
      {u"hh:mm:ss.000", kAfternoon, u"12:34:56.789"},
      {u"hh:mm:ss.00", kAfternoon, u"12:34:56.79"},
      {u"hh:mm:ss.0", kAfternoon, u"12:34:56.8"},
      {u"hh:mm:ss", kAfternoon, u"12:34:57"},
      {u"yyyy-mm-dd hh:mm:ss", 1.9999999999, u"1900-01-02 00:00:00"},  // carries into the date
  });
}

// An AM/PM marker maps hours onto 1 to 12, so 0 is 12 AM and 0.5 is 12 PM. The marker keeps the
// letter case written in the code.
TEST(DateFormat, TwelveHourClock) {
  ExpectRendered({
      {u"h:mm AM/PM", 0, u"12:00 AM"},
      {u"h:mm AM/PM", 0.5, u"12:00 PM"},
      {u"hh:mm am/pm", 0.75, u"06:00 PM"},
      {u"h a/p", 0.75, u"6 p"},
      {u"h A/P", 0.25, u"6 A"},
      {u"h:mm", 0.75, u"18:00"},
  });
}

TEST(DateFormat, ElapsedTime) {
  ExpectRendered({
      {u"[h]:mm:ss", 1.5, u"36:00:00"},
      {u"[mm]:ss", 0.5 / 24, u"30:00"},
      {u"[s]", 1, u"86400"},
      {u"[hh]:mm", 0, u"00:00"},
      {u"[h] \"(\"h\")\" m", 1.5 + 1.0 / 1440, u"36 (36) 1"},  // every hour code counts on
      {u"s \"s\" [m]", 1.0 / 1440 * 90.5, u"30 s 90"},
  });
}

// Unlike the 1900 system, negatives render here with a minus sign. The last day, 2957003, is 1462
// below the 1900 system's 2958465.
TEST(DateFormat, The1904System) {
  ExpectRendered(
      {
          {u"yyyy-mm-dd", 0, u"1904-01-01"},
          {u"dddd", 0, u"Friday"},
          {u"m/d/yyyy", 1462, u"1/2/1908"},
          {u"yyyy-mm-dd", 2957003, u"9999-12-31"},
          // Negative dates and times show with a minus sign.
          {u"[h]:mm", -0.5, u"-12:00"},
          {u"yyyy-mm-dd", -1, u"-1904-01-02"},
      },
      true);
}

// In the 1900 system, negative dates, serials past 2958465 and values that round past the last day
// fill kInvalidDateWidth hashes. A chosen section with no date codes still renders normally.
TEST(DateFormat, ValuesOutsideTheCalendarShowHashes) {
  const std::u16string hashes(kInvalidDateWidth, u'#');
  EXPECT_EQ(FormatNumber(u"yyyy-mm-dd", -1).text, hashes);
  EXPECT_EQ(FormatNumber(u"[h]:mm", -0.5).text, hashes);
  EXPECT_EQ(FormatNumber(u"h:mm;h:mm", -0.5).text, hashes);
  EXPECT_EQ(FormatNumber(u"yyyy-mm-dd", 2958466).text, hashes);
  EXPECT_EQ(FormatNumber(u"yyyy-mm-dd", 2957004, true).text, hashes);
  EXPECT_EQ(FormatNumber(u"yyyy-mm-dd", 2958465.9999999).text, hashes);  // rounds past the end
  EXPECT_EQ(FormatNumber(u"0;\"neg\"", -1).text, u"neg");  // no date in the chosen section
}

// These system locale tags render the rest of the code as written, with English names.
TEST(DateFormat, SystemLongDateAndTime) {
  ExpectRendered({
      {u"[$-F800]dddd, mmmm dd, yyyy", kMarch15, u"Wednesday, March 15, 2023"},
      {u"[$-F400]h:mm:ss AM/PM", 0.75, u"6:00:00 PM"},
  });
}

}  // namespace
}  // namespace vellicor::numfmt::testing
