/*
 * Builds the demonstration workbook in memory, with a "Prices" sheet and a one-line "Notes" sheet.
 * Styles are registered once and applied to cells by the handles the workbook returns. The sheet
 * also carries stored values with their formulas, a hidden fifth column, a selection, a
 * workbook-level defined name and a print area.
 */
#include "tools/vellicor/DemoWorkbook.h"

namespace vellicor::tool {

// A small price list: a merged title, a bold header, numbers in two formats, a total formula,
// a hidden helper column, a defined name and a print area.
std::unique_ptr<model::Workbook> MakeDemoWorkbook() {
  auto book = std::make_unique<model::Workbook>();
  book->name = u"demo.xlsx";
  model::Sheet& sheet = book->AddSheet(u"Prices");
  // The second sheet gets a single text cell at row 1, column 1.
  book->AddSheet(u"Notes").At(1, 1).value = model::CellValue::Text(u"Prices are in euros.");

  model::CellStyle title;
  title.font.bold = true;
  title.font.size = 14;
  title.horizontalAlignment = xl::HAlignCenter;
  model::CellStyle header;
  header.font.bold = true;
  // The header style has a solid grey fill and a medium bottom border, set on the bottom edge
  // only.
  header.fill = {xl::PatternSolid, 0xCCCCCC, 15, 0, xl::Automatic};
  header.borders.At(xl::EdgeBottom) = {xl::LineContinuous, xl::WeightMedium, 0, 1};
  model::CellStyle money;
  money.numberFormat = u"#,##0.00";
  model::CellStyle count;
  count.numberFormat = u"0";

  // AddStyle registers each style and returns a handle, and the cells below take those handles
  // rather than the styles themselves.
  auto titleStyle = book->AddStyle(title), headerStyle = book->AddStyle(header);
  auto moneyStyle = book->AddStyle(money), countStyle = book->AddStyle(count);

  sheet.At(1, 1) = model::Cell(model::CellValue::Text(u"Price list {2025}"), titleStyle);
  // The title cell is merged across the four columns that the header row fills.
  sheet.AddMerge({1, 1, 1, 4});
  const char16_t* headers[] = {u"Item", u"Unit price", u"Quantity", u"Amount"};
  for (int c = 0; c < 4; ++c) sheet.At(2, c + 1) = model::Cell(model::CellValue::Text(headers[c]), headerStyle);
  struct Row { const char16_t* item; double price; double quantity; };
  const Row rows[] = {{u"Bolt M8", 0.35, 200}, {u"Nut M8", 0.12, 200}, {u"Washer 8\\16", 0.05, 400}};
  int r = 3;
  for (const auto& row : rows) {
    sheet.At(r, 1).value = model::CellValue::Text(row.item);
    sheet.At(r, 2) = model::Cell(model::CellValue::Number(row.price), moneyStyle);
    sheet.At(r, 3) = model::Cell(model::CellValue::Number(row.quantity), countStyle);
    // Each amount stores its computed value (for example 0.35 × 200 = 70) next to its formula, so
    // the cell reads right without recalculation.
    model::Cell& amount = sheet.At(r, 4) = model::Cell(model::CellValue::Number(row.price * row.quantity), moneyStyle);
    // The row digit is built by character arithmetic, so r = 3 gives "=B3*C3". This works only
    // while r stays a single digit, and here it runs from 3 to 5.
    amount.SetFormula(u"=B" + std::u16string(1, char16_t(u'0' + r)) + u"*C" + std::u16string(1, char16_t(u'0' + r)));
    // Column 5 holds helper text that SetColumnHidden hides below.
    sheet.At(r, 5).value = model::CellValue::Text(u"internal");
    ++r;
  }
  sheet.At(r, 1).value = model::CellValue::Text(u"Total");
  // The stored total is 70 + 24 + 20 = 114, which matches what =SUM(D3:D5) over the three amounts
  // gives.
  model::Cell& total = sheet.At(r, 4) = model::Cell(model::CellValue::Number(0.35 * 200 + 0.12 * 200 + 0.05 * 400), moneyStyle);
  total.SetFormula(u"=SUM(D3:D5)");
  sheet.SetColumnWidth(1, 90);
  sheet.SetColumnHidden(5, true);
  sheet.GetSelection().areas = {model::Rect{2, 1, 6, 4}};
  // The defined name covers the header row down to the total row, A2:D6.
  book->names.push_back({u"Prices", -1, u"Prices!$A$2:$D$6"});
  sheet.printArea = u"$A$1:$D$6";
  return book;
}

}  // namespace vellicor::tool
