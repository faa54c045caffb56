/*
 * Checks that Classify reports the category of a format code from its first section, and that
 * BuiltinFormat maps ids 0 to 49 to codes with the expected categories and en-US renderings. The
 * built-in tests pass BuiltinFormat's result straight to Classify and FormatNumber, so a wrong
 * table entry shows up as a wrong category or wrong text.
 */
#include "Cases.h"

#include <utility>

namespace vellicor::numfmt::testing {
namespace {

// Only the first section decides. "0.00;\"$\"0.00" is Number despite the dollar in its second
// section. "[$-409]" with no symbol is Number, while "[$€-407]" is Currency. A code that is only a
// quoted literal counts as General.
TEST(ClassifyFormat, CategoryOfTheFirstSection) {
  const std::pair<std::u16string_view, Category> cases[] = {
      {u"", Category::General},
      {u"General", Category::General},
      {u"0.00", Category::Number},
      {u"#,##0;[Red]-#,##0", Category::Number},
      {u"$#,##0.00", Category::Currency},
      {u"\"$\"#,##0", Category::Currency},
      {u"[$\u20AC-407]#,##0", Category::Currency},
      {u"#,##0.00 [$EUR]", Category::Currency},
      {u"[$-409]#,##0", Category::Number},
      {u"0%", Category::Percent},
      {u"0.00E+00", Category::Scientific},
      {u"# ?/?", Category::Fraction},
      {u"m/d/yyyy", Category::Date},
      {u"mmm-yy", Category::Date},
      {u"d \"days\"", Category::Date},
      {u"h:mm", Category::Time},
      {u"mm:ss", Category::Time},
      {u"[h]:mm:ss", Category::Time},
      {u"m/d/yyyy h:mm", Category::DateTime},
      {u"[$-F800]dddd, mmmm dd, yyyy", Category::Date},
      {u"@", Category::Text},
      {u"\"Total\"", Category::General},
      {u"0.00;\"$\"0.00", Category::Number},
  };
  for (const auto& [code, category] : cases)
    EXPECT_EQ(Classify(code), category) << text::ToUtf8(code);
}

TEST(BuiltinFormats, CodesAndCategories) {
  EXPECT_EQ(BuiltinFormat(0), u"General");
  EXPECT_EQ(BuiltinFormat(14), u"m/d/yyyy");
  EXPECT_EQ(BuiltinFormat(22), u"m/d/yyyy h:mm");
  EXPECT_EQ(BuiltinFormat(49), u"@");
  EXPECT_EQ(BuiltinFormat(-1), u"");
  EXPECT_EQ(BuiltinFormat(50), u"");
  // Ids 23 to 36 must give an empty code and every other id up to 49 a non-empty one. Together
  // with the checks on -1 and 50, this pins the table's gaps and bounds.
  for (int id = 0; id <= 49; ++id) {
    bool localeSpecific = id >= 23 && id <= 36;
    EXPECT_EQ(BuiltinFormat(id).empty(), localeSpecific) << id;
  }

  // An empty code would classify as General, so these loops also catch an id whose entry went
  // missing.
  auto categoryOf = [](int id) { return Classify(BuiltinFormat(id)); };
  for (int id : {1, 2, 3, 4, 37, 38, 39, 40, 41, 43}) EXPECT_EQ(categoryOf(id), Category::Number) << id;
  for (int id : {5, 6, 7, 8, 42, 44}) EXPECT_EQ(categoryOf(id), Category::Currency) << id;
  for (int id : {9, 10}) EXPECT_EQ(categoryOf(id), Category::Percent) << id;
  for (int id : {11, 48}) EXPECT_EQ(categoryOf(id), Category::Scientific) << id;
  for (int id : {12, 13}) EXPECT_EQ(categoryOf(id), Category::Fraction) << id;
  for (int id : {14, 15, 16, 17}) EXPECT_EQ(categoryOf(id), Category::Date) << id;
  for (int id : {18, 19, 20, 21, 45, 46, 47}) EXPECT_EQ(categoryOf(id), Category::Time) << id;
  EXPECT_EQ(categoryOf(22), Category::DateTime);
  EXPECT_EQ(categoryOf(49), Category::Text);
}

// 46 shows elapsed hours, so 1.25 days is 30:00:00. 48 is engineering notation, so 12345 becomes
// 12.3 with exponent 3.
TEST(BuiltinFormats, RenderAsInEnUs) {
  ExpectRendered({
      {BuiltinFormat(4), 1234.5, u"1,234.50"},
      {BuiltinFormat(7), -1234.5, u"($1,234.50)"},
      {BuiltinFormat(13), 0.5, u"  1/2 "},
      {BuiltinFormat(15), 45000, u"15-Mar-23"},
      {BuiltinFormat(18), 0.75, u"6:00 PM"},
      {BuiltinFormat(22), 45000.25, u"3/15/2023 6:00"},
      {BuiltinFormat(38), -5, u"(5)"},
      {BuiltinFormat(46), 1.25, u"30:00:00"},
      {BuiltinFormat(48), 12345, u"12.3E+3"},
  });
  // Colours are held with red in the low byte, so red is 0x0000FF. Built-in 8 colours its negative
  // section that way.
  EXPECT_EQ(FormatNumber(BuiltinFormat(8), -1).color, 0x0000FFu);
}

}  // namespace
}  // namespace vellicor::numfmt::testing
