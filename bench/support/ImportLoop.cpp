#include "bench/support/ImportLoop.h"

#include <string>

#include "addin/VellicorAddin.h"
#include "import/Protocol.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"
#include "tools/companion/ReferenceCompanion.h"

namespace vellicor::bench {

void FillPlain(model::Sheet& sheet, int rows, int columns) {
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) {
      // Odd r + c gives a number and even gives a text: r = 1, c = 2 gives 1002, and r = 1, c = 1
      // gives "Item B", with the letter cycling by c % 26.
      if ((r + c) % 2) sheet.At(r, c).value = model::CellValue::Number(r * 1000.0 + c);
      else sheet.At(r, c).value = model::CellValue::Text(u"Item " + std::u16string(1, char16_t(u'A' + c % 26)));
    }
}

std::shared_ptr<standin::HostApplication> PlainHost(int rows, int columns) {
  auto host = standin::HostApplication::Create();
  auto book = std::make_unique<model::Workbook>();
  FillPlain(book->AddSheet(u"Data"), rows, columns);
  host->AddWorkbook(std::move(book));
  return host;
}

void RunSheetImports(benchmark::State& state, const std::shared_ptr<standin::HostApplication>& host,
                     std::int64_t cellsPerImport, Receiver receiver) {
  platform::sim::SimPlatform sim;
  std::size_t bytes = 0;
  std::unique_ptr<companion::ReferenceCompanion> decoder;
  // The receiver is set up before the add-in connects. Both lambdas capture bytes by reference, so
  // sim and decoder must end with this function, as they do.
  if (receiver == Receiver::DecodesJson) {
    decoder = std::make_unique<companion::ReferenceCompanion>([&](const std::string& line) { bytes += line.size(); });
    decoder->Open();
  } else if (receiver == Receiver::Copies) {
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
  state.SetItemsProcessed(state.iterations() * cellsPerImport);
  CRegistry::ResetRoot();
}

}  // namespace vellicor::bench
