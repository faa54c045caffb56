// Records per second into the picture of an import (SVG) beside the same records into the JSON
// Lines writer, in one run. The cells are those of a formatted table (text, thin borders, every
// fifth cell filled, every seventh with two rich-text runs); the objects are text boxes and
// lines with arrowheads.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/text/Utf16.h"
#include "bench/support/RatioReporter.h"
#include "drawing/ShapeRecord.h"
#include "import/CellRecord.h"
#include "tools/companion/RecordDecoder.h"
#include "tools/companion/SvgPicture.h"

namespace {

using namespace vellicor;

// Each batch holds 100 × 20 = 2,000 cell records.
constexpr int kRows = 100, kColumns = 20;  // 2,000 cells
// Even indices are lines and odd indices are text boxes, 100 of each.
constexpr int kShapes = 200;

std::vector<std::vector<std::byte>> Cells() {
  std::vector<std::vector<std::byte>> out;
  // One record is reused for every cell. Reset clears the previous cell's fields before each fill.
  auto r = std::make_unique<CellRecord>();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      int n = row * kColumns + column;
      r->Reset();
      // Cells lie on a 48 × 15 grid, so row 2, column 3 (counting from 0) sits at left 144, top
      // 30. Merge size equals cell size, so each cell is its own merge area.
      r->left = column * 48.0, r->top = row * 15.0, r->width = 48, r->height = 15, r->mergeWidth = 48, r->mergeHeight = 15;
      r->fontSize = 11, r->horzAlign = column == 0 ? -4131 : -4152, r->vertAlign = -4107;
      // n = 0, 5, 10 and so on get the filled index and pattern; the rest get the other value.
      r->fillColorIndex = n % 5 == 0 ? 6 : -4142, r->fillPattern = n % 5 == 0 ? 1 : -4142, r->fillColor = 0x99FFFF;
      for (BorderEdge* e : {&r->edgeLeft, &r->edgeTop, &r->edgeRight, &r->edgeBottom}) *e = {1, 2, 0, 0, {}};
      // The address is "$" + column letter + "$" + row: row 0, column 2 gives "$C$1". A single
      // letter is enough because kColumns is 20.
      std::u16string address = u"$" + text::FromUtf8(std::string(1, static_cast<char>('A' + column))) + u"$" +
                               text::FromUtf8(std::to_string(row + 1));
      // std::size gives each array field's capacity, so CopyToField truncates and terminates
      // within it.
      text::CopyToField(r->address, std::size(r->address), address);
      text::CopyToField(r->mergeAddress, std::size(r->mergeAddress), address);
      text::CopyToField(r->fontName, std::size(r->fontName), u"Calibri");
      text::CopyToField(r->sheetName, std::size(r->sheetName), u"Sheet1");
      // The first column holds "Item n". Other cells hold n × 1.25 through std::to_string, which
      // prints six decimals: n = 3 gives "3.750000".
      EscapeRecordText(column == 0 ? u"Item " + text::FromUtf8(std::to_string(n)) : text::FromUtf8(std::to_string(n * 1.25)),
                       r->text, std::size(r->text));
      // Every seventh cell, starting with n = 0, also gets a two-run font list.
      if (n % 7 == 0) text::CopyToField(r->fontRuns, std::size(r->fontRuns), u"Calibri|11|b1|i0|u0|s0|1:Calibri|11|b0|i0|u0|s0|6");
      // The bytes are copied out, so each stored record is independent of the reused record.
      auto bytes = r->Bytes();
      out.emplace_back(bytes.begin(), bytes.end());
    }
  }
  return out;
}

std::vector<std::vector<std::byte>> Shapes() {
  std::vector<std::vector<std::byte>> out;
  ShapeRecord r;
  for (int i = 0; i < kShapes; ++i) {
    r.Reset();
    // Odd shapes are 40 high and filled. Even shapes have height 0 and no fill.
    r.left = i * 3.0, r.top = i * 2.0, r.width = 120, r.height = i % 2 ? 40 : 0, r.lineWeight = 0.75, r.fontSize = 10;
    r.lineVisible = -1, r.fillVisible = i % 2 ? -1 : 0, r.fillColor = 0xFFFFFF, r.dashStyle = 1;
    // Text boxes get a font and two lines of text. Lines get an end arrowhead instead.
    if (i % 2) {
      r.shapeType = 17, r.autoShapeType = 1, r.horzAlign = -4131, r.vertAlign = -4160;
      text::CopyToField(r.fontName, std::size(r.fontName), u"Calibri");
      text::CopyToField(r.text, std::size(r.text), u"Note " + text::FromUtf8(std::to_string(i)) + u"\nsecond line");
    } else {
      r.shapeType = 9, r.autoShapeType = -2, r.endArrowStyle = 2, r.endArrowWidth = 2, r.endArrowLength = 2;
    }
    auto bytes = r.Bytes();
    out.emplace_back(bytes.begin(), bytes.end());
  }
  return out;
}

void IntoJson(benchmark::State& state, const std::vector<std::vector<std::byte>>& records) {
  std::string line;
  for (auto _ : state) {
    for (const auto& record : records) {
      // One string is reused, cleared before each record, so each timing covers appending one
      // record.
      line.clear();
      companion::AppendCopyData(line, record, false);
      benchmark::DoNotOptimize(line.data());
    }
  }
  // The item count is iterations times records, so rates are per record, not per batch.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}

// The picture is put together once per batch, as the tool does after an import.
void IntoSvg(benchmark::State& state, const std::vector<std::vector<std::byte>>& records) {
  for (auto _ : state) {
    // A fresh picture per iteration means each timed pass includes both adding every record and
    // producing the SVG.
    companion::SvgPicture picture;
    for (const auto& record : records) picture.Add(record);
    std::string svg = picture.Svg();
    benchmark::DoNotOptimize(svg.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}

const auto& CellSet() {
  // The local static builds each set once, on first use and thread-safely. The JSON and SVG
  // benchmarks then time the very same records, with building outside their loops.
  static const auto records = Cells();
  return records;
}
const auto& ShapeSet() {
  static const auto records = Shapes();
  return records;
}

void BM_CellsIntoJson(benchmark::State& state) { IntoJson(state, CellSet()); }
BENCHMARK(BM_CellsIntoJson)->Unit(benchmark::kMicrosecond);
void BM_CellsIntoSvg(benchmark::State& state) { IntoSvg(state, CellSet()); }
BENCHMARK(BM_CellsIntoSvg)->Unit(benchmark::kMicrosecond);
void BM_ShapesIntoJson(benchmark::State& state) { IntoJson(state, ShapeSet()); }
BENCHMARK(BM_ShapesIntoJson)->Unit(benchmark::kMicrosecond);
void BM_ShapesIntoSvg(benchmark::State& state) { IntoSvg(state, ShapeSet()); }
BENCHMARK(BM_ShapesIntoSvg)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return vellicor::bench::RunWithRatios(argc, argv, "BM_CellsIntoJson"); }
