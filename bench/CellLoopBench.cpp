// Cells per second through the cell loop: into a companion that decodes every record to JSON,
// into no companion, and the bare cost of clearing and copying one 13,320-byte record.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "addin/VellicorAddin.h"
#include "bench/support/RatioReporter.h"
#include "import/CellRecord.h"
#include "options/Registry.h"
#include "platform/sim/SimPlatform.h"
#include "spreadsheet/host/HostApplication.h"
#include "tools/companion/ReferenceCompanion.h"

namespace {

using namespace vellicor;

constexpr int kRows = 200, kColumns = 50;  // 10,000 plain cells per import

std::shared_ptr<standin::HostApplication> MakeHost() {
  auto host = standin::HostApplication::Create();
  auto book = std::make_unique<model::Workbook>();
  model::Sheet& sheet = book->AddSheet(u"Data");
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c) {
      if ((r + c) % 2) sheet.At(r, c).value = model::CellValue::Number(r * 1000.0 + c);
      else sheet.At(r, c).value = model::CellValue::Text(u"Item " + std::u16string(1, char16_t(u'A' + c % 26)));
    }
  host->AddWorkbook(std::move(book));
  return host;
}

void RunImports(benchmark::State& state, bool companion, bool decode) {
  platform::sim::SimPlatform sim;
  auto host = MakeHost();
  std::size_t bytes = 0;
  std::unique_ptr<companion::ReferenceCompanion> sink;
  if (companion && decode) {
    sink = std::make_unique<companion::ReferenceCompanion>([&](const std::string& line) { bytes += line.size(); });
    sink->Open();
  } else if (companion) {
    sim.windows.CreateTitledWindow(kCompanionWindowTitle, [&](const platform::WindowMessage& m) -> std::intptr_t {
      bytes += m.data.size();
      return 1;
    });
  }
  CVellicorAddin addin;
  addin.OnConnection(host->ApplicationObject(), nullptr);
  for (auto _ : state) {
    if (addin.ImportWorksheet(0) != 0) state.SkipWithError("import failed");
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
  CRegistry::ResetRoot();
}

void BM_BareClearAndCopy(benchmark::State& state) {
  auto record = std::make_unique<CellRecord>();
  auto copy = std::make_unique<CellRecord>();
  for (auto _ : state) {
    record->Reset();
    record->width = 48;
    std::memcpy(copy.get(), record.get(), sizeof(CellRecord));
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareClearAndCopy);

void BM_CellLoopNoCompanion(benchmark::State& state) { RunImports(state, false, false); }
BENCHMARK(BM_CellLoopNoCompanion)->Unit(benchmark::kMillisecond);

void BM_CellLoopCompanionCopies(benchmark::State& state) { RunImports(state, true, false); }
BENCHMARK(BM_CellLoopCompanionCopies)->Unit(benchmark::kMillisecond);

void BM_CellLoopCompanionDecodesJson(benchmark::State& state) { RunImports(state, true, true); }
BENCHMARK(BM_CellLoopCompanionDecodesJson)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vellicor::bench::RunWithRatios(argc, argv, "BM_BareClearAndCopy"); }
