/*
 * Extends Google Benchmark's console reporter so that, after the usual table, the items per second
 * of each run are printed again with nanoseconds per item and a ratio to a baseline run of the
 * same process. ReportRuns gathers the rates while the benchmarks run, so Print is called only
 * after RunSpecifiedBenchmarks.
 */
#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace vellicor::bench {

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      auto it = run.counters.find("items_per_second");
      // Only per-iteration runs that carry items_per_second are kept; aggregate rows are left out.
      if (it == run.counters.end() || run.run_type != Run::RT_Iteration) continue;
      order_.push_back(run.benchmark_name());
      rates_[run.benchmark_name()] = it->second.value;
    }
  }
  void Print(const std::string& baseline) const {
    auto base = rates_.find(baseline);
    std::printf("\n%-44s %16s %14s %10s\n", "benchmark", "items/s", "ns/item", "x baseline");
    for (const auto& name : order_) {
      double rate = rates_.at(name);
      // This is time per item relative to the baseline: a baseline of 2,000,000 items/s against
      // this run's 1,000,000 gives 2.00. A missing baseline or a zero rate prints 0.
      double ratio = base != rates_.end() && rate > 0 ? base->second / rate : 0;
      std::printf("%-44s %16.0f %14.1f %10.2f\n", name.c_str(), rate, rate > 0 ? 1e9 / rate : 0, ratio);
    }
  }

 private:
  std::vector<std::string> order_;
  std::map<std::string, double> rates_;
};

}  // namespace

int RunWithRatios(int argc, char** argv, const std::string& baseline) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Print(baseline);
  benchmark::Shutdown();
  return 0;
}

}  // namespace vellicor::bench
