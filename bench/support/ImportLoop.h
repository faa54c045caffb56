// The measured loop of the import benchmarks: whole-sheet imports of the active sheet of a
// stand-in host, one per iteration, into a companion window as chosen.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "spreadsheet/host/HostApplication.h"
#include "spreadsheet/model/Sheet.h"

namespace vellicor::bench {

enum class Receiver {
  None,         // no companion window: records are not sent
  Copies,       // a window that takes each record and counts its bytes
  DecodesJson,  // the reference companion, decoding every record to a JSON line
};

// A host with one sheet "Data" of `rows` x `columns` cells: numbers and short texts in turn.
std::shared_ptr<standin::HostApplication> PlainHost(int rows, int columns);
void FillPlain(model::Sheet& sheet, int rows, int columns);

// Runs the benchmark's iterations as imports; items processed = cells per import x iterations.
void RunSheetImports(benchmark::State& state, const std::shared_ptr<standin::HostApplication>& host,
                     std::int64_t cellsPerImport, Receiver receiver);

}  // namespace vellicor::bench
