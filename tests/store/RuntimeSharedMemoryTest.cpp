// Named shared blocks between processes: what another process publishes is what the "Layer &&
// Color" page lists, the block goes with its publisher, and reads stay within the block, the
// limit and the user's own folder.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/text/Utf16.h"
#include "options/DrawingData.h"
#include "platform/sim/posix/RuntimeSharedMemory.h"
#include "tests/options/OptionsFixture.h"

namespace vellicor::testing_options {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using platform::sim::PublishedBlock;
using platform::sim::RuntimeSharedMemory;
using platform::sim::TextBlock;

class SharedBlocks : public OptionsTest {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vellicor-shared-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    folder_ = (dir_ / "vellicor").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The page's lists as the sheet shows them over the blocks of `folder_`.
  struct Lists {
    std::vector<std::u16string> border;
    std::int32_t colours = 0;
    std::u16string firstColour;
  };
  Lists OpenPage() {
    RuntimeSharedMemory shared(folder_);
    sim_.UseSharedMemory(shared);
    Lists lists;
    Open([&](SimSheet& s) {
      SimDialog& p = *s.Page(0);
      for (std::int32_t i = 0; i < p.ComboCount(resources::IDC_BORDER_LAYER); ++i)
        lists.border.push_back(p.ComboItemText(resources::IDC_BORDER_LAYER, i));
      lists.colours = p.ComboCount(resources::IDC_THIN_COLOUR);
      lists.firstColour = p.ComboItemText(resources::IDC_THIN_COLOUR, 0);
      s.ClickCancel();
    });
    sim_.UseSharedMemory(sim_.sharedMemory);
    return lists;
  }

  fs::path dir_;
  std::string folder_;
};

TEST_F(SharedBlocks, AnotherProcessPublishesWhatThePageListsUntilItEnds) {
  int ready[2], stop[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(stop), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The CAD side: publishes, says so, and holds the block until told to stop.
    ::close(ready[0]);
    ::close(stop[1]);
    int status;
    {
      PublishedBlock block(options::kDrawingDataMapping,
                           TextBlock(u"9E8AD1F9-1A5E-48c9-BB9E-20FBA39AA9DB|0|*Walls|Doors\n"
                                     u"0D48CF1C-0FF1-4e58-B770-C6D63E9BF408|255|65280|16711680\n"),
                           folder_);
      status = block.Published() ? 0 : 1;
      char c = 'r';
      (void)!::write(ready[1], &c, 1);
      (void)!::read(stop[0], &c, 1);
    }
    ::_exit(status);
  }
  ::close(ready[1]);
  ::close(stop[0]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);

  Lists shown = OpenPage();
  EXPECT_THAT(shown.border, ElementsAre(u"0", u"Doors", u"Walls"));
  EXPECT_EQ(shown.colours, 257);
  EXPECT_EQ(shown.firstColour, u"0");

  ::close(stop[1]);
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ::close(ready[0]);

  // Gone with its publisher: empty layer boxes and the colour index list again.
  EXPECT_EQ(RuntimeSharedMemory(folder_).ReadNamed(options::kDrawingDataMapping, 100), std::nullopt);
  shown = OpenPage();
  EXPECT_TRUE(shown.border.empty());
  EXPECT_EQ(shown.colours, 256);
}

TEST_F(SharedBlocks, ReadsStayWithinTheBlockAndTheLimit) {
  std::vector<std::uint8_t> bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  PublishedBlock block(u"block", bytes, folder_);
  ASSERT_TRUE(block.Published()) << block.Error();
  RuntimeSharedMemory shared(folder_);
  struct Case {
    std::size_t limit, expected;
  };
  for (const Case& c : {Case{10, 10}, Case{1000, 1000}, Case{1 << 20, 1000}, Case{0, 0}}) {
    auto got = shared.ReadNamed(u"block", c.limit);
    ASSERT_TRUE(got) << c.limit;
    EXPECT_EQ(got->size(), c.expected);
    EXPECT_TRUE(std::equal(got->begin(), got->end(), bytes.begin())) << c.limit;
  }
  EXPECT_EQ(shared.ReadNamed(u"other", 100), std::nullopt);

  // A newer publication under the same name replaces the block whole.
  {
    PublishedBlock newer(u"block", TextBlock(u"A"), folder_);
    EXPECT_EQ(shared.ReadNamed(u"block", 100), (std::vector<std::uint8_t>{'A', 0, 0, 0}));
  }
}

TEST_F(SharedBlocks, NamesThatAreNoFileNameAndForeignFoldersAreRefused) {
  for (std::u16string_view name : {u"", u".", u"..", u"a/b", u"../block"}) {
    PublishedBlock block(name, TextBlock(u"x"), folder_);
    EXPECT_FALSE(block.Published()) << text::ToUtf8(name);
    EXPECT_EQ(RuntimeSharedMemory(folder_).ReadNamed(name, 100), std::nullopt) << text::ToUtf8(name);
  }
  EXPECT_FALSE(PublishedBlock(std::u16string(201, u'n'), TextBlock(u"x"), folder_).Published());

  PublishedBlock block(u"block", TextBlock(u"x"), folder_);
  ASSERT_TRUE(block.Published()) << block.Error();
  RuntimeSharedMemory shared(folder_);
  // Not a regular file: a folder, or a link to the block.
  fs::create_directory(fs::path(folder_) / "folder");
  fs::create_symlink(fs::path(folder_) / "block", fs::path(folder_) / "link");
  EXPECT_EQ(shared.ReadNamed(u"folder", 100), std::nullopt);
  EXPECT_EQ(shared.ReadNamed(u"link", 100), std::nullopt);
  // A folder that others may write into or list is trusted for nothing.
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  EXPECT_EQ(shared.ReadNamed(u"block", 100), std::nullopt);
  EXPECT_FALSE(PublishedBlock(u"other", TextBlock(u"x"), folder_).Published());
  ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
  EXPECT_TRUE(shared.ReadNamed(u"block", 100));
}

}  // namespace
}  // namespace vellicor::testing_options
