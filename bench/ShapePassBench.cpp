// Drawing objects per second through the drawing pass (plain rectangles, text boxes of three
// paragraphs, pictures) beside cells per second of the same sheet, in one run, on the stand-in
// host with the in-process platform (clipboard and files in memory) and a companion window that
// takes each record.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "addin/VellicorAddin.h"
#include "bench/support/ImportLoop.h"
#include "bench/support/RatioReporter.h"
#include "drawing/ShapeImport.h"
#include "import/Protocol.h"
#include "options/OptionValues.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"

namespace {

using namespace vellicor;

constexpr int kRows = 20, kColumns = 10;  // 200 cells
constexpr int kObjects = 200;              // drawing objects of one kind per sheet

enum class Kind { Rectangle, TextBox, Picture };

model::ShapeParagraph Paragraph(std::u16string text) {
  model::ShapeParagraph p;
  model::ShapeRun run;
  run.text = std::move(text);
  p.runs.push_back(std::move(run));
  return p;
}

std::shared_ptr<standin::HostApplication> SheetWith(Kind kind) {
  auto host = standin::HostApplication::Create();
  auto book = std::make_unique<model::Workbook>();
  book->name = u"Bench.xlsx";
  book->path = u"/bench";
  model::Sheet& sheet = book->AddSheet(u"Data");
  bench::FillPlain(sheet, kRows, kColumns);
  for (int i = 0; i < kObjects; ++i) {
    model::DrawingObject o;
    o.left = 10 + i;  // every object at its own place, or the pass sends only the first
    o.top = 20;
    o.width = 40;
    o.height = 20;
    if (kind == Kind::TextBox) {
      o.shapeType = model::shape_type::kTextBox;
      model::ShapeText text;
      text.paragraphs = {Paragraph(u"First paragraph"), Paragraph(u"Second one"), Paragraph(u"Third")};
      o.text = text;
    } else if (kind == Kind::Picture) {
      o.shapeType = model::shape_type::kPicture;
      o.autoShapeType = model::kAutoShapeMixed;
      o.picture = model::Picture{std::vector<std::uint8_t>(2048, 0x5A), u"PNG"};
    }
    sheet.drawings.push_back(std::move(o));
  }
  host->AddWorkbook(std::move(book));
  return host;
}

// The add-in connected to the host, with a companion window that takes each record.
struct Session {
  explicit Session(const std::shared_ptr<standin::HostApplication>& h) : host(h) {
    sim.windows.CreateTitledWindow(kCompanionWindowTitle, [this](const platform::WindowMessage& m) -> std::intptr_t {
      bytes += m.data.size();
      return 1;
    });
    addin.OnConnection(host->ApplicationObject(), nullptr);
  }
  ~Session() { CRegistry::ResetRoot(); }

  platform::sim::SimPlatform sim;
  std::shared_ptr<standin::HostApplication> host;
  CVellicorAddin addin;
  std::size_t bytes = 0;
};

// The cells of the sheet alone: a whole-sheet import with drawing objects switched off.
void BM_CellsOfTheSheet(benchmark::State& state) {
  Session s(SheetWith(Kind::Rectangle));
  CRegistry::SetRootKey(platform::reg::CurrentUser, options::kMakerFolder);
  CRegistry::WriteDword(options::kProductKey, u"ImportObj", 127 & ~options::kImportAutoShape);
  for (auto _ : state)
    if (s.addin.ImportWorksheet(0) != 0) state.SkipWithError("import failed");
  benchmark::DoNotOptimize(s.bytes);
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_CellsOfTheSheet)->Unit(benchmark::kMicrosecond);

// The drawing pass alone over the sheet's objects, as the import calls it after the cells.
void RunShapePass(benchmark::State& state, Kind kind) {
  Session s(SheetWith(kind));
  CRegistry::SetRootKey(platform::reg::CurrentUser, options::kMakerFolder);
  DispatchPtr sheet = s.host->ApplicationObject()->GetObject(host::Member::ActiveSheet);
  std::int32_t shapeIndex = -1;
  ShapeImport pass{s.addin, sheet, shapeIndex, 0, 127 | options::kImportFormControl, u"/bench", u"Bench.xlsx"};
  std::size_t before = s.bytes;
  for (auto _ : state) s.addin.ImportShapes(pass, 0, 0, 1000, 1000, 0);
  if (s.bytes - before != state.iterations() * kObjects * sizeof(ShapeRecord)) state.SkipWithError("an object was not sent");
  state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_ShapePassRectangles(benchmark::State& state) { RunShapePass(state, Kind::Rectangle); }
BENCHMARK(BM_ShapePassRectangles)->Unit(benchmark::kMicrosecond);

void BM_ShapePassTextBoxesOfThreeParagraphs(benchmark::State& state) { RunShapePass(state, Kind::TextBox); }
BENCHMARK(BM_ShapePassTextBoxesOfThreeParagraphs)->Unit(benchmark::kMicrosecond);

void BM_ShapePassPictures(benchmark::State& state) { RunShapePass(state, Kind::Picture); }
BENCHMARK(BM_ShapePassPictures)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return vellicor::bench::RunWithRatios(argc, argv, "BM_CellsOfTheSheet"); }
