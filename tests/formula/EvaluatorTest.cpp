// The formula evaluator against a small workbook: tables of formulas and the values they give.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/text/Utf16.h"
#include "spreadsheet/formula/Evaluator.h"
#include "spreadsheet/model/Workbook.h"

namespace vellicor::formula {
namespace {

namespace xl = vellicor::xl;

// "n:30", "t:abc", "b:TRUE", "e:#VALUE!", "r:Data!$A$1:$A$2" or "empty".
std::string Describe(const Value& v) {
  // Each kind of value becomes one short text with a kind prefix, so a whole case compares as a
  // single string; a boolean keeps its truth in `number`, where any nonzero value reads as TRUE.
  switch (v.kind) {
    case Kind::Empty: return "empty";
    case Kind::Number: {
      char buf[40];
      // %.15g keeps at most 15 significant digits and drops a trailing ".0", so 30 prints "n:30",
      // 45000.75 prints "n:45000.75" and 0.1+0.2 prints "n:0.3".
      std::snprintf(buf, sizeof buf, "n:%.15g", v.number);
      return buf;
    }
    case Kind::Text: return "t:" + text::ToUtf8(v.text);
    case Kind::Boolean: return v.number ? "b:TRUE" : "b:FALSE";
    case Kind::Error: return "e:" + text::ToUtf8(model::ErrorText(v.error));
    // The areas go through FormatAddress with its defaults, which write absolute addresses and
    // join several areas with commas, as in "r:Data!$A$1:$B$2".
    case Kind::Reference: return "r:" + text::ToUtf8(v.sheet->Name() + u"!" + model::FormatAddress(v.areas));
  }
  // Reached only when `kind` holds a value that none of the cases above names.
  return "?";
}

// One formula and the Describe text it must give.
struct Case {
  const char16_t* formula;
  const char* expected;
};

// The fixture fills sheet Data with numbers, texts, a logical, an error and an empty text, adds a
// second sheet and five names, and places every formula in Data!B3.
class Evaluator : public ::testing::Test {
 protected:
  Evaluator() {
    model::Sheet& s = book.AddSheet(u"Data");
    data = &s;
    auto set = [&](std::int32_t r, std::int32_t c, model::CellValue v) { s.At(r, c).value = std::move(v); };
    set(1, 1, model::CellValue::Number(10));
    set(2, 1, model::CellValue::Number(20));
    set(3, 1, model::CellValue::Text(u"abc"));
    set(4, 1, model::CellValue::Boolean(true));
    set(5, 1, model::CellValue::Error(xl::ErrDiv0));
    set(7, 1, model::CellValue::Text(u""));  // a formula's empty text
    set(8, 1, model::CellValue::Text(u"5"));
    set(1, 2, model::CellValue::Text(u"Grain store"));
    set(2, 2, model::CellValue::Text(u" a  b "));
    set(3, 2, model::CellValue::Number(45000));  // 2023-03-15, a Wednesday
    // The date cases read 45000 from B3, so setting the formula must leave the number set above in
    // place.
    s.At(3, 2).SetFormula(u"=DATE(2023,3,15)");  // only the cached value counts
    set(4, 2, model::CellValue::Number(-7.5));
    // C1:C3 hold 1, 2 and 3, so SUM(C:C) gives 6, and C1:C6 mixes these three numbers with three
    // texts for the COUNTIF cases.
    for (int i = 1; i <= 3; ++i) set(i, 3, model::CellValue::Number(i));
    set(4, 3, model::CellValue::Text(u"apple"));
    set(5, 3, model::CellValue::Text(u"Apricot"));
    set(6, 3, model::CellValue::Text(u"banana"));
    // At creates the cell without a value: COUNTA(A1:A9) counts A1 to A5, A7 and A8, which gives
    // 7, while COUNTBLANK counts A6, the empty text in A7 and this cell, which gives 3.
    s.At(9, 1);  // a formatted cell without a value
    // The space in the name means formulas must quote it, as in 'Other sheet'!A1.
    other = &book.AddSheet(u"Other sheet");
    other->At(1, 1).value = model::CellValue::Number(100);

    // Each name is its text, a scope and its formula; with scope -1, Rate works from Data.
    book.names.push_back({u"Rate", -1, u"0.05"});
    book.names.push_back({u"Total", -1, u"Data!$A$1:$A$2"});
    // The name is read as seen from A1 and moved by the formula's place: B1 moved two rows down
    // and one column right is C3, which holds 3.
    book.names.push_back({u"NextColumn", -1, u"Data!B1"});  // relative: one column right
    // Scope 1 is the second sheet added, so the name is found only through 'Other sheet'!, where
    // it gives 100.
    book.names.push_back({u"Local", 1, u"'Other sheet'!$A$1"});
    // A name that refers to itself must end in #NAME? rather than recurse without end.
    book.names.push_back({u"Loop", -1, u"Loop+1"});

    // With the formula in B3, ROW() is 3 and COLUMN() is 2, and a whole column or row used where
    // one value is wanted gives its cell in row 3 or column B.
    at.workbook = &book;
    at.sheet = data;
    at.row = 3;  // B3
    at.column = 2;
    // A fixed clock keeps the date cases stable: TODAY() drops the fraction to give 45000, and
    // NOW() keeps 45000.75.
    at.clock = [] { return 45000.75; };
  }

