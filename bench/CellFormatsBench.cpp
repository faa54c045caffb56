// Cells per second through the cell loop for formatted cells, beside plain cells in the same run:
// a sheet of rich-text cells (the run list costs two host calls per character) and a sheet under
// eight conditional-format rules (each cell's rules are evaluated with the formula evaluator).
// All three sheets have the same 10,000 cells; the companion copies each record.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "addin/VellicorAddin.h"
#include "bench/support/ImportLoop.h"
#include "bench/support/RatioReporter.h"
#include "import/CellRecord.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"
#include "spreadsheet/host/HostApplication.h"

namespace {

using namespace vellicor;
namespace xl = vellicor::xl;

constexpr int kRows = 200, kColumns = 50;

enum class Kind { Plain, RichText, Conditions };

// Twelve characters in three runs: bold, italic, plain.
void FillRichText(model::Sheet& sheet) {
  model::Font bold, italic;
  bold.bold = true;
  italic.italic = true;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c) {
      model::Cell& cell = sheet.At(r, c);
      cell.value = model::CellValue::Text(u"Part " + std::u16string(1, char16_t(u'A' + c % 26)) + u" of the row");
      cell.SetRuns({{0, 4, bold}, {4, 3, italic}, {7, 5, model::Font{}}});
    }
}

model::ConditionalFormat Rule(std::int32_t type, std::u16string formula1, std::int32_t op = 0, std::u16string formula2 = {}) {
  model::ConditionalFormat rule;
  rule.appliesTo = {model::Rect{1, 1, kRows, kColumns}};
  rule.type = type;
  rule.op = op;
  rule.formula1 = std::move(formula1);
  rule.formula2 = std::move(formula2);
  rule.format.fillColor = model::ColorValue{0x0000FF, 3};
  rule.format.pattern = xl::PatternSolid;
  rule.format.bold = true;
  return rule;
}

// Rules as workbooks use them: value thresholds, row banding, a text test, a blank test.
void AddRules(model::Sheet& sheet) {
  auto& rules = sheet.conditionalFormats;
  rules.push_back(Rule(xl::ConditionCellValue, u"=150000", xl::OpGreater));
  rules.push_back(Rule(xl::ConditionCellValue, u"=10000", xl::OpBetween, u"=20000"));
  rules.push_back(Rule(xl::ConditionCellValue, u"=42", xl::OpEqual));
  rules.push_back(Rule(xl::ConditionExpression, u"=$A1>100000"));
  rules.push_back(Rule(xl::ConditionExpression, u"=MOD(ROW(),2)=0"));
  rules.push_back(Rule(xl::ConditionExpression, u"=AND(A1>5000,A1<9000)"));
  rules.push_back(Rule(xl::ConditionTextString, u"=NOT(ISERROR(SEARCH(\"Item\",A1)))"));
  rules.push_back(Rule(xl::ConditionNoBlanks, u"=LEN(TRIM(A1))>0"));
}

void RunImports(benchmark::State& state, Kind kind) {
  auto host = standin::HostApplication::Create();
  auto book = std::make_unique<model::Workbook>();
  model::Sheet& sheet = book->AddSheet(u"Data");
  if (kind == Kind::RichText) FillRichText(sheet);
  else bench::FillPlain(sheet, kRows, kColumns);
  if (kind == Kind::Conditions) AddRules(sheet);
  host->AddWorkbook(std::move(book));
  bench::RunSheetImports(state, host, kRows * kColumns, bench::Receiver::Copies);
}

void BM_PlainCells(benchmark::State& state) { RunImports(state, Kind::Plain); }
BENCHMARK(BM_PlainCells)->Unit(benchmark::kMillisecond);

void BM_RichTextCells(benchmark::State& state) { RunImports(state, Kind::RichText); }
BENCHMARK(BM_RichTextCells)->Unit(benchmark::kMillisecond);

void BM_CellsUnderEightRules(benchmark::State& state) { RunImports(state, Kind::Conditions); }
BENCHMARK(BM_CellsUnderEightRules)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vellicor::bench::RunWithRatios(argc, argv, "BM_PlainCells"); }
