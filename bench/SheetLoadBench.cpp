// Loading one sheet of 65,536 numbers from an .xlsx file, the cells in three orders of the file:
// in order; alternating between two rows, each cell in its own <row> element; each row written
// right to left. Every order should cost about what the ordered file costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/text/Utf16.h"
#include "bench/support/RatioReporter.h"
#include "spreadsheet/model/A1.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "xlsx/PackageFixture.h"

namespace {

using namespace vellicor;
using xlsx::testing::Package;
using xlsx::testing::TempFile;

constexpr int kRows = 64, kColumns = 1024;

enum class Order { Ordered, Alternating, RightToLeft };

std::string CellXml(int row, int col) {
  return "<c r=\"" + text::ToUtf8(model::ColumnName(col)) + std::to_string(row) + "\"><v>" +
         std::to_string(row * 10000 + col) + "</v></c>";
}

std::string Row(int row, const std::string& cells) { return "<row r=\"" + std::to_string(row) + "\">" + cells + "</row>"; }

std::string SheetData(Order order) {
  std::string data;
  if (order == Order::Alternating) {
    for (int pair = 1; pair < kRows; pair += 2)
      for (int col = 1; col <= kColumns; ++col)
        for (int row : {pair, pair + 1}) data += Row(row, CellXml(row, col));
    return data;
  }
  for (int row = 1; row <= kRows; ++row) {
    std::string cells;
    for (int i = 1; i <= kColumns; ++i) cells += CellXml(row, order == Order::Ordered ? i : kColumns + 1 - i);
    data += Row(row, cells);
  }
  return data;
}

void BM_Load(benchmark::State& state, Order order) {
  Package p;
  p.parts["xl/worksheets/sheet1.xml"] = Package::Worksheet(SheetData(order));
  TempFile file("load.xlsx", p.Zip());
  for (auto _ : state) {
    auto wb = xlsx::LoadWorkbook(file.Path());
    benchmark::DoNotOptimize(wb->SheetAt(0).CellCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

void BM_LoadOrdered(benchmark::State& state) { BM_Load(state, Order::Ordered); }
void BM_LoadAlternatingRows(benchmark::State& state) { BM_Load(state, Order::Alternating); }
void BM_LoadRightToLeft(benchmark::State& state) { BM_Load(state, Order::RightToLeft); }
BENCHMARK(BM_LoadOrdered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAlternatingRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRightToLeft)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vellicor::bench::RunWithRatios(argc, argv, "BM_LoadOrdered"); }
