#include "spreadsheet/numfmt/Calendar.h"

namespace vellicor::numfmt {
namespace {

constexpr long long kUnixEpochSerial = 25569;  // 1970-01-01 in the 1900 system
constexpr long long k1904Offset = 1462;        // 1904-01-01 in the 1900 system

// Proleptic Gregorian date of a day count from 1970-01-01 (H. Hinnant's algorithm).
CivilDate FromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  CivilDate d;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
  return d;
}

}  // namespace

CivilDate DateOfSerial(long long serial, bool date1904) {
  // Weekdays follow the serial even before March 1900, where Excel's calendar has the
  // extra day: serial 1 (1900-01-01) is a Sunday.
  long long serial1900 = date1904 ? serial + k1904Offset : serial;
  CivilDate d;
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
    d = FromDays(serial1900 - kUnixEpochSerial);
  }
  d.weekday = static_cast<int>(((serial1900 % 7) + 6) % 7);
  return d;
}

long long SerialLimit(bool date1904) { return date1904 ? 2958466 - k1904Offset : 2958466; }

}  // namespace vellicor::numfmt
