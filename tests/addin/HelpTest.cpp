// The help command and the installation folder it opens the help file in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AddinFixture.h"
#include "addin/commands/InstallFolder.h"

namespace vellicor::testing {
namespace {

using ::testing::ElementsAre;

TEST(InstallFolder, WindowsPathRules) {
  struct Case {
    std::u16string value;
    std::optional<std::u16string> folder;
  };
  const Case cases[] = {
      {u"C:\\Tools\\Plug\\addin.dll", u"C:\\Tools\\Plug\\"},   // a file: its folder
      {u"C:\\Tools\\Plug", u"C:\\Tools\\"},                    // a folder without backslash loses its last part
      {u"C:\\Tools\\Plug\\", u"C:\\Tools\\Plug\\"},            // ends in a backslash: itself
      {u"C:/Tools/Plug/addin.dll", u"C:/Tools/Plug/"},         // '/' separates as well
      {u"C:", u"C:\\"},                                        // a drive alone
      {u"C:addin.dll", u"C:\\"},
      {u"\\\\server\\share\\Vellicor\\", u"\\\\server\\share\\Vellicor\\"},
      {u"\\\\?\\C:\\Program Files\\Zemtra\\", u"\\\\?\\C:\\Program Files\\Zemtra\\"},
      {u"Tools\\Plug\\", u"Tools\\Plug\\"},
      // No folder named, or no usable Windows path: the caller takes the library's folder.
      {u"addin.dll", std::nullopt},
      {u"", std::nullopt},
      {u"   ", std::nullopt},
      {u"C:\\Tools\\Pl<ug\\", std::nullopt},
      {u"C:\\Tools\\Plug\\\"x\"\\", std::nullopt},
      {u"C:\\Tools\\Plug\\help.chm:stream", std::nullopt},
      {u"C:\\Tools\\\nPlug\\", std::nullopt},
      {u"C:\\Tools\\*\\", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(InstallFolderFromValue(c.value), c.folder) << text::ToUtf8(c.value);
  EXPECT_EQ(WindowsDriveAndFolder(u"C:\\Tools\\Plug"), u"C:\\Tools\\");
  EXPECT_EQ(WithTrailingBackslash(u""), u"");
}

class Help : public AddinTest {
 public:
  // The installer's value; `size` in bytes as stored (default: the text and its terminator).
  void SetInstallValue(std::u16string_view text, std::uint32_t type = platform::reg::Sz) {
    std::vector<std::byte> bytes;
    for (char16_t c : text) {
      bytes.push_back(std::byte(c & 0xFF));
      bytes.push_back(std::byte(c >> 8));
    }
    bytes.push_back(std::byte(0));
    bytes.push_back(std::byte(0));
    SetInstallBytes(bytes, type);
  }
  void SetInstallBytes(const std::vector<std::byte>& bytes, std::uint32_t type) {
    platform::RegKey key = 0;
    ASSERT_EQ(sim_.registry.CreateKey(platform::reg::LocalMachine, kInstallKey, platform::reg::KeyWrite, key), status::Success);
    sim_.registry.SetValue(key, kInstallValue, type, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    sim_.registry.CloseKey(key);
  }
  std::u16string OpenedHelp() {
    sim_.shell.opened.clear();
    EXPECT_EQ(addin_->Vellicor_Help(), hr::Ok);
    EXPECT_EQ(sim_.shell.opened.size(), 1u);
    return sim_.shell.opened.empty() ? u"" : sim_.shell.opened[0];
  }
};

TEST_F(Help, OpensTheHelpFileInTheInstallationFolder) {
  sim_.shell.modulePath = u"D:\\Addins\\Vellicor.dll";
  EXPECT_EQ(OpenedHelp(), u"D:\\Addins\\Vellicor.chm");  // no installation key: beside the library
  SetInstallValue(u"C:\\Tools\\Plug\\addin.dll");
  EXPECT_EQ(OpenedHelp(), u"C:\\Tools\\Plug\\Vellicor.chm");
  SetInstallValue(u"C:\\Tools\\Plug");
  EXPECT_EQ(OpenedHelp(), u"C:\\Tools\\Vellicor.chm");
  sim_.shell.openSucceeds = false;  // a missing help file is not reported
  EXPECT_EQ(OpenedHelp(), u"C:\\Tools\\Vellicor.chm");
  EXPECT_THAT(MessageTexts(), ::testing::IsEmpty());
  EXPECT_EQ(sim_.registry.OpenHandleCount(), 0u);
}

TEST_F(Help, UnusableInstallationValuesFallBackToTheLibraryFolder) {
  sim_.shell.modulePath = u"D:\\Addins\\Vellicor.dll";
  struct Case {
    const char* name;
    std::function<void(Help&)> set;
  };
  const Case cases[] = {
      {"empty", [](Help& t) { t.SetInstallValue(u""); }},
      {"no folder", [](Help& t) { t.SetInstallValue(u"Vellicor"); }},
      {"a number", [](Help& t) { t.SetInstallBytes({std::byte('C'), std::byte(0), std::byte(':'), std::byte(0)}, platform::reg::Dword); }},
      {"too long for the buffer", [](Help& t) { t.SetInstallValue(u"C:\\" + std::u16string(300, u'a') + u"\\"); }},
      {"exactly the buffer without terminator",
       [](Help& t) {
         std::vector<std::byte> bytes;
         for (int i = 0; i < 260; ++i) { bytes.push_back(std::byte(i < 3 ? "C:\\"[i] : 'a')); bytes.push_back(std::byte(0)); }
         t.SetInstallBytes(bytes, platform::reg::Sz);
       }},
      {"bad characters", [](Help& t) { t.SetInstallValue(u"C:\\a|b\\"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(*this);
    EXPECT_EQ(OpenedHelp(), u"D:\\Addins\\Vellicor.chm");
  }
}

TEST_F(Help, ValueReadUpToItsTerminator) {
  sim_.shell.modulePath = u"D:\\Addins\\Vellicor.dll";
  // A text with its terminator and rubbish after it, and an odd byte count.
  std::vector<std::byte> bytes;
  for (char16_t c : std::u16string(u"E:\\Help\\x")) { bytes.push_back(std::byte(c)); bytes.push_back(std::byte(0)); }
  bytes.insert(bytes.end(), {std::byte(0), std::byte(0), std::byte('Z'), std::byte(0), std::byte(7)});
  SetInstallBytes(bytes, platform::reg::Sz);
  EXPECT_EQ(OpenedHelp(), u"E:\\Help\\Vellicor.chm");
}

}  // namespace
}  // namespace vellicor::testing