  // The fixture's own context and limits are used for each case, so a test may change `limits` or
  // `book` between calls.
  void Check(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
      EXPECT_EQ(Describe(Evaluate(c.formula, at, limits)), c.expected) << text::ToUtf8(c.formula);
  }

  model::Workbook book;
  // The later tests write through `data` after the second sheet is added, so AddSheet must not
  // move sheets that already exist.
  model::Sheet* data = nullptr;
  model::Sheet* other = nullptr;
  Context at;
  // Default limits; StaysWithinItsLimits lowers maxSteps and then restores the defaults with {}.
  Limits limits;
};

// Each operator's result, the order in which operators bind, and how texts and logicals turn into
// numbers.
TEST_F(Evaluator, OperatorsPrecedenceAndConversions) {
  Check({
      {u"=1+2*3", "n:7"},
      {u"-2^2", "n:4"},              // negation binds tighter than ^
      {u"=2^3^2", "n:64"},           // left to right
      {u"=(1+2)*3", "n:9"},
      {u"=50%", "n:0.5"},
      {u"= 10 / 4 ", "n:2.5"},
      {u"=1/0", "e:#DIV/0!"},
      {u"=0^0", "e:#NUM!"},
      {u"=\"3\"+1", "n:4"},
      {u"=\" 1,000 \"*1", "n:1000"},
      {u"=\"abc\"+1", "e:#VALUE!"},
      {u"=TRUE+1", "n:2"},
      {u"=A6+1", "n:1"},             // an empty cell is 0
      {u"=A1&\"x\"", "t:10x"},
      {u"=1E+20&\"\"", "t:1E+20"},
      {u"=0.00001&\"\"", "t:1E-05"},
      {u"=1/3&\"\"", "t:0.333333333333333"},
      {u"=A3+A5", "e:#DIV/0!"},      // an operand's error before any conversion
      {u"=#N/A+A5", "e:#N/A"},       // the left operand's error first
      {u"=A5+#N/A", "e:#DIV/0!"},
      {u"=#N/A", "e:#N/A"},
      {u"=+\"x\"", "t:x"},
  });
}

// Comparisons ignore case, never convert texts to numbers, and order values as numbers, then
// texts, then logicals.
TEST_F(Evaluator, ComparesLikeTheHost) {
  Check({
      {u"=\"abc\"=\"ABC\"", "b:TRUE"},
      {u"=\"a\"<\"B\"", "b:TRUE"},
      {u"=1<\"a\"", "b:TRUE"},       // numbers < texts < logicals
      {u"=\"z\"<FALSE", "b:TRUE"},
      {u"=99999<\"1\"", "b:TRUE"},   // no conversion when comparing
      {u"=0.1+0.2=0.3", "b:TRUE"},   // 15 significant digits
      {u"=A6=0", "b:TRUE"},          // empty is 0, "" and FALSE
      {u"=A6=\"\"", "b:TRUE"},
      {u"=A6=FALSE", "b:TRUE"},
      {u"=A6<1", "b:TRUE"},
      {u"=A7=\"\"", "b:TRUE"},
      {u"=A7=0", "b:FALSE"},
      {u"=A3<>\"ABC\"", "b:FALSE"},
      {u"=A5=1", "e:#DIV/0!"},
      {u"=$B$3>=45000", "b:TRUE"},
  });
}

// References to cells, sheets and names, and how they turn into single values.
TEST_F(Evaluator, ReferencesSheetsAndNames) {
  Check({
      {u"=A1", "r:Data!$A$1"},
      {u"=$A$1:B2", "r:Data!$A$1:$B$2"},
      {u"=A1+A2", "n:30"},
      {u"='Other sheet'!A1*2", "n:200"},
      {u"='Other sheet'!$A:$A", "r:Other sheet!$A$1:$A$1048576"},
      {u"=Other!A1", "e:#REF!"},
      {u"=SUM(Data!A1:A2)", "n:30"},
      {u"=SUM(A1:A2 A2:B2)", "n:20"},   // intersection
      {u"=SUM(A1:A2 C1:C2)", "e:#NULL!"},
      {u"=SUM((A1,A2,C3))", "n:33"},    // union
      {u"=SUM(A1:A2:C1)", "n:33"},      // range of ranges: the block around both
      {u"=2:2", "r:Data!$A$2:$XFD$2"},
      // Where one value is wanted, a column gives its cell in the formula's row, a row its cell in
      // the formula's column (the formula stands in B3).
      {u"=A:A&\"\"", "t:abc"},
      {u"=1:1&\"\"", "t:Grain store"},
      {u"=C1:C2+0", "e:#VALUE!"},
      {u"=Rate*100", "n:5"},
      {u"=SUM(Total)", "n:30"},
      {u"=Total", "r:Data!$A$1:$A$2"},
      {u"=NextColumn+0", "n:3"},        // Data!B1 seen from A1, used in B3: C3
      {u"=Local", "e:#NAME?"},          // scoped to the other sheet
      {u"='Other sheet'!Local+0", "n:100"},
      {u"=Loop", "e:#NAME?"},
      {u"=Unknown", "e:#NAME?"},
  });
}

// Text that does not parse gives #VALUE!, while a word that could be a name but is none gives
// #NAME?.
TEST_F(Evaluator, RefusesWhatIsNoFormula) {
  Check({
      {u"=", "e:#VALUE!"},
      {u"=1+", "e:#VALUE!"},
      {u"=SUM(1", "e:#VALUE!"},
      {u"=\"abc", "e:#VALUE!"},
      {u"=(1))", "e:#VALUE!"},
      {u"=1 2", "e:#VALUE!"},
      {u"=A1:", "e:#VALUE!"},
      {u"={1,2}", "e:#VALUE!"},
      {u"=[1]Sheet1!A1", "e:#VALUE!"},
      {u"=R1C1", "e:#NAME?"},
      {u"=IF(TRUE)", "e:#VALUE!"},      // too few arguments
      {u"=FOO(1)", "e:#NAME?"},
      {u"=A1$", "e:#VALUE!"},
      {u"=XFE1", "e:#NAME?"},           // past the last column: a name
      {u"=A1048577", "e:#NAME?"},
  });
}

TEST_F(Evaluator, LogicalAndInformationFunctions) {
  Check({
      {u"=AND(1<2, A4)", "b:TRUE"},
      {u"=AND(A3)", "e:#VALUE!"},        // no logical value at all
      {u"=OR(A1:A4)", "b:TRUE"},
      {u"=AND(A1:A5)", "e:#DIV/0!"},
      {u"=AND(\"true\", 1)", "b:TRUE"},
      {u"=NOT(0)", "b:TRUE"},
      {u"=IF(A1>5,\"big\",\"small\")", "t:big"},
      {u"=IF(FALSE,1)", "b:FALSE"},
      {u"=IF(TRUE,,1)", "n:0"},
      {u"=IF(1/0,1,2)", "e:#DIV/0!"},
      {u"=IF(FALSE,1/0,2)", "n:2"},      // only the branch taken is evaluated
      {u"=IFERROR(A5,\"bad\")", "t:bad"},
      {u"=IFERROR(A1,0)+0", "n:10"},
      {u"=ISBLANK(A6)", "b:TRUE"},
      {u"=ISBLANK(A9)", "b:TRUE"},       // formatted, no value
      {u"=ISBLANK(A7)", "b:FALSE"},
      {u"=ISBLANK(\"\")", "b:FALSE"},
      {u"=ISNUMBER(A1)", "b:TRUE"},
      {u"=ISNUMBER(A8)", "b:FALSE"},
      {u"=ISTEXT(A8)", "b:TRUE"},
      {u"=ISLOGICAL(A4)", "b:TRUE"},
      {u"=ISERROR(A5)", "b:TRUE"},
      {u"=ISERR(A5)", "b:TRUE"},
      {u"=ISERR(#N/A)", "b:FALSE"},
      {u"=ISNA(NA())", "b:TRUE"},
      {u"=ISEVEN(ROW())", "b:FALSE"},
      {u"=ISODD(3.9)", "b:TRUE"},
      {u"=ISEVEN(TRUE)", "e:#VALUE!"},
      {u"=_xlfn.ISEVEN(2)", "b:TRUE"},
  });
}

TEST_F(Evaluator, TextFunctions) {
  Check({
      {u"=LEN(B2)", "n:6"},
      {u"=LEN(A1*2)", "n:2"},
      {u"=TRIM(B2)", "t:a b"},
      {u"=LEFT(B1,5)", "t:Grain"},
      {u"=LEFT(B1,99)", "t:Grain store"},
      {u"=RIGHT(B1)", "t:e"},
      {u"=MID(B1,7,3)", "t:sto"},
      {u"=MID(B1,20,3)", "t:"},
      {u"=MID(B1,0,1)", "e:#VALUE!"},
      {u"=LEFT(B1,-1)", "e:#VALUE!"},
      {u"=UPPER(\"a\u00e9\")", "t:A\u00c9"},
      {u"=LOWER(\"ABC\")", "t:abc"},
      {u"=SEARCH(\"grain\",B1)", "n:1"},
      {u"=SEARCH(\"s?ore\",B1)", "n:7"},
      {u"=SEARCH(\"r*s\",B1)", "n:2"},
      {u"=SEARCH(\"~*\",\"a*b\")", "n:2"},
      {u"=SEARCH(\"n\",\"banana\",4)", "n:5"},
      {u"=SEARCH(\"x\",B1)", "e:#VALUE!"},
      {u"=SEARCH(\"\",\"abc\")", "n:1"},
      {u"=FIND(\"grain\",B1)", "e:#VALUE!"},  // FIND minds case
      {u"=FIND(\"?\",\"a?\")", "n:2"},         // and has no wildcards
      {u"=NOT(ISERROR(SEARCH(\"Grain\",B1)))", "b:TRUE"},
      {u"=EXACT(\"a\",\"A\")", "b:FALSE"},
      {u"=VALUE(\"1,000\")", "n:1000"},
      {u"=VALUE(\"12%\")", "n:0.12"},
      {u"=VALUE(\"1,00\")", "e:#VALUE!"},
      {u"=VALUE(TRUE)", "e:#VALUE!"},
      {u"=LEN(TRIM(A6))=0", "b:TRUE"},        // the blanks rule as files write it
  });
}

TEST_F(Evaluator, AggregatesAndCounts) {
  Check({
      {u"=SUM(A1:A4)", "n:30"},            // text and logical values in ranges do not count
      {u"=SUM(A1:A5)", "e:#DIV/0!"},
      {u"=SUM(A1,TRUE,\"2\")", "n:13"},     // given directly they do
      {u"=SUM(\"x\")", "e:#VALUE!"},
      {u"=SUM(C:C)", "n:6"},
      {u"=AVERAGE(C1:C3)", "n:2"},
      {u"=AVERAGE(C7:C9)", "e:#DIV/0!"},
      {u"=MIN(C1:C3,0.5)", "n:0.5"},
      {u"=MAX(B:B)", "n:45000"},
      {u"=MAX(A3)", "n:0"},
      {u"=COUNT(A1:A8)", "n:2"},
      {u"=COUNT(1,\"2\",\"x\",A5)", "n:2"},
      {u"=COUNTA(A1:A9)", "n:7"},          // the empty text counts; the formatted cell does not
      {u"=COUNTBLANK(A1:A9)", "n:3"},
      {u"=COUNTBLANK(1)", "e:#VALUE!"},
      {u"=COUNTIF(C1:C6,\">1\")", "n:2"},
      {u"=COUNTIF(C1:C6,\"a*\")", "n:2"},
      {u"=COUNTIF(C1:C6,\"<>apple\")", "n:5"},
      {u"=COUNTIF(C1:C6,\"<b\")", "n:2"},
      {u"=COUNTIF(A1:A8,5)", "n:1"},        // the text "5"
      {u"=COUNTIF(A1:A8,\"\")", "n:2"},     // empty and empty text
      {u"=COUNTIF(A1:A8,\"=\")", "n:1"},    // empty only
      {u"=COUNTIF(A1:A8,\"<>\")", "n:7"},
      {u"=COUNTIF(A:A,\"#DIV/0!\")", "n:1"},
      {u"=COUNTIF(C:C,\"\")", "n:1048570"},
  });
}

TEST_F(Evaluator, MathsPositionsAndDates) {
  Check({
      {u"=ABS(-2)", "n:2"},
      {u"=INT(-2.5)", "n:-3"},
      {u"=MOD(-3,2)", "n:1"},
      {u"=MOD(3,-2)", "n:-1"},
      {u"=MOD(1,0)", "e:#DIV/0!"},
      {u"=ROUND(2.675,2)", "n:2.68"},
      {u"=ROUND(1.005,2)", "n:1.01"},
      {u"=ROUND(-1.5,0)", "n:-2"},
      {u"=ROUND(1250,-2)", "n:1300"},
      {u"=ROW()", "n:3"},
      {u"=COLUMN()", "n:2"},
      {u"=ROW(C7)", "n:7"},
      {u"=COLUMN(Data!$D:$F)", "n:4"},
      {u"=ROW(1)", "e:#VALUE!"},
      {u"=YEAR(B3)", "n:2023"},
      {u"=MONTH(B3)", "n:3"},
      {u"=DAY(B3)", "n:15"},
      {u"=DAY(60)", "n:29"},               // the host's 1900-02-29
      {u"=WEEKDAY(B3)", "n:4"},
      {u"=WEEKDAY(B3,2)", "n:3"},
      {u"=WEEKDAY(B3,3)", "n:2"},
      {u"=WEEKDAY(B3,16)", "n:5"},
      {u"=WEEKDAY(1)", "n:1"},
      {u"=WEEKDAY(B3,4)", "e:#NUM!"},
      {u"=YEAR(-1)", "e:#NUM!"},
      {u"=YEAR(\"x\")", "e:#VALUE!"},
      {u"=TODAY()", "n:45000"},
      {u"=NOW()", "n:45000.75"},
      {u"=AND(MONTH(B3)=MONTH(TODAY()),YEAR(B3)=YEAR(TODAY()))", "b:TRUE"},
  });
  // In 1904 mode day 0 falls in 1904, and the same clock gives 43538, which is 1462 fewer days.
  book.date1904 = true;
  Check({{u"=YEAR(0)", "n:1904"}, {u"=TODAY()", "n:43538"}});
}

// Four texts are refused, each in its own way: 9000 digits, 100 nested parentheses, 601 added
// terms and 100 minus signs.
TEST_F(Evaluator, StaysWithinItsLimits) {
  std::u16string longText(9000, u'1');
  std::u16string nested = std::u16string(100, u'(') + u"1" + std::u16string(100, u')');
  std::u16string chain = u"1";
  // 601 terms are refused while the 500 terms below give "n:500", so the limit on terms lies
  // between those two counts.
  for (int i = 0; i < 600; ++i) chain += u"+1";
  std::u16string signs = std::u16string(100, u'-') + u"1";
  for (const std::u16string& f : {longText, nested, chain, signs})
    EXPECT_EQ(Describe(Evaluate(f, at, limits)), "e:#VALUE!") << f.size();
  std::u16string within = u"1";
  for (int i = 0; i < 499; ++i) within += u"+1";
  EXPECT_EQ(Describe(Evaluate(within, at, limits)), "n:500");

  // The step limit counts work rather than text: SUM(C1:C6) fits in 500 steps, but the same text
  // with many whole-column sums over A:C does not.
  limits.maxSteps = 500;
  Check({
      {u"=SUM(C1:C6)", "n:6"},
      {u"=COUNTIF(A:C,\"x\")+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)"
       u"+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)"
       u"+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)"
       u"+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)"
       u"+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)+SUM(A:C)",
       "e:#VALUE!"},
  });
  // A pattern that backtracks over a long text runs out of steps instead of time.
  data->At(20, 1).value = model::CellValue::Text(std::u16string(5000, u'a'));
  // Three stars over 5000 letters that hold no "b" would backtrack through a huge number of
  // splits; the step limit ends that search as #VALUE!.
  Check({{u"=SEARCH(\"*a*a*a*b\",A20)", "e:#VALUE!"}});

  // Text beyond the host's limit is refused rather than grown.
  limits = {};
  // 20000 characters joined to themselves make 40000 and are refused, while one more character
  // gives 20001 and is kept.
  data->At(21, 1).value = model::CellValue::Text(std::u16string(20000, u'x'));
  Check({{u"=LEN(A21&A21)", "e:#VALUE!"}, {u"=LEN(A21&\"y\")", "n:20001"}});
}

// Fragments of formulas thrown together: whatever they make, the evaluator answers with a value.
TEST_F(Evaluator, AnyTextGivesAValue) {
  // The pieces include unbalanced parentheses and quotes, a stray "!" and "$", a brace and a
  // non-ASCII letter, so most mixes do not parse.
  static const char16_t* const kPieces[] = {
      u"A1", u"$B$2", u":", u"(", u")", u",", u"SUM(", u"IF(", u"\"x\"", u"1", u"+", u"-", u"^", u"%", u"&",
      u"=", u"<>", u" ", u"Data!", u"'Other sheet'!", u"#N/A", u"TRUE", u"Rate", u"Loop", u"1:1", u"A:A",
      u"SEARCH(", u"\"*a?\"", u"COUNTIF(", u"MID(", u"ROUND(", u"1E308", u"0", u"/", u"'", u"!", u"NextColumn",
      u"ROW(", u"\"\"\"", u"ISBLANK(", u"AND(", u"INT(", u"WEEKDAY(", u"$", u"XFD1048576", u".5", u"{", u"\u00e9"};
  // A fixed seed gives the same 20000 formulas on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  // A linear congruential step; the unsigned arithmetic wraps modulo 2^32.
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 20000; ++i) {
    std::u16string f = u"=";
    // Each formula gets 0 to 23 pieces; the index skips the low 8 bits, whose cycles are short in
    // this kind of generator.
    for (std::uint32_t n = next() % 24; n > 0; --n) f += kPieces[(next() >> 8) % std::size(kPieces)];
    Value v = Evaluate(f, at, limits);
    // Only the shape of the result is checked, an area for a reference and some text for an error,
    // so the test fails when the evaluator crashes or hangs, not on any one value.
    if (v.IsReference()) {
      EXPECT_FALSE(v.areas.empty()) << text::ToUtf8(f);
    } else if (v.IsError()) {
      EXPECT_FALSE(model::ErrorText(v.error).empty()) << text::ToUtf8(f);
    }
  }
}

// Without a workbook, a reference gives #REF! and a name gives #NAME?, while plain arithmetic
// still works with the default limits.
TEST_F(Evaluator, WorksWithoutAWorkbook) {
  Context bare;
  bare.clock = [] { return 1.0; };
  EXPECT_EQ(Describe(Evaluate(u"=1+1", bare)), "n:2");
  EXPECT_EQ(Describe(Evaluate(u"=A1", bare)), "e:#REF!");
  EXPECT_EQ(Describe(Evaluate(u"=Rate", bare)), "e:#NAME?");
}

}  // namespace
}  // namespace vellicor::formula
