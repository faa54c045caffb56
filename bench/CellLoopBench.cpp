// Cells per second through the cell loop: into a companion that decodes every record to JSON,
// into no companion, and the bare cost of clearing and copying one 13,320-byte record.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench/support/ImportLoop.h"
#include "bench/support/RatioReporter.h"
#include "import/CellRecord.h"

namespace {

using namespace vellicor;

constexpr int kRows = 200, kColumns = 50;  // 10,000 plain cells per import

void RunImports(benchmark::State& state, bench::Receiver receiver) {
  bench::RunSheetImports(state, bench::PlainHost(kRows, kColumns), kRows * kColumns, receiver);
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

void BM_CellLoopNoCompanion(benchmark::State& state) { RunImports(state, bench::Receiver::None); }
BENCHMARK(BM_CellLoopNoCompanion)->Unit(benchmark::kMillisecond);

void BM_CellLoopCompanionCopies(benchmark::State& state) { RunImports(state, bench::Receiver::Copies); }
BENCHMARK(BM_CellLoopCompanionCopies)->Unit(benchmark::kMillisecond);

void BM_CellLoopCompanionDecodesJson(benchmark::State& state) { RunImports(state, bench::Receiver::DecodesJson); }
BENCHMARK(BM_CellLoopCompanionDecodesJson)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vellicor::bench::RunWithRatios(argc, argv, "BM_BareClearAndCopy"); }
