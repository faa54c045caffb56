// Serial day numbers to calendar dates: the 1900 system with its fictitious 1900-02-29
// (serial 60) and serial 0 as 1900-01-00, and the 1904 system.
#pragma once

namespace vellicor::numfmt {

struct CivilDate {
  int year = 1900, month = 1, day = 0;
  int weekday = 0;  // 0 Sunday .. 6 Saturday
};

// Serials from the first day of the system to 9999-12-31.
CivilDate DateOfSerial(long long serial, bool date1904);
// The first serial the system cannot show (the day after 9999-12-31).
long long SerialLimit(bool date1904);
// The serial of a calendar date (month 1..12, day 1..31; a day past the month's end runs into
// the next month). In the 1900 system dates before March 1900 count the 29 February.
long long SerialOfDate(int year, int month, int day, bool date1904);

}  // namespace vellicor::numfmt
