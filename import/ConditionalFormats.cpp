/*
 * Decides which of a cell's conditional formats are satisfied and overlays their fill, borders and
 * font on the cell's record through ReadFill, ReadBorders and ReadFont. Each condition's test is
 * rebuilt as formula text, its references are moved to the cell with MoveReferences, and the host
 * evaluates it. Host errors are absorbed per condition and for the reader as a whole, except a
 * busy host, whose error always propagates to end the import.
 */
#include "import/CellReaders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "addin/log/Reports.h"
#include "base/text/Utf16.h"
#include "import/ImportContext.h"
#include "import/ReferenceMover.h"

namespace vellicor {

namespace {

using host::Member;

// Values of the condition's Type compared below. A condition of any other type is never treated as
// satisfied.
constexpr std::int32_t kCellValue = 1, kExpression = 2, kTextContains = 9, kBlanks = 10, kNoBlanks = 13;

Variant AddressA1() { return Variant::Int(1); }

std::u16string AbsoluteAddressText(Dispatch& range) {
  return range.Get(Member::Address, {Variant::Missing(), Variant::Missing(), AddressA1()}).ToString();
}

// The applies-to text; rebuilt from the areas when the host shortened a long address text.
std::u16string AppliesToText(Dispatch& condition) {
  DispatchPtr applies = condition.GetObject(Member::AppliesTo);
  if (!applies) return {};
  std::u16string g = AbsoluteAddressText(*applies);
  // A text of up to 240 units is taken as complete. A longer one is trusted only when its
  // comma-separated pieces match the area count; otherwise it is rebuilt area by area, skipping
  // areas the host returns as null.
  if (g.size() <= 240) return g;
  std::int32_t pieces = static_cast<std::int32_t>(std::count(g.begin(), g.end(), u',')) + 1;
  DispatchPtr areas = applies->GetObject(Member::Areas);
  if (!areas) return g;
  std::int32_t count = areas->Get(Member::Count).ToInt32();
  if (pieces == count) return g;
  std::u16string rebuilt;
  for (std::int32_t k = 1; k <= count; ++k) {
    DispatchPtr area = areas->GetObject(Member::Item, {Variant::Int(k)});
    if (!area) continue;
    if (!rebuilt.empty()) rebuilt += u',';
    rebuilt += AbsoluteAddressText(*area);
  }
  return rebuilt;
}

// Removes leading white space, then leading '=' signs: " ==5" becomes "5". White space after the
// '=' stays.
std::u16string StripLeading(std::u16string text) {
  std::size_t i = 0;
  while (i < text.size() && text::IsSpace(text[i])) ++i;
  while (i < text.size() && text[i] == u'=') ++i;
  return text.substr(i);
}

// The test text of a cell-value condition, or empty for an operator that has none.
std::u16string CellValueTest(std::int32_t op, std::u16string_view f1, std::u16string_view f2, std::u16string_view a) {
  // Operators 1 and 2 test both bounds. For example, f1 "1", f2 "10" and a "$C$7" give
  // "AND(1<=$C$7, $C$7<=10)". Any other unlisted operator yields empty text, and the condition
  // then stays unsatisfied.
  switch (op) {
    case 1: return text::Format(u"AND(%s<=%s, %s<=%s)", {f1, a, a, f2});
    case 2: return text::Format(u"OR(%s>%s, %s>%s)", {f1, a, a, f2});
    case 3: return text::Format(u"%s=%s", {a, f1});
    case 4: return text::Format(u"%s<>%s", {a, f1});
    case 5: return text::Format(u"%s>%s", {a, f1});
    case 6: return text::Format(u"%s<%s", {a, f1});
    case 7: return text::Format(u"%s>=%s", {a, f1});
    case 8: return text::Format(u"%s<=%s", {a, f1});
    default: return {};
  }
}

// Whether an evaluated expression counts as true. (Array results are not produced by the hosts
// this build talks to; a one-element array would count by its first element.)
bool IsSatisfied(const Variant& r) {
  // Numbers count as true when non-zero, and reals when their magnitude is at least 0.000001.
  // Strings, errors and empty results count as false.
  switch (r.Type()) {
    case VT_BOOL: return r.ToBool();
    case VT_I4: case VT_I8: return r.RawInt() != 0;
    case VT_R4: case VT_R8: return std::fabs(r.RawReal()) >= 0.000001;
    default: return false;
  }
}

void RethrowIfBusy(const ComError& e) {
  if (e.Error() == hr::XlBusy) throw e;
}

}  // namespace

void ReadConditions(CellRecord& rec, Dispatch& cell, Dispatch& workbook, Dispatch& worksheet, ImportContext& addin) {
  try {
    DispatchPtr conditions = cell.GetObject(Member::FormatConditions);
    if (!conditions) return;
    std::int32_t count = conditions->Get(Member::Count).ToInt32();
    if (count == 0) return;
    std::u16string a = cell.Get(Member::Address, {Variant::Int(1), Variant::Int(1), AddressA1()}).ToString();
    // Below version 12, AppliesTo and StopIfTrue are not read: `g` stays empty and no condition
    // stops the walk.
    const std::int32_t version = addin.ExcelVersion();
    bool activated = false;
    auto report = [](std::u16string_view message) { ShowReport(message); };

    // Items are visited from last to first. Where two satisfied conditions set the same field, the
    // lower-numbered one writes last and its value stands.
    for (std::int32_t i = count; i >= 1; --i) {
      DispatchPtr condition = conditions->GetObject(Member::Item, {Variant::Int(i)});
      if (!condition) continue;
      std::u16string g;
      bool stopIfTrue = false;
      if (version >= 12) {
        g = AppliesToText(*condition);
        stopIfTrue = condition->Get(Member::StopIfTrue).ToBool();
      }
      std::int32_t type = condition->Get(Member::Type).ToInt32();
      bool satisfied = false;
      if (type == kCellValue) {
        try {
          std::int32_t op = condition->Get(Member::Operator).ToInt32();
          auto moved = [&](Member formula) {
            return MoveReferences(StripLeading(condition->Get(formula).ToString()), a, g, version, report);
          };
          std::u16string f1 = moved(Member::Formula1);
          // Formula2 is read only for the two-bound operators.
          std::u16string f2 = op == 1 || op == 2 ? moved(Member::Formula2) : std::u16string();
          std::u16string test = CellValueTest(op, f1, f2, a);
          if (!test.empty() && addin.Application()) {
            Variant result = addin.Application()->Call(Member::Evaluate, {Variant::String(test)});
            // Here only a Boolean result counts, unlike the looser IsSatisfied used for expression
            // types.
            if (result.Type() == VT_BOOL) satisfied = result.ToBool();
          }
        } catch (const ComError& e) {
          RethrowIfBusy(e);
        }
      } else if (type == kExpression || type == kTextContains || type == kBlanks || type == kNoBlanks) {
        try {
          if (!activated) {
            cell.Call(Member::Activate);  // the host's evaluator resolves relative references from here
            activated = true;
          }
          // Unlike the cell-value branch, Formula1 is passed on without StripLeading.
          std::u16string formula = MoveReferences(condition->Get(Member::Formula1).ToString(), a, g, version, report);
          satisfied = IsSatisfied(worksheet.Call(Member::Evaluate, {Variant::String(formula)}));
        } catch (const ComError& e) {
          RethrowIfBusy(e);
        }
      }
      if (!satisfied) continue;
      // Conditions overlay the record: borders never get gridlines here, and the font pass copies
      // only style and colour.
      if (DispatchPtr interior = condition->GetObject(Member::Interior)) ReadFill(rec, *interior, workbook, addin);
      if (DispatchPtr borders = condition->GetObject(Member::Borders))
        ReadBorders(rec, *borders, BorderIndexSet::Condition, false, addin);
      if (DispatchPtr font = condition->GetObject(Member::Font)) ReadFont(rec, *font, cell, false, addin);
      // Ends the walk, so lower-numbered conditions are not applied.
      if (stopIfTrue) break;
    }
  } catch (const ComError& e) {
    RethrowIfBusy(e);  // a busy host ends the import; any other error ends this reader quietly
  }
}

}  // namespace vellicor
