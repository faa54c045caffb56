// Whole imports of real workbooks: the records of cells under conditional formats, rich text,
// fills and borders. Each workbook with conditional formats is imported twice, as saved and with
// its conditional formats taken away: the records that differ must be exactly those of the
// cells whose rules are satisfied, and must carry the rules' formats.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "base/text/Utf16.h"
#include "base/HostCodes.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "support/Corpus.h"
#include "support/Fixtures.h"

namespace vellicor::testing {
namespace {

namespace xl = vellicor::xl;
using Records = std::map<std::u16string, CellRecord>;

class CorpusImport : public ImportTest {
 protected:
  void SetUp() override { VELLICOR_REQUIRE_CORPUS(); }

  model::Workbook& Open(const std::string& file) {
    book_ = &host_->AddWorkbook(xlsx::LoadWorkbook(CorpusPath(file)));
    sheet_ = &book_->SheetAt(book_->activeSheet);
    return *book_;
  }

  // The records of an import of the workbook's active sheet, by address.
  Records ImportOf(const std::string& file, bool withConditions) {
    model::Workbook& wb = Open(file);
    if (!withConditions)
      for (std::size_t i = 0; i < wb.SheetCount(); ++i) wb.SheetAt(i).conditionalFormats.clear();
    if (!connected_) {
      Connect();
      connected_ = true;
    }
    received_.cells.clear();
    EXPECT_EQ(Import(), 0) << file;
    Records out;
    for (const auto& r : received_.cells) out[FieldText(r.address)] = r;
    return out;
  }

  // The addresses whose records differ between an import without and with conditional formats;
  // `formatted` keeps the records of the import with them.
  std::set<std::u16string> Changed(const std::string& file) {
    Records plain = ImportOf(file, false);
    formatted = ImportOf(file, true);
    EXPECT_EQ(plain.size(), formatted.size());
    std::set<std::u16string> changed;
    for (const auto& [address, rec] : formatted) {
      auto it = plain.find(address);
      if (it == plain.end() || std::memcmp(&it->second, &rec, sizeof rec) != 0) changed.insert(address);
    }
    return changed;
  }

  double ValueAt(const std::u16string& address) {
    auto rect = model::ParseArea(address);
    const model::Cell* c = rect ? sheet_->Find(rect->top, rect->left) : nullptr;
    return c ? c->value.number : 0;
  }

  static std::set<std::u16string> Addresses(std::initializer_list<const char16_t*> list) {
    return {list.begin(), list.end()};
  }

