/*
 * Builds the host application that the Windows tests read through. It starts from the
 * demonstration workbook and gives it a path. It adds two rows to the first sheet: cells that
 * carry a date style, a currency style, a boolean, and an error value beside its formula, then a
 * cell with its own style and rich text. Finally it hands the workbook over to the host.
 */
#include "StandInBook.h"

#include "tools/vellicor/DemoWorkbook.h"

namespace vellicor::testing {

std::shared_ptr<standin::HostApplication> MakeStandInHost() {
  auto host = standin::HostApplication::Create();
  auto book = tool::MakeDemoWorkbook();
  book->path = u"C:\\Data";
  model::Sheet& sheet = book->SheetAt(0);
  model::CellStyle date, currency, rich;
  date.numberFormat = u"yyyy-mm-dd";
  currency.numberFormat = u"\"$\"#,##0.00";
  rich.font.italic = true;
  rich.font.color = 0x0000FF;
  rich.wrapText = true;
  rich.orientation = -4171;  // text rotated 90 degrees up
  rich.verticalAlignment = -4108;
  sheet.At(8, 1) = model::Cell(model::CellValue::Number(45000), book->AddStyle(date));
  sheet.At(8, 2) = model::Cell(model::CellValue::Number(1234.5), book->AddStyle(currency));
  sheet.At(8, 3).value = model::CellValue::Boolean(true);
  sheet.At(8, 4).value = model::CellValue::Error(2007);
  sheet.At(8, 4).SetFormula(u"=1/0");
  model::Cell& runs = sheet.At(9, 1);
  runs.value = model::CellValue::Text(u"bold and plain");
  runs.style = book->AddStyle(rich);
  model::TextRun bold;
  // The one run covers the first four characters, "bold" of "bold and plain": start 0, length 4.
  bold.start = 0;
  bold.length = 4;
  bold.font.bold = true;
  runs.SetRuns({bold});
  host->AddWorkbook(std::move(book));
  return host;
}

}  // namespace vellicor::testing
