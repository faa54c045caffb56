#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/ReferenceMover.h"

namespace vellicor {
namespace {

struct MoveCase {
  const char16_t* formula;
  const char16_t* cell;
  const char16_t* appliesTo;
  std::int32_t version;
  const char16_t* expected;
};

TEST(ReferenceMover, MovesRelativePartsFromTheAnchorToTheCell) {
  const MoveCase cases[] = {
      {u"$A2>0", u"$C$5", u"$B$2:$D$9", 16, u"$A$5>0"},              // fixed column, free row
      {u"B1", u"$B$5", u"$B$2:$B$9", 16, u"$B$4"},                   // both free
      {u"10", u"$C$7", u"$C$2:$C$9", 16, u"10"},                     // no reference
      {u"SUM(A1:A3)>B$1", u"$B$3", u"$B$2", 16, u"SUM($A$2:$A$4)>$B$1"},
      {u"$B$2+1", u"$C$7", u"$C$2:$C$9", 16, u"$B$2+1"},             // two '$': unchanged
      {u"LOG10(A1)", u"$A$1", u"$A$1", 16, u"LOG10($A$1)"},          // function names stay
      {u"A1", u"$AB$3", u"$AA$1", 16, u"$B$3"},                      // two-letter columns
      {u"A1", u"$C$5", u"$B$2:$D$9", 11, u"A1"},                     // old host: unchanged
      {u"A1", u"C5", u"$B$2", 16, u"A1"},                            // cell does not parse
      {u"A1", u"$C$5", u"", 16, u"$A$1"},                            // no anchor: (65535, 65535)... see below
      // Literals and quoted sheet names are text: product codes such as DN50 or PN16 stay.
      {u"ISNUMBER(SEARCH(\"AB1\",A1))", u"$A$3", u"$A$1:$A$9", 16, u"ISNUMBER(SEARCH(\"AB1\",$A$3))"},
      {u"A1=\"say \"\"DN50\"\" M12\"&B1", u"$A$2", u"$A$1", 16, u"$A$2=\"say \"\"DN50\"\" M12\"&$B$2"},
      {u"'Line A1'!B1>0", u"$B$2", u"$B$1", 16, u"'Line A1'!$B$2>0"},
      {u"A1=\"PN16", u"$A$2", u"$A$1", 16, u"$A$2=\"PN16"},   // unterminated literal: left as it is
      // Three-letter columns up to XFD move; past XFD a token is no reference.
      {u"AAA1>0", u"$AAB$2", u"$AAA$1", 16, u"$AAB$2>0"},
      {u"XFC1", u"$XFD$1", u"$XFC$1", 16, u"$XFD$1"},
      {u"XFE1+ABCD1", u"$A$2", u"$A$1", 16, u"XFE1+ABCD1"},
      {u"ZZ1", u"$AAA$1", u"$ZZ$1", 16, u"$AAA$1"},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> reports;
    auto moved = MoveReferences(c.formula, c.cell, c.appliesTo, c.version,
                                [&](std::u16string_view m) { reports.emplace_back(m); });
    if (std::u16string_view(c.appliesTo).empty()) {
      // With the anchor far away every moved reference leaves the sheet: the cell itself is used.
      EXPECT_EQ(moved, u"$C$5");
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0], u"Failed to get the absolute address: 5, 3.");
      continue;
    }
    EXPECT_EQ(moved, c.expected) << std::string(c.formula, c.formula + std::u16string_view(c.formula).size());
    EXPECT_TRUE(reports.empty());
  }
}

TEST(ReferenceMover, AnchorRule) {
  // Blocks lower the row always and the column when not to the right; B7 lies below the anchor.
  auto anchor = FindAnchor(u"$D$5:$E$6, $B$7 ,,$C$2:$C$3");
  EXPECT_EQ(anchor.row, 2);
  EXPECT_EQ(anchor.column, 3);
  anchor = FindAnchor(u"junk");
  EXPECT_EQ(anchor.row, 65535);
  EXPECT_EQ(anchor.column, 65535);
  // A single cell becomes the anchor only when it is above and left of the current one.
  anchor = FindAnchor(u"$AAA$3:$AAB$4");
  EXPECT_EQ(anchor.row, 3);
  EXPECT_EQ(anchor.column, 703);
  anchor = FindAnchor(u"$B$2,$A$5");
  EXPECT_EQ(anchor.row, 2);
  EXPECT_EQ(anchor.column, 2);
}

TEST(ReferenceMover, LongFormulasStayAsTheyAre) {
  std::u16string longFormula(1024, u'A');
  EXPECT_EQ(MoveReferences(longFormula, u"$B$2", u"$B$2", 16, [](std::u16string_view) {}), longFormula);
  EXPECT_EQ(AbsoluteAddressOf(3, 27), u"$AA$3");
  EXPECT_EQ(AbsoluteAddressOf(3, 702), u"$ZZ$3");
  EXPECT_EQ(AbsoluteAddressOf(3, 703), u"$AAA$3");
  EXPECT_EQ(AbsoluteAddressOf(1, 16384), u"$XFD$1");
  EXPECT_EQ(AbsoluteAddressOf(0, 1), u"");
}

}  // namespace
}  // namespace vellicor
