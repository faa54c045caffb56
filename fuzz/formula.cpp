// The formula tokenizer, parser and evaluator over a small workbook of two sheets with values
// of every kind and defined names (one of them recursive).
//
//   input := where (1 byte: the cell the formula stands in) | formula (UTF-8)
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text/Utf16.h"
#include "fuzz/FuzzSupport.h"
#include "spreadsheet/formula/Evaluator.h"
#include "spreadsheet/formula/Parser.h"
#include "spreadsheet/formula/Tokenizer.h"
#include "spreadsheet/model/Workbook.h"

using namespace vellicor;

namespace {

model::Workbook& Book() {
  static model::Workbook* book = [] {
    auto* b = new model::Workbook();
    model::Sheet& s = b->AddSheet(u"Data");
    auto set = [&](std::int32_t r, std::int32_t c, model::CellValue v) { s.At(r, c).value = std::move(v); };
    set(1, 1, model::CellValue::Number(10));
    set(2, 1, model::CellValue::Number(-20.5));
    set(3, 1, model::CellValue::Text(u"abc"));
    set(4, 1, model::CellValue::Boolean(true));
    set(5, 1, model::CellValue::Error(2007));
    set(7, 1, model::CellValue::Text(u""));
    set(8, 1, model::CellValue::Text(u"5"));
    set(1, 2, model::CellValue::Text(u"Grain store"));
    set(3, 2, model::CellValue::Number(45000));
    s.At(3, 2).SetFormula(u"=DATE(2023,3,15)");
    for (int i = 1; i <= 6; ++i) set(i, 3, model::CellValue::Number(i * 1.5));
    set(1048576, 16384, model::CellValue::Number(1));
    s.At(9, 1);
    model::Sheet& other = b->AddSheet(u"Other sheet");
    other.At(1, 1).value = model::CellValue::Number(100);
    b->names.push_back({u"Rate", -1, u"0.05", false});
    b->names.push_back({u"Total", -1, u"Data!$A$1:$A$2", false});
    b->names.push_back({u"NextColumn", -1, u"Data!B1", false});
    b->names.push_back({u"Local", 1, u"'Other sheet'!$A$1", false});
    b->names.push_back({u"Loop", -1, u"Loop+1", false});
    return b;
  }();
  return *book;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::u16string text = text::FromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  formula::Limits limits;
  limits.maxSteps = 200000;  // a slow input is no finding at the real limit either; keep runs short
  try {
    std::vector<formula::Token> tokens = formula::Tokenize(text);
    VELLICOR_FUZZ_CHECK(!tokens.empty() && tokens.back().type == formula::Token::Type::End);
    formula::Tree tree = formula::Parse(text, limits.maxDepth);
    VELLICOR_FUZZ_CHECK(tree.root < tree.nodes.size());
    for (const formula::Node& n : tree.nodes) {
      VELLICOR_FUZZ_CHECK(n.firstArg + static_cast<std::uint64_t>(n.argCount) <= tree.args.size());
      for (std::uint32_t a : tree.ArgsOf(n)) VELLICOR_FUZZ_CHECK(a < tree.nodes.size());
    }
  } catch (const formula::SyntaxError&) {
  }

  model::Workbook& book = Book();
  formula::Context at;
  at.workbook = &book;
  at.sheet = &book.SheetAt(data[0] & 1);
  const std::int32_t rows[] = {1, 3, 1048576, 2}, columns[] = {1, 2, 16384, 3};
  at.row = rows[(data[0] >> 1) & 3];
  at.column = columns[(data[0] >> 3) & 3];
  at.clock = [] { return 45000.75; };
  formula::Value v = formula::Evaluate(text, at, limits);
  if (v.kind == formula::Kind::Reference) {
    VELLICOR_FUZZ_CHECK(v.sheet != nullptr);
    for (const model::Rect& r : v.areas)
      VELLICOR_FUZZ_CHECK(r.top >= 1 && r.left >= 1 && r.top <= r.bottom && r.left <= r.right &&
                          r.bottom <= 1048576 && r.right <= 16384);
  }
  return 0;
}
