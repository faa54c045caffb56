/*
 * Checks ShiftFormula, which moves the relative row and column parts of a formula's cell
 * references by the given offsets while keeping $-anchored parts, text literals, function names,
 * structured references and error values as they are. A reference moved off the sheet becomes
 * #REF!.
 */
#include "spreadsheet/xlsx/FormulaShift.h"

#include <gtest/gtest.h>

namespace vellicor::xlsx {
namespace {

TEST(FormulaShift, MovesRelativeReferencesOnly) {
  struct Case {
    const char* formula;
    int rows, columns;
    const char* expected;
  };
  // For "$A3*C$2" moved 1 row and 2 columns, $A and $2 stay while 3 becomes 4 and C becomes E;
  // A1:B2 moved one column left becomes a single #REF!, not two.
  const Case cases[] = {
      {"C10/543", 3, 0, "C13/543"},
      {"$A3*C$2", 1, 2, "$A4*E$2"},                      // mixed references
      {"TEXT(C2, B2)", 5, 0, "TEXT(C7, B7)"},
      {"SUM(B1:B2)+$C$1", 2, 1, "SUM(C3:C4)+$C$1"},
      {"SUM(A:A)+COUNT(3:4)", 1, 1, "SUM(B:B)+COUNT(4:5)"},  // whole columns and rows
      {"Sheet2!A1+'My Sheet'!B2", 1, 0, "Sheet2!A2+'My Sheet'!B3"},
      {"\"A1\"&A1", 1, 0, "\"A1\"&A2"},                   // text stays
      {"LOG10(A1)+ATAN2(B1,C1)", 1, 0, "LOG10(A2)+ATAN2(B2,C2)"},  // function names that look like cells
      {"Table1[Col1]+Table1[[#This Row],[B2]]", 1, 0, "Table1[Col1]+Table1[[#This Row],[B2]]"},
      {"IF(ISERROR(A1),#N/A,#REF!)", 1, 0, "IF(ISERROR(A2),#N/A,#REF!)"},
      {"_xlfn.XLOOKUP(A1,B:B,C:C)", 0, 1, "_xlfn.XLOOKUP(B1,C:C,D:D)"},
      {"1E+3*A1+TRUE", 1, 0, "1E+3*A2+TRUE"},
      {"SUM(Sh1:Sh3!A1)", 1, 0, "SUM(Sh1:Sh3!A2)"},        // 3-D sheet range
      {"A1-1", -1, 0, "#REF!-1"},                          // moved off the sheet
      {"SUM(A1:B2)", 0, -1, "SUM(#REF!)"},
      {"XFD1+1", 0, 0, "XFD1+1"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShiftFormula(c.formula, c.rows, c.columns), c.expected) << c.formula;
}

}  // namespace
}  // namespace vellicor::xlsx
