// The drawing objects of the harness's workbook through the library under Wine: the host's
// objects are read over IDispatch, pictures come through the real clipboard and charts through
// Chart.Export, and the companion receives what the native import of the same workbook sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DllTestSupport.h"

namespace vellicor::dlltest {
namespace {

const std::wstring kCompanionTitle = L"54CABFEF-F3CF-49C7-A194-D884FBC74B72";

std::vector<std::string> ShapeLines(const std::vector<std::string>& lines) {
  std::vector<std::string> shapes;
  for (const std::string& line : lines)
    if (line.find("\"record\":\"ShapeRecord\"") != std::string::npos) shapes.push_back(line);
  return shapes;
}

bool EndsWith(const std::wstring& s, const std::wstring& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The library's pictures folder: the default one, below the user's Documents.
std::wstring LibraryPicturesFolder() {
  wchar_t documents[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents))) return {};
  return std::wstring(documents) + L"\\Vellicor Pictures\\";
}

class ShapeHarness : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RunRegsvr32(DllPath(), false); }
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zemtra"); }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zemtra");
    DeleteFileW(out_.c_str());
  }

  // Finish from the ribbon with the companion as its own process; the lines it wrote.
  std::vector<std::string> Finish() {
    Process companion(CompanionPath(), L"--out \"" + out_ + L"\" --deadline 120");
    HWND window = companion.WaitForWindow(kCompanionTitle);
    EXPECT_NE(window, nullptr);
    if (!window) return {};
    Process harness(HarnessPath(), L"--workbook \"" + WorkbookPath() + L"\" connect finish disconnect");
    EXPECT_EQ(harness.PumpUntilExit(), 0u);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(companion.PumpUntilExit(), 0u);
    return SplitLines(ReadFileBytes(out_));
  }

  std::wstring out_ = TempPath(L"shapes.jsonl");
};

TEST_F(ShapeHarness, RecordsAndPictureFilesAreThoseOfTheNativeImport) {
  std::vector<std::string> native = ShapeLines(SplitLines(ReadFileBytes(ExpectedImportPath())));
  // Two text boxes, a picture and a chart.
  ASSERT_GE(native.size(), 4u) << "the native import of the sample sends its drawing objects";

  // No picture file of an earlier run may stand in for one this run did not write.
  const std::wstring folder = LibraryPicturesFolder();
  ASSERT_FALSE(folder.empty());
  for (const std::string& line : native)
    if (std::wstring path = PicturePath(line); !path.empty()) DeleteFileW((folder + FileNameOf(path)).c_str());

  std::vector<std::string> received = ShapeLines(Finish());
  ASSERT_EQ(received.size(), native.size());
  EXPECT_EQ(WithPictureFileNames(received), WithPictureFileNames(native));

  int pngs = 0;
  for (std::size_t i = 0; i < received.size(); ++i) {
    const std::wstring ours = PicturePath(received[i]), theirs = PicturePath(native[i]);
    ASSERT_EQ(ours.empty(), theirs.empty()) << received[i];
    if (ours.empty()) continue;
    SCOPED_TRACE(std::string(ours.begin(), ours.end()));
    EXPECT_EQ(ours.rfind(folder, 0), 0u) << "written to the default pictures folder";
    const std::string bytes = ReadFileBytes(ours);
    ASSERT_FALSE(bytes.empty()) << "no picture file";
    if (EndsWith(ours, L".wmf")) {
      // The two backends draw metafiles differently; a metafile header it must have.
      ASSERT_GE(bytes.size(), 18u);
      EXPECT_TRUE(bytes[0] == 1 || bytes[0] == 2);
      EXPECT_EQ(bytes[2], 9);
      continue;
    }
    EXPECT_TRUE(bytes == ReadFileBytes(theirs)) << "the file differs from the native import's";
    if (EndsWith(ours, L".png")) {
      ++pngs;
      EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
  }
  EXPECT_GE(pngs, 2) << "the picture and the chart, as PNG files";
}

}  // namespace
}  // namespace vellicor::dlltest
