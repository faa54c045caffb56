// Cells in any order of the file land where the file puts them, at any load order's cost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text/Utf16.h"
#include "spreadsheet/model/A1.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "xlsx/PackageFixture.h"

namespace vellicor::xlsx {
namespace {

using testing::Package;
using testing::TempFile;

struct Placed {
  std::int32_t row, col;
  double value;
};
void PrintTo(const Placed& p, std::ostream* os) { *os << "(" << p.row << "," << p.col << ")=" << p.value; }

// A sheet with each cell in its own <row> element, in the order given.
std::string SheetXml(const std::vector<Placed>& cells) {
  std::string data;
  for (const auto& c : cells) {
    std::string ref = text::ToUtf8(model::ColumnName(c.col)) + std::to_string(c.row);
    data += "<row r=\"" + std::to_string(c.row) + "\"><c r=\"" + ref + "\"><v>" + std::to_string(c.value) + "</v></c></row>";
  }
  return Package::Worksheet(data);
}

std::unique_ptr<model::Workbook> LoadSheet(const std::string& xml) {
  Package p;
  p.parts["xl/worksheets/sheet1.xml"] = xml;
  TempFile file("order.xlsx", p.Zip());
  return LoadWorkbook(file.Path());
}

std::vector<Placed> Stored(const model::Sheet& s) {
  std::vector<Placed> out;
  s.ForEachCell([&](std::int32_t row, std::int32_t col, const model::Cell& cell) {
    out.push_back({row, col, cell.value.number});
  });
  return out;
}

MATCHER(SamePlace, "") {
  const auto& [a, b] = arg;
  return a.row == b.row && a.col == b.col && a.value == b.value;
}

TEST(CellOrder, EveryValueLandsWhereTheFileSaysInAnyOrder) {
  // E1=5, J1=10, T1=20, G1=7 in one <row>: G1 comes after cells right of it.
  auto wb = LoadSheet(Package::Worksheet(
      R"(<row r="1"><c r="E1"><v>5</v></c><c r="J1"><v>10</v></c><c r="T1"><v>20</v></c><c r="G1"><v>7</v></c></row>)"));
  const model::Sheet& s = wb->SheetAt(0);
  EXPECT_EQ(s.CellCount(), 4u);
  const struct { const char16_t* ref; double value; } expected[] = {{u"E1", 5}, {u"G1", 7}, {u"J1", 10}, {u"T1", 20}};
  for (const auto& e : expected) {
    auto r = model::ParseArea(e.ref);
    const model::Cell* c = s.Find(r->top, r->left);
    ASSERT_NE(c, nullptr) << text::ToUtf8(e.ref);
    EXPECT_EQ(c->value.number, e.value) << text::ToUtf8(e.ref);
    EXPECT_EQ(c->Column(), r->left);
  }
  EXPECT_EQ(s.UsedBlock(), (model::Rect{1, 5, 1, 20}));

  // The same cells of three rows, in order, right to left, and alternating between the rows
  // (each cell its own <row> element): one sheet every time.
  std::vector<Placed> ordered;
  for (std::int32_t row = 1; row <= 3; ++row)
    for (std::int32_t col = 1; col <= 40; ++col) ordered.push_back({row, col, row * 1000.0 + col});
  std::vector<Placed> rightToLeft(ordered.rbegin(), ordered.rend());
  std::vector<Placed> alternating;
  for (std::int32_t k = 0; k < 40; ++k) {
    std::int32_t col = k % 2 == 0 ? k / 2 + 1 : 40 - k / 2;  // 1, 40, 2, 39, ...
    for (std::int32_t row : {2, 1, 3}) alternating.push_back({row, col, row * 1000.0 + col});
  }
  for (const auto* order : {&ordered, &rightToLeft, &alternating}) {
    auto book = LoadSheet(SheetXml(*order));
    EXPECT_THAT(Stored(book->SheetAt(0)), ::testing::Pointwise(SamePlace(), ordered));
    EXPECT_EQ(book->SheetAt(0).CellCount(), ordered.size());
  }
}

TEST(CellOrder, ACellGivenTwiceKeepsTheLaterOne) {
  auto wb = LoadSheet(Package::Worksheet(
      R"(<row r="2"><c r="C2"><v>1</v></c><c r="A2"><v>2</v></c><c r="C2"><v>3</v></c><c r="B2"><v>4</v></c></row>)"
      R"(<row r="2"><c r="A2"><v>5</v></c></row>)"));
  EXPECT_THAT(Stored(wb->SheetAt(0)), ::testing::Pointwise(SamePlace(), std::vector<Placed>{{2, 1, 5}, {2, 2, 4}, {2, 3, 3}}));
  EXPECT_EQ(wb->SheetAt(0).CellCount(), 3u);
}

TEST(CellOrder, CellsMadeInAnyOrderKeepTheirValuesAndPlaces) {
  model::Sheet s(u"S");
  // At: find or create, row kept sorted; Append: out of order, sorted when the sheet is read.
  s.At(1, 10).value = model::CellValue::Number(10);
  s.At(1, 3).value = model::CellValue::Number(3);
  s.At(1, 7).value = model::CellValue::Number(7);
  s.At(1, 3).style = 2;  // the same cell again
  s.Append(1, 5).value = model::CellValue::Number(5);
  s.Append(1, 1).value = model::CellValue::Number(1);
  const model::Cell* three = s.Find(1, 3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->style, 2u);
  s.At(1, 6).value = model::CellValue::Number(6);  // between cells after Append's
  EXPECT_THAT(Stored(s), ::testing::Pointwise(SamePlace(), std::vector<Placed>{
                                                               {1, 1, 1}, {1, 3, 3}, {1, 5, 5}, {1, 6, 6}, {1, 7, 7}, {1, 10, 10}}));
  EXPECT_EQ(s.CellCount(), 6u);
}

}  // namespace
}  // namespace vellicor::xlsx
