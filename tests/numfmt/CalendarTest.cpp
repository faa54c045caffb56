// Serial days and calendar dates: both directions must agree on every day of both systems.
#include <gtest/gtest.h>

#include "spreadsheet/numfmt/Calendar.h"

namespace vellicor::numfmt {
namespace {

TEST(Calendar, EverySerialRoundTrips) {
  for (bool date1904 : {false, true}) {
    SCOPED_TRACE(date1904 ? "1904" : "1900");
    for (long long serial = 1; serial < SerialLimit(date1904); ++serial) {
      if (serial == 60 && !date1904) continue;  // 1900-02-29 is not a date: read as 1 March
      CivilDate d = DateOfSerial(serial, date1904);
      if (SerialOfDate(d.year, d.month, d.day, date1904) != serial) {
        ADD_FAILURE() << serial << " -> " << d.year << "-" << d.month << "-" << d.day;
        break;
      }
    }
  }
}

TEST(Calendar, KnownDates) {
  struct Case { int y, m, d; bool date1904; long long serial; };
  const Case cases[] = {
      {1900, 1, 1, false, 1},    {1900, 2, 28, false, 59}, {1900, 3, 1, false, 61},
      {2023, 3, 15, false, 45000}, {9999, 12, 31, false, 2958465},
      {1904, 1, 1, true, 0},     {2023, 3, 15, true, 45000 - 1462},
      {2023, 2, 31, false, 44988},  // past the month's end: 3 March
      {1900, 2, 29, false, 61},
  };
  for (const auto& c : cases) EXPECT_EQ(SerialOfDate(c.y, c.m, c.d, c.date1904), c.serial) << c.y << "-" << c.m << "-" << c.d;
}

}  // namespace
}  // namespace vellicor::numfmt