  Records formatted;
  bool connected_ = false;
};

TEST_F(CorpusImport, CellValueRulesOnANumberGrid) {
  // >= 50 red (priority 1), < 50 green (priority 2) over A1:J10: every cell meets one.
  std::set<std::u16string> changed = Changed("xw_cond_format07.xlsx");
  EXPECT_EQ(changed.size(), 100u);
  for (const auto& [address, rec] : formatted) {
    bool high = ValueAt(address) >= 50;
    EXPECT_EQ(rec.fillColor, high ? 0x0000FF : 0x50D092) << text::ToUtf8(address);
    EXPECT_EQ(rec.fillPattern, xl::PatternSolid) << text::ToUtf8(address);
  }
}

TEST_F(CorpusImport, PatternColourOfADifferentialFill) {
  // > 20 over B3:B6 with bgColor yellow (the fill) and fgColor red (the pattern's colour).
  EXPECT_EQ(Changed("xw_cond_format11.xlsx"), Addresses({u"$B$5", u"$B$6"}));
  EXPECT_EQ(formatted[u"$B$5"].fillColor, 0x00FFFF);
  EXPECT_EQ(formatted[u"$B$5"].fillColorIndex, 6);
  EXPECT_EQ(formatted[u"$B$5"].patternColor, 0x0000FF);
  EXPECT_EQ(formatted[u"$B$3"].fillColor, 0xFFFFFF);  // below the limit: no fill of its own
  EXPECT_EQ(formatted[u"$B$3"].fillColorIndex, xl::None);
}

TEST_F(CorpusImport, FontRulesStopIfTrueAndAnExpressionOnAnotherCell) {
  std::set<std::u16string> changed = Changed("poi_WithConditionalFormatting.xlsx");
  EXPECT_EQ(changed, Addresses({u"$A$3", u"$A$4", u"$A$5", u"$A$8", u"$B$1", u"$B$2", u"$B$3", u"$B$9"}));
  // A1:A8: > 3 bold, not italic, green; < -3 bold italic red. A8 holds a formula's cached 6.
  for (const char16_t* a : {u"$A$3", u"$A$5", u"$A$8"}) {
    EXPECT_EQ(formatted[a].bold, 1);
    EXPECT_EQ(formatted[a].italic, 0);
    EXPECT_EQ(formatted[a].fontColor, 0x50B000);
  }
  EXPECT_EQ(formatted[u"$A$4"].italic, 1);
  EXPECT_EQ(formatted[u"$A$4"].fontColor, 0x0000FF);
  // B1:B7: condition 1 "<= AAA" (bold) and condition 2 "between A and AAA" (italic, underlined),
  // both stop-if-true. The add-in reads the last condition first and stops at the first one
  // satisfied, so the texts between A and AAA get condition 2's format.
  for (const char16_t* b : {u"$B$1", u"$B$2", u"$B$3"}) {
    EXPECT_EQ(formatted[b].italic, 1);
    EXPECT_EQ(formatted[b].underline, xl::UnderlineSingle);
    EXPECT_EQ(formatted[b].bold, 0);
  }
  // B9: $A$8>5 with a font and a fill of accent 1 lighter 80 % (the tint rendered in HSL).
  EXPECT_EQ(formatted[u"$B$9"].fontColor, 0x0000FF);
  EXPECT_EQ(formatted[u"$B$9"].bold, 1);
  EXPECT_EQ(formatted[u"$B$9"].fillColor, 0xF2E6DC);
}

TEST_F(CorpusImport, TextRuleAndUnsatisfiedRulesOnOtherCells) {
  // B1 contains "Grain"; B3 ($B$3 > 5) and B4 (< $B$3) are not satisfied; A1's time period
  // rule is not evaluated.
  EXPECT_EQ(Changed("poi_test_conditional_formatting.xlsx"), Addresses({u"$B$1"}));
  EXPECT_EQ(formatted[u"$B$1"].fontColor, 0x00659C);
  EXPECT_EQ(formatted[u"$B$1"].fillColor, 0x9CEBFF);
}

TEST_F(CorpusImport, ExpressionUsingTheRowOfTheCell) {
  // ISEVEN(ROW()) on A1 and on A2: only the even row is filled (grey, white darker 15 %).
  EXPECT_EQ(Changed("poi_55406_Conditional_formatting_sample.xlsx"), Addresses({u"$A$2"}));
  EXPECT_EQ(formatted[u"$A$2"].fillColor, 0xD9D9D9);
}

TEST_F(CorpusImport, RulesBesideScalesBarsAndIcons) {
  // C2:C17 > 0; D2:D17 between 10 and 30; T2:T17 MOD(ROW($T2),2)=1 under an icon set. The
  // colour scales, data bars and icon sets of the other columns are not evaluated.
  std::set<std::u16string> changed = Changed("poi_NewStyleConditionalFormattings.xlsx");
  std::set<std::u16string> expected;
  for (int row = 2; row <= 17; ++row) {
    std::u16string r = text::Widen(std::to_string(row));
    if (ValueAt(u"C" + r) > 0) expected.insert(u"$C$" + r);
    double d = ValueAt(u"D" + r);
    if (d >= 10 && d <= 30) expected.insert(u"$D$" + r);
    if (row % 2) expected.insert(u"$T$" + r);
  }
  EXPECT_EQ(expected.size(), 25u);
  EXPECT_EQ(changed, expected);
  EXPECT_EQ(formatted[u"$C$2"].fillColor, 0xCEEFC6);
  EXPECT_EQ(formatted[u"$C$2"].fontColor, 0x006100);
  EXPECT_EQ(formatted[u"$D$7"].fillColor, 0xCEC7FF);
  EXPECT_EQ(formatted[u"$D$7"].fontColor, 0x06009C);
  EXPECT_EQ(formatted[u"$T$3"].fillColor, 0xA03070);
}

TEST_F(CorpusImport, RulesThatAreNotEvaluatedChangeNothing) {
  EXPECT_TRUE(Changed("xw_cond_format17.xlsx").empty());  // an icon set
  EXPECT_TRUE(Changed("poi_simple-monthly-budget.xlsx").empty());  // a data bar
}

TEST_F(CorpusImport, PatternRulesWithoutColours) {
  // Cell-value rules whose format is a lightUp pattern alone: a satisfied cell takes the pattern
  // and keeps its own fill colour. (Most are "equal to $B$55", an empty cell: the empty cells of
  // their areas are equal to it.)
  std::set<std::u16string> changed = Changed("poi_FillWithoutColor.xlsx");
  Records plain = ImportOf("poi_FillWithoutColor.xlsx", false);
  EXPECT_FALSE(changed.empty());
  for (const auto& a : changed) {
    EXPECT_EQ(formatted[a].fillPattern, 14) << text::ToUtf8(a);
    EXPECT_EQ(formatted[a].fillColor, plain[a].fillColor) << text::ToUtf8(a);
  }
}

TEST_F(CorpusImport, RichTextRuns) {
  Records r = ImportOf("xw_rich_string07.xlsx", true);
  auto runs = [&](const char16_t* a) { return text::ToUtf8(FieldText(r[a].fontRuns)); };
  EXPECT_EQ(runs(u"$A$3"), "Calibri|11|b0|i0|u0|s0|0:Calibri|11|b1|i0|u0|s0|2:Calibri|11|b0|i0|u0|s0|6");
  EXPECT_EQ(r[u"$A$3"].bold, 0);
  EXPECT_EQ(runs(u"$B$4"), "Calibri|11|b0|i0|u0|s0|2:Calibri|11|b0|i1|u0|s0|4:Calibri|11|b0|i0|u0|s0|6");
  EXPECT_EQ(runs(u"$E$7"), "Calibri|11|b0|i0|u0|s0|0:Calibri|11|b1|i0|u0|s0|5:Calibri|11|b0|i0|u0|s0|6");
  EXPECT_EQ(runs(u"$F$8"), "Calibri|11|b0|i1|u0|s0|3:Calibri|11|b0|i0|u0|s0|6");
  EXPECT_EQ(r[u"$F$8"].italic, 1);  // the first character's
  EXPECT_EQ(runs(u"$A$1"), "");      // one font over the text
  EXPECT_EQ(r[u"$A$1"].bold, 1);
  EXPECT_EQ(r[u"$A$2"].italic, 1);
  EXPECT_EQ(text::ToUtf8(FieldText(r[u"$A$3"].fontName)), "Calibri");
}

TEST_F(CorpusImport, FillsAndBordersReachTheRecords) {
  Records borders = ImportOf("xw_format12.xlsx", true);
  const CellRecord& b2 = borders[u"$B$2"];
  EXPECT_EQ(b2.edgeLeft.lineStyle, xl::LineContinuous);
  EXPECT_EQ(b2.edgeLeft.weight, xl::WeightThin);
  EXPECT_EQ(b2.edgeTop.lineStyle, xl::LineContinuous);
  EXPECT_EQ(b2.edgeBottom.lineStyle, xl::LineContinuous);
  EXPECT_EQ(b2.edgeRight.lineStyle, xl::None);
  EXPECT_EQ(borders[u"$F$2"].edgeLeft.lineStyle, xl::None);
  EXPECT_EQ(borders[u"$F$2"].edgeBottom.color, 0);

  Records budget = ImportOf("poi_simple-monthly-budget.xlsx", true);
  EXPECT_EQ(budget[u"$H$4"].edgeRight.weight, xl::WeightThick);
  EXPECT_EQ(budget[u"$H$4"].edgeTop.lineStyle, xl::LineContinuous);
  EXPECT_EQ(budget[u"$H$4"].edgeLeft.lineStyle, xl::None);
  EXPECT_EQ(budget[u"$B$4"].edgeTop.weight, xl::WeightMedium);
  EXPECT_EQ(budget[u"$B$4"].edgeBottom.weight, xl::WeightMedium);

  Records pattern = ImportOf("xw_format16.xlsx", true);
  EXPECT_EQ(pattern[u"$A$1"].fillPattern, -4125);  // 50 % grey
  EXPECT_EQ(pattern[u"$A$1"].fillColor, 0xFFFFFF);
  EXPECT_EQ(pattern[u"$A$1"].patternColor, 0);

  Records theme = ImportOf("xw_theme_color01.xlsx", true);
  EXPECT_EQ(theme[u"$A$3"].fillColor, 0xD9D9D9);
  EXPECT_EQ(theme[u"$A$3"].fillPattern, xl::PatternSolid);
}

}  // namespace
}  // namespace vellicor::testing
