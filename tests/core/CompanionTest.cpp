#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "base/text/Utf16.h"
#include "import/CellRecord.h"
#include "import/Protocol.h"
#include "platform/sim/SimPlatform.h"
#include "tools/companion/Json.h"
#include "tools/companion/RecordDecoder.h"
#include "tests/core/FullCellRecord.h"
#include "tools/companion/ReferenceCompanion.h"

namespace vellicor {
namespace {

// Every field under its name in layout order, nested sides as objects, reserved bytes left out;
// numbers as the shortest text that reads back, text escaped for JSON and written as UTF-8.
TEST(RecordDecoder, DecodesEveryFieldOfAFullRecord) {
  CellRecord r = testing::FullCellRecord();
  text::CopyToField(r.text, std::size(r.text), u"a\"b\\c/\b\f\n\r\t\x01\x1F\x7F\u00e9\u20ac\U0001F600\xD800x\xDC00");
  const std::string expected =
      R"({"message":"WM_COPYDATA","record":"CellRecord","cbData":13320,"cbSize":13320,)"
      R"("left":0.1,"top":-0,"width":48,"height":15.75,"mergeWidth":1e+21,"mergeHeight":5e-324,"fontSize":null,)"
      R"("orientation":-4171,"indentLevel":3,"horzAlign":-4152,"vertAlign":-4108,"fillColor":15654348,)"
      R"("fillColorIndex":-4105,"fillPattern":17,"patternColor":1193046,"underline":-4119,"fontColor":11259375,)"
      R"("wrapText":1,"bold":2,"italic":3,"strikethrough":4,"superscript":5,"subscript":6,)"
      R"("edgeLeft":{"lineStyle":1,"weight":2,"color":255,"fromCondition":1},)"
      R"("edgeTop":{"lineStyle":-4115,"weight":4,"color":65280,"fromCondition":7},)"
      R"("edgeRight":{"lineStyle":4,"weight":-4138,"color":16711680,"fromCondition":8},)"
      R"("edgeBottom":{"lineStyle":-4119,"weight":1,"color":-2147483648,"fromCondition":9},)"
      R"("diagDown":{"lineStyle":13,"weight":2,"color":65535},"diagUp":{"lineStyle":-4142,"weight":-4105,"color":2147483647},)"
      R"("address":"$C$7","mergeAddress":"$C$7:$E$8",)"
      R"("text":"a\"b\\c/\b\f\n\r\t\u0001\u001f)" "\x7F" "\xC3\xA9" "\xE2\x82\xAC" "\xF0\x9F\x98\x80" R"(\ud800x\udc00",)"
      R"("formula":"=A1","fontRuns":"a:b","fontName":"Calibri","rangeText":"Data","sheetName":"Donn)" "\xC3\xA9" R"(es",)"
      R"("numberFormat":"0.0"})";
  EXPECT_EQ(companion::DecodeCopyData(r.Bytes(), false), expected);

  // Appended after what the buffer holds, with the bytes in base64 when asked.
  std::string line = "x";
  companion::AppendCopyData(line, r.Bytes(), true);
  EXPECT_EQ(line, "x" + expected.substr(0, expected.size() - 1) + ",\"raw\":\"" + companion::Base64(&r, sizeof r) + "\"}");
}

TEST(RecordDecoder, RawBytesAndOtherSizes) {
  std::vector<std::byte> block(5, std::byte{0xFF});
  EXPECT_EQ(companion::DecodeCopyData(block, true),
            "{\"message\":\"WM_COPYDATA\",\"record\":\"unknown\",\"cbData\":5,\"raw\":\"//////8=\"}");
  EXPECT_EQ(companion::Base64("ab", 2), "YWI=");
  EXPECT_EQ(companion::JsonString(std::u16string(u"\x01\xD800")), "\"\\u0001\\ud800\"");
}

// Whole numbers take a shorter way than other reals: the text must stay the shortest one that
// reads back, which from 100,000 on may be scientific.
TEST(RecordDecoder, WholeNumbersAreWrittenAsTheShortestText) {
  const double kValues[] = {0.0, -0.0, 1, -1, 48, 15.75, 99999, -99999, 99999.5, 100000, -100000, 120000,
                            65536, 1e15, 2147483647.0, -2147483648.0, 4294967296.0, 5e-324};
  for (double v : kValues) {
    char expected[64];
    *std::to_chars(expected, expected + sizeof expected, v).ptr = '\0';
    std::string out;
    companion::AppendJsonNumber(out, v);
    EXPECT_EQ(out, expected) << v;
  }
}

TEST(ReferenceCompanion, WritesOneLinePerMessageAndAsksForImports) {
  platform::sim::SimPlatform sim;
  std::vector<std::string> lines;
  companion::ReferenceCompanion companion([&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(companion.Open());
  auto window = sim.windows.FindWindow(kCompanionWindowTitle);
  ASSERT_EQ(window, companion.Window());
  sim.windows.SendMessage(window, MSG_TABLE_SIZE, 2, 3);
  // A long line, then a short one: nothing of the first is left in the second.
  CellRecord full = testing::FullCellRecord();
  CellRecord empty;
  empty.Reset();
  sim.windows.SendCopyData(window, 0, 0, full.Bytes());
  sim.windows.SendCopyData(window, 0, 0, empty.Bytes());
  sim.windows.SendMessage(window, MSG_IMPORT_STATUS, 0, 1);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "{\"message\":\"MSG_TABLE_SIZE\",\"rows\":2,\"columns\":3}");
  EXPECT_EQ(lines[1], companion::DecodeCopyData(full.Bytes(), false));
  EXPECT_EQ(lines[2], companion::DecodeCopyData(empty.Bytes(), false));
  EXPECT_EQ(lines[3], "{\"message\":\"MSG_IMPORT_STATUS\",\"code\":1}");
  EXPECT_EQ(companion.records, 2u);
  EXPECT_FALSE(companion.RequestImport(false).has_value());  // no add-in window yet

  std::int32_t seen = -1;
  sim.windows.CreateTitledWindow(kAddinWindowCaption, [&](const platform::WindowMessage& m) -> std::intptr_t {
    seen = static_cast<std::int32_t>(m.lParam);
    return 1393;
  });
  EXPECT_EQ(companion.RequestImport(true), 1393);
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace vellicor
