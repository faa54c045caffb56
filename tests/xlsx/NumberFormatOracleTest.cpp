// The number-format renderer against Excel itself: in these workbooks column A holds
// =TEXT(C, B) with the text Excel computed and saved, B the format code and C the value.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "base/text/Utf16.h"
#include "spreadsheet/numfmt/NumberFormat.h"
#include "spreadsheet/xlsx/XlsxReader.h"
#include "support/Corpus.h"

namespace vellicor {
namespace {

struct OracleFile {
  const char* name;
  int cases;  // rows holding a TEXT formula: a reader that drops rows must not pass quietly
};

// Cases the renderer is known to get wrong, with the reason. Each one must still fail: an
// entry that starts to pass is reported so that it can go.
struct KnownMismatch {
  std::string_view file;
  int row;
  std::string_view reason;
};
constexpr KnownMismatch kKnownMismatches[] = {
    {"", 0, ""},  // none at present (placeholder: an array cannot be empty)
};

const KnownMismatch* FindMismatch(std::string_view file, int row) {
  for (const auto& m : kKnownMismatches)
    if (m.file == file && m.row == row) return &m;
  return nullptr;
}

void PrintTo(const OracleFile& file, std::ostream* os) { *os << file.name; }

class NumberFormatOracle : public ::testing::TestWithParam<OracleFile> {};

TEST_P(NumberFormatOracle, RendersWhatExcelCached) {
  VELLICOR_REQUIRE_CORPUS();
  const OracleFile& file = GetParam();
  std::unique_ptr<model::Workbook> book;
  try {
    book = xlsx::LoadWorkbook(testing::CorpusPath(file.name));
  } catch (const xlsx::LoadError& e) {
    FAIL() << e.what();
  }
  const model::Sheet* sheet = book->FindSheet(u"Tests");
  ASSERT_NE(sheet, nullptr);
  auto used = sheet->UsedBlock();
  ASSERT_TRUE(used.has_value());

  int cases = 0;
  for (std::int32_t row = used->top; row <= used->bottom; ++row) {
    const model::Cell* result = sheet->Find(row, 1);
    const model::Cell* format = sheet->Find(row, 2);
    const model::Cell* value = sheet->Find(row, 3);
    if (!result || !format || !value || result->Formula().find(u"TEXT(") == std::u16string::npos) continue;
    ++cases;
    ASSERT_EQ(result->value.kind, model::ValueKind::Text) << "row " << row;
    const std::u16string& code = format->value.text;

    std::u16string got;
    switch (value->value.kind) {
      case model::ValueKind::Number:
        got = numfmt::FormatNumber(code, value->value.number, book->date1904).text;
        break;
      case model::ValueKind::Text: got = numfmt::FormatText(code, value->value.text).text; break;
      // TEXT gives a logical value's name whatever the format.
      case model::ValueKind::Boolean: got = value->value.number != 0 ? u"TRUE" : u"FALSE"; break;
      default: ADD_FAILURE() << "row " << row << ": unexpected value kind"; continue;
    }
    const std::u16string& expected = result->value.text;
    const KnownMismatch* known = FindMismatch(file.name, row);
    if (known) {
      EXPECT_NE(text::ToUtf8(got), text::ToUtf8(expected))
          << file.name << " row " << row << " now matches; remove its known mismatch (" << known->reason << ")";
      continue;
    }
    EXPECT_EQ(text::ToUtf8(got), text::ToUtf8(expected))
        << file.name << " row " << row << ": format [" << text::ToUtf8(code) << "]";
  }
  EXPECT_EQ(cases, file.cases);
}

INSTANTIATE_TEST_SUITE_P(Corpus, NumberFormatOracle,
                         ::testing::Values(OracleFile{"poi_NumberFormatTests.xlsx", 325},
                                           OracleFile{"poi_GeneralFormatTests.xlsx", 70},
                                           OracleFile{"poi_FormatChoiceTests.xlsx", 24},
                                           OracleFile{"poi_ElapsedFormatTests.xlsx", 50}),
                         [](const ::testing::TestParamInfo<OracleFile>& info) {
                           std::string name = info.param.name;
                           name = name.substr(4, name.find('.') - 4);  // poi_XTests.xlsx -> XTests
                           return name;
                         });

}  // namespace
}  // namespace vellicor
