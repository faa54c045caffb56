// The worksheet functions that conditional formats use in practice.
#include <algorithm>
#include <cmath>
#include <limits>

#include "spreadsheet/formula/Engine.h"
#include "spreadsheet/formula/TextMatch.h"
#include "spreadsheet/numfmt/Calendar.h"

namespace vellicor::formula {

namespace {

Value Err(std::int32_t code) { return Value::Error(code); }
Value Bool(bool b) { return Value::Boolean(b); }
Value Num(double v) {
  // An infinite or NaN result, such as a SUM that overflows, becomes #NUM! rather than a number.
  if (!std::isfinite(v)) return Err(xl::ErrNum);
  return Value::Number(v);
}

// ---- logical ---------------------------------------------------------------------------------

// AND and OR: logical values and numbers count; text and empty cells inside references do not.
template <bool kAll>
Value Logical(Args& a) {
  // `any` records whether anything counted; `result` starts at the identity, TRUE for AND and
  // FALSE for OR, and can only move to the other value.
  bool any = false, result = kAll;
  for (std::size_t i = 0; i < a.Count(); ++i) {
    Value v = a.Raw(i);
    if (v.IsReference()) {
      std::optional<Value> error;
      a.engine.ForEachStored(v, [&](const Value& cell) {
        // Only the first error cell is kept; later cells are still visited but ignored.
        if (error) return;
        if (cell.IsError()) error = cell;
        else if (cell.kind == Kind::Number || cell.kind == Kind::Boolean) {
          any = true;
          // A value unequal to the identity decides the result: in AND(1, 0) the 0 gives (false !=
          // true), so the result becomes FALSE; in OR any nonzero makes it TRUE.
          if ((cell.number != 0) != kAll) result = !kAll;
        }
      });
      if (error) return *error;
      continue;
    }
    Value b = ToBoolean(v);
    if (b.IsError()) return b;
    any = true;
    if ((b.number != 0) != kAll) result = !kAll;
  }
  // AND(A1:A3) over only text or empty cells has nothing to decide on.
  if (!any) return Err(xl::ErrValue);
  return Bool(result);
}

Value Not(Args& a) {
  Value b = ToBoolean(a.Scalar(0));
  return b.IsError() ? b : Bool(b.number == 0);
}

Value If(Args& a) {
  Value c = ToBoolean(a.Scalar(0));
  if (c.IsError()) return c;
  // Argument 1 is the value if true, argument 2 the value if false.
  std::size_t branch = c.number != 0 ? 1 : 2;
  if (branch >= a.Count()) return Bool(false);  // IF(FALSE, x) without an else
  if (a.Omitted(branch)) return Value::Number(0);
  // Raw keeps a reference as a reference, so IF can yield a range to an enclosing SUM.
  return a.Raw(branch);
}

Value IfError(Args& a) {
  Value v = a.Raw(0);
  // Only the dereferenced value is tested; the first argument is returned as given, reference
  // included.
  if (!a.engine.Deref(v).IsError()) return v;
  return a.Omitted(1) ? Value::Number(0) : a.Raw(1);
}

// ---- information -----------------------------------------------------------------------------

Value IsBlank(Args& a) {
  Value v = a.Raw(0);
  // Only a reference to an empty cell is blank; a literal "" or a cell holding empty text gives
  // FALSE.
  return Bool(v.IsReference() && a.engine.Deref(v).kind == Kind::Empty);
}

template <typename Test>
Value Is(Args& a, Test test) {
  return Bool(test(a.Scalar(0)));
}
Value IsNumber(Args& a) { return Is(a, [](const Value& v) { return v.kind == Kind::Number; }); }
Value IsText(Args& a) { return Is(a, [](const Value& v) { return v.kind == Kind::Text; }); }
Value IsLogical(Args& a) { return Is(a, [](const Value& v) { return v.kind == Kind::Boolean; }); }
Value IsError(Args& a) { return Is(a, [](const Value& v) { return v.IsError(); }); }
Value IsErr(Args& a) { return Is(a, [](const Value& v) { return v.IsError() && v.error != xl::ErrNA; }); }
Value IsNa(Args& a) { return Is(a, [](const Value& v) { return v.IsError() && v.error == xl::ErrNA; }); }

template <bool kEven>
Value Parity(Args& a) {
  Value v = a.Scalar(0);
  // Logical values are refused before ToNumber sees them: ISEVEN(TRUE) is #VALUE!.
  if (v.kind == Kind::Boolean) return Err(xl::ErrValue);
  v = ToNumber(v);
  if (v.IsError()) return v;
  // The fraction goes first: ISEVEN(2.9) checks 2, fmod(2, 2) = 0, so TRUE; ISEVEN(-3) gets fmod =
  // -1, so FALSE.
  bool even = std::fmod(std::trunc(v.number), 2.0) == 0;
  return Bool(even == kEven);
}

// ---- text ------------------------------------------------------------------------------------

// The text of argument i, or the error that stands in its place.
bool TextArg(Args& a, std::size_t i, std::u16string& out, Value& error) {
  Value t = ToText(a.Scalar(i));
  if (t.IsError()) { error = t; return false; }
  out = std::move(t.text);
  return true;
}

// A count argument (LEFT, MID, ...): truncated; `fallback` when omitted.
bool CountArg(Args& a, std::size_t i, double fallback, double& out, Value& error) {
  if (a.Omitted(i)) { out = fallback; return true; }
  Value n = ToNumber(a.Scalar(i));
  if (n.IsError()) { error = n; return false; }
  // Toward zero: 2.7 counts as 2 and -0.5 as -0, which the callers' n < 0 checks let through as 0.
  out = std::trunc(n.number);
  return true;
}

Value Len(Args& a) {
  std::u16string s;
  Value e;
  if (!TextArg(a, 0, s, e)) return e;
  // The length is in UTF-16 units, so a character outside the basic plane counts as 2.
  return Value::Number(static_cast<double>(s.size()));
}

template <bool kLeft>
Value LeftRight(Args& a) {
  std::u16string s;
  double n;
  Value e;
  if (!TextArg(a, 0, s, e) || !CountArg(a, 1, 1, n, e)) return e;
  if (n < 0) return Err(xl::ErrValue);
  // A count past the end takes the whole text: LEFT("abc", 10) is "abc".
  std::size_t k = n >= static_cast<double>(s.size()) ? s.size() : static_cast<std::size_t>(n);
  // k never exceeds the size, so the subtraction for RIGHT cannot wrap.
  return Value::Text(kLeft ? s.substr(0, k) : s.substr(s.size() - k));
}

Value Mid(Args& a) {
  std::u16string s;
  double start, n;
  Value e;
  if (!TextArg(a, 0, s, e) || !CountArg(a, 1, 1, start, e) || !CountArg(a, 2, 0, n, e)) return e;
  if (start < 1 || n < 0) return Err(xl::ErrValue);
  // A start past the end gives empty text and keeps the remaining length below from wrapping.
  if (start > static_cast<double>(s.size())) return Value::Text({});
  auto from = static_cast<std::size_t>(start) - 1;
  // The count is clamped to what remains: MID("abcdef", 3, 10) has from = 2 and 4 units left,
  // giving "cdef".
  auto k = static_cast<std::size_t>(std::min(static_cast<double>(s.size() - from), n));
  return Value::Text(s.substr(from, k));
}

template <bool kUpper>
Value Case(Args& a) {
  std::u16string s;
  Value e;
  if (!TextArg(a, 0, s, e)) return e;
  return Value::Text(kUpper ? Upper(s) : Lower(s));
}

// TRIM: no spaces at the ends, single spaces inside.
Value Trim(Args& a) {
  std::u16string s;
  Value e;
  if (!TextArg(a, 0, s, e)) return e;
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    // A space is dropped at the start and after another space, so each run keeps its first; only
    // U+0020 counts, tabs stay.
    if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  return Value::Text(std::move(out));
}

// SEARCH (wildcards, any case) and FIND (literal, exact case): 1-based position.
template <bool kSearch>
Value Locate(Args& a) {
  std::u16string what, within;
  double start;
  Value e;
  if (!TextArg(a, 0, what, e) || !TextArg(a, 1, within, e) || !CountArg(a, 2, 1, start, e)) return e;
  // The start must lie within the text; an empty search text may also start one past the end, so
  // FIND("", "abc", 4) gives 4.
  if (start < 1 || start > static_cast<double>(within.size()) + (what.empty() ? 1 : 0)) return Err(xl::ErrValue);
  Pattern p(what, kSearch);
  std::size_t at = p.Find(within, static_cast<std::size_t>(start) - 1, kSearch, a.engine);
  if (at == std::u16string::npos) return Err(xl::ErrValue);
  return Value::Number(static_cast<double>(at + 1));
}

Value Exact(Args& a) {
  std::u16string x, y;
  Value e;
  if (!TextArg(a, 0, x, e) || !TextArg(a, 1, y, e)) return e;
  return Bool(x == y);
}

Value ValueOf(Args& a) {
  Value v = a.Scalar(0);
  if (v.kind == Kind::Boolean) return Err(xl::ErrValue);
  return ToNumber(v);
}

// ---- aggregates ------------------------------------------------------------------------------

// Feeds the numbers of the arguments to `add`: inside references only numbers count (text,
// logical values and empty cells are skipped); given directly, logical values and numeric text
// count as well. The first error met is the result, unless `skipErrors`.
template <typename Add>
std::optional<Value> EachNumber(Args& a, bool skipErrors, bool directTextIsError, Add add) {
  for (std::size_t i = 0; i < a.Count(); ++i) {
    if (a.Omitted(i)) continue;
    Value v = a.Raw(i);
    if (v.IsReference()) {
      std::optional<Value> error;
      a.engine.ForEachStored(v, [&](const Value& cell) {
        if (error) return;
        // An error cell ends the walk unless `skipErrors`; cells of any kind but Number are passed
        // over.
        if (cell.IsError()) { if (!skipErrors) error = cell; }
        else if (cell.kind == Kind::Number) add(cell.number);
      });
      if (error) return error;
      continue;
    }
    Value n = ToNumber(v);
    if (n.IsError()) {
      if (skipErrors) continue;
      // Direct text that ToNumber rejects is dropped when `directTextIsError` is false; any other
      // failure is the result.
      if (v.kind == Kind::Text && !directTextIsError) continue;
      return n;
    }
    add(n.number);
  }
  return std::nullopt;
}

Value Sum(Args& a) {
  double sum = 0;
  if (auto e = EachNumber(a, false, true, [&](double v) { sum += v; })) return *e;
  return Num(sum);
}

Value Average(Args& a) {
  double sum = 0;
  double n = 0;
  if (auto e = EachNumber(a, false, true, [&](double v) { sum += v; ++n; })) return *e;
  if (n == 0) return Err(xl::ErrDiv0);
  return Num(sum / n);
}

template <bool kMin>
Value MinMax(Args& a) {
  bool any = false;
  double best = 0;
  if (auto e = EachNumber(a, false, true, [&](double v) {
        // The first number is taken whatever it is; later ones replace it only if smaller for MIN
        // or larger for MAX.
        if (!any || (kMin ? v < best : v > best)) best = v;
        any = true;
      }))
    return *e;
  return Value::Number(any ? best : 0);
}

Value Count(Args& a) {
  double n = 0;
  // Errors and non-numeric text are skipped, so EachNumber cannot fail here: COUNT(1, "x", #N/A)
  // is 1.
  EachNumber(a, true, false, [&](double) { ++n; });
  return Value::Number(n);
}

Value CountA(Args& a) {
  double n = 0;
  for (std::size_t i = 0; i < a.Count(); ++i) {
    if (a.Omitted(i)) continue;
    Value v = a.Raw(i);
    // Inside references each stored non-empty cell counts, errors and empty text included; a
    // direct argument counts whatever it is, an error too.
    if (v.IsReference()) a.engine.ForEachStored(v, [&](const Value& cell) { n += cell.kind != Kind::Empty; });
    else ++n;
  }
  return Value::Number(n);
}

double CellsOf(const Value& ref) {
  double n = 0;
  for (const auto& r : ref.areas) n += static_cast<double>(r.Count());
  return n;
}

Value CountBlank(Args& a) {
  Value v = a.Raw(0);
  if (!v.IsReference()) return Err(xl::ErrValue);
  double filled = 0;
  a.engine.ForEachStored(v, [&](const Value& cell) {
    // A cell holding empty text counts as blank, as an empty one does.
    filled += !(cell.kind == Kind::Empty || (cell.kind == Kind::Text && cell.text.empty()));
  });
  // Cells never stored are blank: A1:A4 with 1 and "" stored gives 4 - 1 = 3.
  return Value::Number(CellsOf(v) - filled);
}

Value CountIf(Args& a) {
  Value range = a.Raw(0);
  if (!range.IsReference()) return Err(xl::ErrValue);
  Criteria criteria(a.Scalar(1));
  double matches = 0, stored = 0;
  a.engine.ForEachStored(range, [&](const Value& cell) {
    // `stored` counts every visited cell, matched or not, so CellsOf(range) - stored is the number
    // of unstored cells.
    ++stored;
    matches += criteria.Matches(cell, a.engine);
  });
  // Cells that are not stored are empty: they all match or none does.
  if (criteria.Matches(Value{}, a.engine)) matches += CellsOf(range) - stored;
  return Value::Number(matches);
}

// ---- maths -----------------------------------------------------------------------------------

template <typename F>
Value Unary(Args& a, F f) {
  Value v = ToNumber(a.Scalar(0));
  return v.IsError() ? v : Num(f(v.number));
}
Value Abs(Args& a) { return Unary(a, [](double v) { return std::fabs(v); }); }
Value Int(Args& a) { return Unary(a, [](double v) { return std::floor(v); }); }

// MOD takes the divisor's sign: MOD(-3, 2) = 1.
Value Mod(Args& a) {
  Value n = ToNumber(a.Scalar(0));
  if (n.IsError()) return n;
  Value d = ToNumber(a.Scalar(1));
  if (d.IsError()) return d;
  if (d.number == 0) return Err(xl::ErrDiv0);
  // Floored division: for MOD(3, -2), floor(-1.5) = -2, so r = 3 - (-2)(-2) = -1.
  double r = n.number - d.number * std::floor(n.number / d.number);
  return Num(Round15(r));
}

// ROUND: half away from zero, on the number as the host keeps it (ROUND(1.005, 2) = 1.01).
Value Round(Args& a) {
  Value x = ToNumber(a.Scalar(0));
  if (x.IsError()) return x;
  Value d = ToNumber(a.Scalar(1));
  if (d.IsError()) return d;
  double digits = std::trunc(d.number);
  // The number is returned unchanged, which also keeps pow from overflowing for large digit
  // counts.
  if (digits > 15) return x;
  // Past -308 digits the unit rounded to exceeds any double, so every number rounds to 0.
  if (digits < -308) return Value::Number(0);
  double scale = std::pow(10.0, digits);
  // ROUND(-2.5, 0) has scale 1 and std::round goes away from zero to -3; ROUND(1234, -2) scales to
  // 12.34, rounds to 12, and 12 / 0.01 gives 1200.
  double scaled = Round15(x.number * scale);
  return Num(Round15(std::round(scaled) / scale));
}

// ---- position, date and time ----------------------------------------------------------------

template <bool kRow>
Value RowColumn(Args& a) {
  if (a.Count() == 0 || a.Omitted(0)) return Value::Number(kRow ? a.engine.Row() : a.engine.Column());
  Value v = a.Raw(0);
  if (v.IsError()) return v;
  if (!v.IsReference()) return Err(xl::ErrValue);
  // A range gives its first area's top row or left column: ROW(B3:D5) is 3.
  return Value::Number(kRow ? v.areas.front().top : v.areas.front().left);
}

Value Today(Args& a) { return Value::Number(std::floor(a.engine.Now())); }
Value Now(Args& a) { return Value::Number(a.engine.Now()); }

// The serial day of argument i, or the error in its place (#NUM! outside the calendar).
bool DayArg(Args& a, std::size_t i, long long& day, Value& error) {
  Value v = ToNumber(a.Scalar(i));
  if (v.IsError()) { error = v; return false; }
  double d = std::floor(v.number);
  // Negative serials and those at or past the calendar's end for the workbook's date system are
  // #NUM!.
  if (d < 0 || d >= static_cast<double>(numfmt::SerialLimit(a.engine.Date1904()))) {
    error = Err(xl::ErrNum);
    return false;
  }
  day = static_cast<long long>(d);
  return true;
}

template <int kField>
Value DatePart(Args& a) {
  long long day;
  Value e;
  if (!DayArg(a, 0, day, e)) return e;
  numfmt::CivilDate d = numfmt::DateOfSerial(day, a.engine.Date1904());
  return Value::Number(kField == 0 ? d.year : kField == 1 ? d.month : d.day);
}

Value Weekday(Args& a) {
  long long day;
  Value e;
  if (!DayArg(a, 0, day, e)) return e;
  double type = 1;
  if (!CountArg(a, 1, 1, type, e)) return e;
  int w = numfmt::DateOfSerial(day, a.engine.Date1904()).weekday;  // 0 Sunday
  // Type 1 numbers Sunday 1 to Saturday 7; type 2 numbers Monday 1 to Sunday 7, so Sunday (w = 0)
  // gives 6 % 7 + 1 = 7; type 3 numbers Monday 0 to Sunday 6.
  if (type == 1) return Value::Number(w + 1);
  if (type == 2) return Value::Number((w + 6) % 7 + 1);
  if (type == 3) return Value::Number((w + 6) % 7);
  if (type >= 11 && type <= 17) {
    // For WEEKDAY(d, 12) on a Tuesday, first = 2 and w = 2, giving (0 + 7) % 7 + 1 = 1.
    int first = (static_cast<int>(type) - 10) % 7;  // 11 Monday ... 16 Saturday, 17 Sunday
    return Value::Number((w - first + 7) % 7 + 1);
  }
  return Err(xl::ErrNum);
}

Value True(Args&) { return Bool(true); }
Value False(Args&) { return Bool(false); }
Value Na(Args&) { return Err(xl::ErrNA); }

constexpr std::uint8_t kMany = 255;
// Sorted by name in UTF-16 unit order, which the binary search in FindFunction relies on: an entry
// out of order cannot be found. Each row gives the name, the argument counts accepted (IF takes 2
// or 3) and the handler.
constexpr FunctionInfo kFunctions[] = {
    {u"ABS", 1, 1, Abs},
    {u"AND", 1, kMany, Logical<true>},
    {u"AVERAGE", 1, kMany, Average},
    {u"COLUMN", 0, 1, RowColumn<false>},
    {u"COUNT", 1, kMany, Count},
    {u"COUNTA", 1, kMany, CountA},
    {u"COUNTBLANK", 1, 1, CountBlank},
    {u"COUNTIF", 2, 2, CountIf},
    {u"DAY", 1, 1, DatePart<2>},
    {u"EXACT", 2, 2, Exact},
    {u"FALSE", 0, 0, False},
    {u"FIND", 2, 3, Locate<false>},
    {u"IF", 2, 3, If},
    {u"IFERROR", 2, 2, IfError},
    {u"INT", 1, 1, Int},
    {u"ISBLANK", 1, 1, IsBlank},
    {u"ISERR", 1, 1, IsErr},
    {u"ISERROR", 1, 1, IsError},
    {u"ISEVEN", 1, 1, Parity<true>},
    {u"ISLOGICAL", 1, 1, IsLogical},
    {u"ISNA", 1, 1, IsNa},
    {u"ISNUMBER", 1, 1, IsNumber},
    {u"ISODD", 1, 1, Parity<false>},
    {u"ISTEXT", 1, 1, IsText},
    {u"LEFT", 1, 2, LeftRight<true>},
    {u"LEN", 1, 1, Len},
    {u"LOWER", 1, 1, Case<false>},
    {u"MAX", 1, kMany, MinMax<false>},
    {u"MID", 3, 3, Mid},
    {u"MIN", 1, kMany, MinMax<true>},
    {u"MOD", 2, 2, Mod},
    {u"MONTH", 1, 1, DatePart<1>},
    {u"NA", 0, 0, Na},
    {u"NOT", 1, 1, Not},
    {u"NOW", 0, 0, Now},
    {u"OR", 1, kMany, Logical<false>},
    {u"RIGHT", 1, 2, LeftRight<false>},
    {u"ROUND", 2, 2, Round},
    {u"ROW", 0, 1, RowColumn<true>},
    {u"SEARCH", 2, 3, Locate<true>},
    {u"SUM", 1, kMany, Sum},
    {u"TODAY", 0, 0, Today},
    {u"TRIM", 1, 1, Trim},
    {u"TRUE", 0, 0, True},
    {u"UPPER", 1, 1, Case<true>},
    {u"VALUE", 1, 1, ValueOf},
    {u"WEEKDAY", 1, 2, Weekday},
    {u"YEAR", 1, 1, DatePart<0>},
};

}  // namespace

const FunctionInfo* FindFunction(std::u16string_view name) {
  // Files write newer functions with a prefix (_xlfn.IFS); the host shows them without.
  for (std::u16string_view prefix : {u"_XLFN.", u"_XLWS."})
    if (name.substr(0, prefix.size()) == prefix) name.remove_prefix(prefix.size());
  // Lookup is exact and case-sensitive, so the name must arrive in upper case.
  auto it = std::lower_bound(std::begin(kFunctions), std::end(kFunctions), name,
                             [](const FunctionInfo& f, std::u16string_view n) { return f.name < n; });
  return it != std::end(kFunctions) && it->name == name ? &*it : nullptr;
}

}  // namespace vellicor::formula
