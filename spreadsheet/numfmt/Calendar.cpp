/*
 * Converts between serial day numbers and calendar dates in the 1900 and 1904 systems. 1904
 * serials are shifted by k1904Offset into 1900 numbering, so one path serves both. Serials past 60
 * are turned into days since 1970-01-01 via kUnixEpochSerial and handed to std::chrono's Gregorian
 * arithmetic. Serials up to 60 are done by hand, since 60 is a 29 February that chrono's calendar
 * lacks.
 */
#include "spreadsheet/numfmt/Calendar.h"

#include <chrono>

namespace vellicor::numfmt {
namespace {

constexpr long long kUnixEpochSerial = 25569;  // 1970-01-01 in the 1900 system
constexpr long long k1904Offset = 1462;        // 1904-01-01 in the 1900 system

CivilDate FromDays(long long z) {
  std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{z}}};
  CivilDate d;
  d.year = static_cast<int>(ymd.year());
  d.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  d.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  return d;
}

// Days from 1970-01-01.
long long DaysOfDate(int year, int month, int day) {
  using namespace std::chrono;
  sys_days first{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / 1};
  return (first + days{day - 1}).time_since_epoch().count();
}

}  // namespace

CivilDate DateOfSerial(long long serial, bool date1904) {
  // Weekdays follow the serial even before March 1900, where Excel's calendar has the
  // extra day: serial 1 (1900-01-01) is a Sunday.
  long long serial1900 = date1904 ? serial + k1904Offset : serial;
  CivilDate d;
  // Serials 0 to 31 are January (0 gives day 0) and 32 to 59 February (59 is the 28th); the year
  // keeps CivilDate's default 1900.
  if (serial1900 < 60) {
    if (serial1900 <= 31) {
      d.month = 1;
      d.day = static_cast<int>(serial1900);
    } else {
      d.month = 2;
      d.day = static_cast<int>(serial1900 - 31);
    }
  } else if (serial1900 == 60) {
    d.month = 2;
    d.day = 29;
  } else {
    // From 61 on chrono agrees: 61 - 25569 = -25508 days, which is 1900-03-01.
    d = FromDays(serial1900 - kUnixEpochSerial);
  }
  // Serial 1 gives (1 + 6) % 7 = 0, Sunday; serial 2 gives Monday.
  d.weekday = static_cast<int>(((serial1900 % 7) + 6) % 7);
  return d;
}

long long SerialLimit(bool date1904) { return date1904 ? 2958466 - k1904Offset : 2958466; }

long long SerialOfDate(int year, int month, int day, bool date1904) {
  long long serial1900 = DaysOfDate(year, month, day) + kUnixEpochSerial;
  if (date1904) return serial1900 - k1904Offset;
  // Real days before March 1900 come out one lower, skipping the fictitious day: 1900-01-01
  // computes 2 and returns 1, while 1900-03-01 stays 61.
  return serial1900 < 61 ? serial1900 - 1 : serial1900;  // before 1900-03-01
}

}  // namespace vellicor::numfmt
