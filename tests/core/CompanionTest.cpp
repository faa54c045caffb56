#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/text/Utf16.h"
#include "import/CellRecord.h"
#include "import/Protocol.h"
#include "platform/sim/SimPlatform.h"
#include "tools/companion/Json.h"
#include "tools/companion/RecordDecoder.h"
#include "tools/companion/ReferenceCompanion.h"

namespace vellicor {
namespace {

TEST(RecordDecoder, NamesEveryFieldInLayoutOrder) {
  CellRecord r;
  r.Reset();
  r.width = 48;
  r.height = 15.75;
  r.edgeTop = {1, 2, 255, 1, {}};
  r.diagUp = {-4115, 2, 7};
  text::CopyToField(r.address, 32, u"$B$2");
  text::CopyToField(r.text, 4096, u"\"q\"\u00e9\U0001F600");
  std::string json = companion::DecodeCopyData(r.Bytes(), false);
  EXPECT_EQ(json.rfind("{\"message\":\"WM_COPYDATA\",\"record\":\"CellRecord\",\"cbData\":13320,\"cbSize\":13320,"
                       "\"left\":0,\"top\":0,\"width\":48,\"height\":15.75,",
                       0),
            0u)
      << json;
  EXPECT_NE(json.find("\"edgeTop\":{\"lineStyle\":1,\"weight\":2,\"color\":255,\"fromCondition\":1}"), std::string::npos);
  EXPECT_NE(json.find("\"diagUp\":{\"lineStyle\":-4115,\"weight\":2,\"color\":7},\"address\":\"$B$2\""), std::string::npos);
  EXPECT_NE(json.find("\"text\":\"\\\"q\\\"\xC3\xA9\xF0\x9F\x98\x80\""), std::string::npos);
  EXPECT_EQ(json.substr(json.size() - 18), "\"numberFormat\":\"\"}");
}

TEST(RecordDecoder, RawBytesAndOtherSizes) {
  std::vector<std::byte> block(5, std::byte{0xFF});
  EXPECT_EQ(companion::DecodeCopyData(block, true),
            "{\"message\":\"WM_COPYDATA\",\"record\":\"unknown\",\"cbData\":5,\"raw\":\"//////8=\"}");
  EXPECT_EQ(companion::Base64("ab", 2), "YWI=");
  EXPECT_EQ(companion::JsonString(std::u16string(u"\x01\xD800")), "\"\\u0001\\ud800\"");
}

TEST(ReferenceCompanion, WritesOneLinePerMessageAndAsksForImports) {
  platform::sim::SimPlatform sim;
  std::vector<std::string> lines;
  companion::ReferenceCompanion companion([&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(companion.Open());
  auto window = sim.windows.FindWindow(kCompanionWindowTitle);
  ASSERT_EQ(window, companion.Window());
  sim.windows.SendMessage(window, MSG_TABLE_SIZE, 2, 3);
  CellRecord r;
  r.Reset();
  sim.windows.SendCopyData(window, 0, 0, r.Bytes());
  sim.windows.SendMessage(window, MSG_IMPORT_STATUS, 0, 1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{\"message\":\"MSG_TABLE_SIZE\",\"rows\":2,\"columns\":3}");
  EXPECT_EQ(lines[2], "{\"message\":\"MSG_IMPORT_STATUS\",\"code\":1}");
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
