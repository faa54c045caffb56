/*
 * Renders a section prepared by LayOutDate. The serial is rounded once to whole units of one
 * second divided by 10^fracDigits, and day, hour, minute, second and fraction all come from that
 * integer, so carries stay consistent: 23:59:59.6 under "hh:mm:ss" becomes 00:00:00 of the next
 * day. Calendar fields are worked out only for sections with a date part. Tokens are emitted in
 * order, and kinds not handled here go to AppendLiteral.
 */
#include "spreadsheet/numfmt/DateRender.h"

#include <cmath>
#include <string_view>

#include "spreadsheet/numfmt/Calendar.h"
#include "spreadsheet/numfmt/Placeholders.h"

namespace vellicor::numfmt::detail {
namespace {

constexpr std::u16string_view kMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                           u"July",    u"August",   u"September", u"October", u"November", u"December"};
constexpr std::u16string_view kDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};

// Writes v's decimal digits, left-padded with zeros to width: 7 at width 2 gives "07", while 123
// at width 2 stays "123".
void Number(long long v, int width, std::u16string& out) {
  std::u16string s;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v > 0);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), u'0');
  out += s;
}

}  // namespace

std::optional<std::u16string> RenderDate(const Section& s, double serial, bool date1904) {
  const DateLayout& layout = s.date;
  long long scale = 1;
  for (int i = 0; i < layout.fracDigits; ++i) scale *= 10;
  const long long unitsPerDay = 86400 * scale;
  // Serial 1.5 with no fractional seconds gives total 129600, so days 1 and ofDay 43200, which is
  // hour 12.
  const auto total = static_cast<long long>(std::round(serial * static_cast<double>(unitsPerDay)));
  const long long days = total / unitsPerDay;
  if (days >= SerialLimit(date1904)) return std::nullopt;
  const long long ofDay = total % unitsPerDay;
  const long long second = ofDay / scale, fraction = ofDay % scale;
  const long long hour = second / 3600, minute = second / 60 % 60, sec = second % 60;
  const long long totalSeconds = total / scale;

  CivilDate date;
  if (layout.hasDate) date = DateOfSerial(days, date1904);

  // The largest unit of an elapsed format counts from zero; the others wrap as on a clock.
  auto unitValue = [&](char16_t unit) -> long long {
    switch (unit) {
      case u'h': return layout.totalUnit == u'h' ? totalSeconds / 3600 : hour;
      case u'n': return layout.totalUnit == u'n' ? totalSeconds / 60 : minute;
      default: return layout.totalUnit == u's' ? totalSeconds : sec;
    }
  };

  std::u16string out;
  for (const auto& t : s.body) {
    switch (t.kind) {
      case TokenKind::Date:
        switch (t.ch) {
          case u'y':
            // "y" and "yy" give the last two digits; three or more letters give four.
            if (t.count <= 2) Number(date.year % 100, 2, out);
            else Number(date.year, 4, out);
            break;
          case u'm':
            // "m"/"mm" are numbers, "mmm" a three-letter name, "mmmmm" the first letter, and
            // "mmmm" or six and more letters the full name.
            if (t.count <= 2) Number(date.month, t.count, out);
            else if (t.count == 3) out += kMonths[date.month - 1].substr(0, 3);
            else if (t.count == 5) out += kMonths[date.month - 1].substr(0, 1);
            else out += kMonths[date.month - 1];
            break;
          case u'd':
            if (t.count <= 2) Number(date.day, t.count, out);
            else if (t.count == 3) out += kDays[date.weekday].substr(0, 3);
            else out += kDays[date.weekday];
            break;
          case u'h': {
            long long h = unitValue(u'h');
            // The 12-hour clock applies only when hours are not a running total: hour 0 shows 12
            // and hour 13 shows 1.
            if (layout.twelveHour && layout.totalUnit != u'h') h = h % 12 == 0 ? 12 : h % 12;
            Number(h, t.count >= 2 ? 2 : 1, out);
            break;
          }
          // Minutes and seconds, with any other unit rendered as seconds; width 1 or 2.
          default: Number(unitValue(t.ch), t.count >= 2 ? 2 : 1, out); break;
        }
        break;
      // An elapsed unit pads to its letter count but is never cut: "[h]" over 50 hours shows 50.
      case TokenKind::Elapsed: Number(unitValue(t.ch), t.count, out); break;
      case TokenKind::FracSecond: {
        std::u16string digits;
        // The fraction is padded to the layout's digit count, then cut to this token's own count.
        Number(fraction, layout.fracDigits, digits);
        out += u'.';
        out += digits.substr(0, static_cast<std::size_t>(t.count));
        break;
      }
      case TokenKind::AmPm:
        // A three-character marker such as "A/P" shows its first character before noon and its
        // third after; any other shows AM or PM. The clock hour decides, even under an elapsed
        // hour.
        if (t.text.size() == 3) out += hour < 12 ? t.text[0] : t.text[2];
        else out += hour < 12 ? u"AM" : u"PM";
        break;
      default: AppendLiteral(t, out); break;
    }
  }
  return out;
}

}  // namespace vellicor::numfmt::detail
