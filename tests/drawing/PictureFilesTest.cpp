/*
 * Tests picture file names, the pictures folder option and the saving of clipboard pictures and
 * metafiles against the simulated platform. The fixture roots the settings store under the current
 * user, sets the documents folder to /docs and lets files be created only in folders listed as
 * existing. Offer and the sim's clipboard decide which formats a save finds; the sim's files,
 * messages and sleeps show what the code did.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text/Utf16.h"
#include "drawing/ClipboardPictures.h"
#include "drawing/PictureFiles.h"
#include "options/OptionValues.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"

namespace vellicor {
namespace {

// Picture files in memory below /docs, with folders that must exist to be written into.
class PictureFilesTest : public ::testing::Test {
 protected:
  PictureFilesTest() {
    CRegistry::SetRootKey(platform::reg::CurrentUser, options::kMakerFolder);
    sim_.shell.documents = u"/docs";
    sim_.files.checkDirectories = true;
    sim_.files.directories = {u"/docs", u"/drawings"};
  }
  ~PictureFilesTest() override { CRegistry::ResetRoot(); }

  // Every format gets the same four bytes, so only the format names decide which one is taken.
  void Offer(std::vector<std::u16string> formats) {
    platform::ClipboardContent c;
    for (auto& f : formats) c.named.push_back({f, {0x89, 0x50, 0x4E, 0x47}});
    sim_.clipboard.Place(c);
  }
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> texts;
    for (const auto& m : sim_.ui.messages) texts.push_back(m.text);
    return texts;
  }

  platform::sim::SimPlatform sim_;
};

TEST_F(PictureFilesTest, NamesOfASavedWorkbook) {
  struct Case {
    std::int32_t number, shapeType;
    std::u16string expected;
  };
  // Workbook name without extension, sheet and kind with number, joined by underscores; type 13
  // gets no extension yet because the clipboard format chooses it later, type 3 gets .png and type
  // 1 .wmf. The folder argument plays no part.
  const Case cases[] = {
      {4, 13, u"/docs/Vellicor Pictures/Budget_Plan_pic4"},
      {2, 3, u"/docs/Vellicor Pictures/Budget_Plan_chart2.png"},
      {7, 1, u"/docs/Vellicor Pictures/Budget_Plan_wmf7.wmf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakePictureFileName(c.number, u"C:\\Data", u"Budget.xlsx", u"Plan", c.shapeType), c.expected);
  EXPECT_EQ(sim_.files.directories.count(u"/docs/Vellicor Pictures"), 1u);
}

TEST_F(PictureFilesTest, NameOfAWorkbookNeverSaved) {
  // An empty folder means an unsaved workbook: the clock's year, month, day, hour and minute as
  // twelve digits replace the workbook name, and no underscore parts sheet and kind; tm_mon counts
  // from 0, so 2 gives 03.
  sim_.clock.time = std::tm{};
  sim_.clock.time.tm_year = 124;
  sim_.clock.time.tm_mon = 2;
  sim_.clock.time.tm_mday = 29;
  sim_.clock.time.tm_hour = 9;
  sim_.clock.time.tm_min = 7;
  EXPECT_EQ(MakePictureFileName(3, u"", u"Book1", u"Sheet1", 13), u"/docs/Vellicor Pictures/202403290907_Sheet1pic3");
}

// An existing file that refuses writing gets the seconds count between its number and its
// extension.
TEST_F(PictureFilesTest, LockedFileGetsTheSecondsSinceFebruary2020) {
  const std::u16string locked = u"/docs/Vellicor Pictures/Budget_Plan_chart2.png";
  sim_.files.directories.insert(u"/docs/Vellicor Pictures");
  sim_.files.contents[locked] = {1};
  sim_.files.refused.insert(locked);
  // The fixed clock stands at 10 December 2025 20:14:05.
  EXPECT_EQ(MakePictureFileName(2, u"C:\\Data", u"Budget.xlsx", u"Plan", 3),
            u"/docs/Vellicor Pictures/Budget_Plan_chart2184882445.png");
  // A file that can be written is simply overwritten.
  sim_.files.refused.clear();
  EXPECT_EQ(MakePictureFileName(2, u"C:\\Data", u"Budget.xlsx", u"Plan", 3), locked);
}

TEST_F(PictureFilesTest, SecondsCountFromFebruaryFirst2020) {
  std::tm t{};
  t.tm_year = 120;
  t.tm_mon = 1;
  t.tm_mday = 1;
  EXPECT_EQ(SecondsSinceFebruary2020(t), 0u);
  t.tm_mday = 2;
  t.tm_sec = 5;
  // One day and 5 seconds past the origin: 86400 + 5 = 86405.
  EXPECT_EQ(SecondsSinceFebruary2020(t), 86405u);
  t.tm_isdst = 1;  // an hour of daylight saving is not an hour elapsed
  EXPECT_EQ(SecondsSinceFebruary2020(t), 86405u - 3600u);
  t = std::tm{};
  t.tm_year = 119;
  // A time before the origin gives 0 rather than a wrapped unsigned value.
  EXPECT_EQ(SecondsSinceFebruary2020(t), 0u);
}

// Names from the workbook are pieces of one file name: they never lead out of the folder.
TEST_F(PictureFilesTest, WorkbookAndSheetNamesCannotLeaveTheFolder) {
  // Backslash and slash both end a path part, so only evil is kept of the workbook name; in the
  // sheet name / and : and each of * ? " < > | and the control character become _, dots stay, so
  // the seven characters after y give seven underscores and the eighth parts the kind.
  std::u16string path = MakePictureFileName(1, u"C:\\Data", u"..\\..\\evil.xlsx", u"../x:y*?\"<>|\x01", 3);
  EXPECT_EQ(path, u"/docs/Vellicor Pictures/evil_.._x_y________chart1.png");
  path = MakePictureFileName(1, u"/data", u"a/b.xlsx", u"..", 1);
  EXPECT_EQ(path, u"/docs/Vellicor Pictures/b_.._wmf1.wmf");
  EXPECT_EQ(FileNamePart(u"Plan 2024 (draft)"), u"Plan 2024 (draft)");
}

// The limit is 259 characters with extension: /docs/Vellicor Pictures/ (24) + Book_ (5) + 221 s +
// _pic1 (5) = 255 leaves 4, 222 no longer fits; a chart carries .png, so 24 + 5 + 219 + _chart1
// (7) + 4 = 259 is the most.
TEST_F(PictureFilesTest, PathTooLongForTheRecordMakesNoFile) {
  // A picture keeps 4 characters for the extension its clipboard format gives it.
  EXPECT_EQ(MakePictureFileName(1, u"/b", u"Book.xlsx", std::u16string(221, u's'), 13).size(), 255u);
  EXPECT_EQ(MakePictureFileName(1, u"/b", u"Book.xlsx", std::u16string(222, u's'), 13), u"");
  EXPECT_EQ(MakePictureFileName(1, u"/b", u"Book.xlsx", std::u16string(219, u's'), 3).size(), 259u);
  EXPECT_EQ(MakePictureFileName(1, u"/b", u"Book.xlsx", std::u16string(220, u's'), 3), u"");
}

TEST_F(PictureFilesTest, PicturesFolderOption) {
  struct Case {
    std::u16string picturesFolder, drawingFolder, expected;
  };
  // An absolute option is used as it is with a trailing slash added; a relative one is joined to
  // the drawing folder only when that folder exists, and stays relative when no drawing folder is
  // set.
  const Case cases[] = {
      {u"", u"", u"/docs/Vellicor Pictures/"},
      {u"/pics", u"", u"/pics/"},
      {u"/pics/", u"/drawings", u"/pics/"},                      // absolute: the drawing folder plays no part
      {u"images", u"/drawings", u"/drawings/images/"},          // relative, below the drawing folder
      {u"images", u"/missing", u"/docs/Vellicor Pictures/"},    // the drawing folder does not exist
      {u"images", u"", u"images/"},                             // left to the current directory
  };
  for (const Case& c : cases) {
    CRegistry::WriteString(options::kProductKey, u"PicturesFolder", c.picturesFolder);
    CRegistry::WriteString(options::kProductKey, u"CurDrawingFolder", c.drawingFolder);
    EXPECT_EQ(GetPicturesFolder(), c.expected) << text::ToUtf8(c.picturesFolder) << " " << text::ToUtf8(c.drawingFolder);
  }
  EXPECT_EQ(sim_.files.directories.count(u"/drawings/images"), 1u);
}

TEST_F(PictureFilesTest, DocumentsFolderUnknown) {
  sim_.shell.documents.reset();
  // Folder checks are off so nothing stops the relative default from being made.
  sim_.files.checkDirectories = false;
  EXPECT_EQ(GetPicturesFolder(), u"./Vellicor Pictures/");
}

TEST_F(PictureFilesTest, ExtensionComesFromTheFirstImageFormatOffered) {
  sim_.files.directories.insert(u"/p");
  struct Case {
    std::vector<std::u16string> formats;
    std::u16string expected;
  };
  // The first offered format known as an image wins: JFIF gives .jpg, a non-image format is
  // skipped, names compare with case and no known format gives an empty path.
  const Case cases[] = {
      {{u"JFIF", u"PNG"}, u"/p/a.jpg"},
      {{u"Art::GVML ClipFormat", u"PNG", u"GIF"}, u"/p/a.png"},
      {{u"GIF"}, u"/p/a.gif"},
      {{u"png", u"Jfif"}, u""},  // names compare with their case
      {{}, u""},
  };
  for (const Case& c : cases) {
    Offer(c.formats);
    EXPECT_EQ(SaveClipboardPicture(u"/p/a"), c.expected);
  }
  EXPECT_EQ(sim_.files.contents[u"/p/a.jpg"], (std::vector<unsigned char>{0x89, 0x50, 0x4E, 0x47}));
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(sim_.clipboard.open);
}

TEST_F(PictureFilesTest, FormatNotYetRenderedWaitsAndGoesOn) {
  sim_.files.directories.insert(u"/p");
  Offer({u"JFIF", u"PNG"});
  sim_.clipboard.delayedFormats = 1;
  // JFIF has no data yet: a wait, then PNG, which has none yet either: a second wait.
  EXPECT_EQ(SaveClipboardPicture(u"/p/a"), u"");
  // One 1000 ms wait for each format without data, and the save returns empty instead of starting
  // over.
  EXPECT_EQ(sim_.clock.sleeps, (std::vector<std::uint32_t>{1000, 1000}));
  // The next read finds the data.
  EXPECT_EQ(SaveClipboardPicture(u"/p/a"), u"/p/a.jpg");
}

TEST_F(PictureFilesTest, FileThatCannotBeCreated) {
  Offer({u"PNG"});
  // The folder is missing and nothing is there: reported with the system's error code.
  EXPECT_EQ(SaveClipboardPicture(u"/nowhere/a"), u"");
  EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Failed to save the picture file: /nowhere/a.png. Error Code: 3."}));
  // A locked file that is already there serves as it is.
  sim_.files.directories.insert(u"/p");
  sim_.files.contents[u"/p/a.png"] = {7};
  sim_.files.refused.insert(u"/p/a.png");
  EXPECT_EQ(SaveClipboardPicture(u"/p/a"), u"/p/a.png");
  EXPECT_EQ(sim_.files.contents[u"/p/a.png"], (std::vector<unsigned char>{7}));
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(PictureFilesTest, WriteFailureIsNoPicture) {
  sim_.files.directories.insert(u"/p");
  sim_.files.failWrites = true;
  Offer({u"PNG"});
  // A failed write gives an empty path, as no format would.
  EXPECT_EQ(SaveClipboardPicture(u"/p/a"), u"");
}

TEST_F(PictureFilesTest, ClipboardThatCannotBeOpenedFailsThreeTimes) {
  sim_.clipboard.refuseOpen = true;
  struct CopyOnly final : Dispatch {
    Variant Invoke(host::Member m, DispKind, std::span<const Variant>) override {
      copies += m == host::Member::Copy;
      return {};
    }
    HRESULT Query(HostInterface, std::shared_ptr<Dispatch>&) override { return hr::NoInterface; }
    int copies = 0;
  } picture;
  EXPECT_EQ(WritePictureFile(picture, u"/p/a"), u"");
  // Copy happens once; then three failed opens, each with a message and a 2000 ms wait.
  EXPECT_EQ(picture.copies, 1);
  EXPECT_EQ(Messages(), (std::vector<std::u16string>(3, u"Failed to read the picture data.")));
  EXPECT_EQ(sim_.clock.sleeps, (std::vector<std::uint32_t>{2000, 2000, 2000}));
}

TEST_F(PictureFilesTest, MetafileNeedsAPathAndAMetafile) {
  sim_.files.directories.insert(u"/p");
  // An empty path fails before the clipboard is looked at; named formats without a metafile fail
  // too, and a metafile is written byte for byte.
  EXPECT_FALSE(SaveClipboardMetafile(u""));
  Offer({u"PNG"});
  EXPECT_FALSE(SaveClipboardMetafile(u"/p/a.wmf"));
  platform::ClipboardContent c;
  c.metafile = {1, 0, 9, 0};
  sim_.clipboard.Place(c);
  EXPECT_TRUE(SaveClipboardMetafile(u"/p/a.wmf"));
  EXPECT_EQ(sim_.files.contents[u"/p/a.wmf"], (std::vector<unsigned char>{1, 0, 9, 0}));
}

}  // namespace
}  // namespace vellicor
