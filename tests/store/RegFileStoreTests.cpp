/*
 * Tests RegFileStore, which keeps the simulated registry in one .reg file on disk, by driving it
 * through SimRegistry and the SetDword and GetDword helpers. Helpers create the settings key and
 * read one four-byte value back. Spawn and Wait fork child processes so that separate processes
 * act as writers. The fixture gives each test a fresh temporary folder. The tests cover file
 * creation, concurrent writers, files the store refuses to use, replacement by another process,
 * and how the default path is chosen.
 */
#include "platform/sim/posix/RegFileStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/sim/RegFile.h"
#include "store/TreeText.h"

namespace vellicor::platform::sim {
namespace {

namespace fs = std::filesystem;

// Key under the current-user hive that every SetDword and GetDword call opens.
constexpr std::u16string_view kSettingsKey = u"software\\Zemtra\\Vellicor";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  // Sorted so the comparisons below do not depend on the order the directory yields its entries.
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

LSTATUS SetDword(RegistryApi& reg, std::u16string_view name, std::uint32_t value) {
  RegKey key = 0;
  // CreateKey makes the key when it is missing, and a failure there is returned before any value
  // is set.
  if (LSTATUS s = reg.CreateKey(reg::CurrentUser, kSettingsKey, reg::KeyAllAccess, key); s != status::Success) return s;
  LSTATUS s = reg.SetValue(key, name, reg::Dword, reinterpret_cast<const std::byte*>(&value), sizeof value);
  reg.CloseKey(key);
  return s;
}

std::optional<std::uint32_t> GetDword(RegistryApi& reg, std::u16string_view name) {
  RegKey key = 0;
  if (reg.OpenKey(reg::CurrentUser, kSettingsKey, reg::KeyRead, key) != status::Success) return std::nullopt;
  std::uint32_t value = 0, type = 0, size = sizeof value;
  LSTATUS s = reg.QueryValue(key, name, &type, reinterpret_cast<std::byte*>(&value), &size);
  reg.CloseKey(key);
  // A value of another type or size counts as absent, so a test can compare the result against a
  // plain number or nullopt.
  if (s != status::Success || type != reg::Dword || size != 4) return std::nullopt;
  return value;
}

// Runs `body` in a child process and returns its exit status (0 when it succeeded). The child
// leaves with _exit so that nothing of the test program runs twice.
template <typename Body>
pid_t Spawn(Body body) {
  pid_t pid = ::fork();
  // The child's exit code is body's return value, which a test reads back through Wait.
  if (pid == 0) ::_exit(body());
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  // A normal exit gives its code, and a death by signal gives 128 plus the signal number, so a
  // crashed child never reads as 0; a failed waitpid gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class RegFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vellicor-store-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder, but path_ itself is left
    // uncreated.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = dir_ / "registry.reg";
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  fs::path path_;
};

TEST_F(RegFileStoreTest, MissingFileIsEmptyAndTheFirstWriteCreatesFolderAndFile) {
  fs::path path = dir_ / "a" / "b" / "registry.reg";
  RegFileStore store(path.string());
  SimRegistry reg(store);
  // A missing file is a normal state, with no warning.
  EXPECT_EQ(store.Refresh(), RegFileStore::FileState::Missing);
  EXPECT_EQ(store.Warning(), "");
  EXPECT_EQ(GetDword(reg, u"Count"), std::nullopt);
  // Neither the nested folders nor the file appear until something is written.
  EXPECT_FALSE(fs::exists(dir_ / "a")) << "reading creates nothing";

  ASSERT_EQ(SetDword(reg, u"Count", 42), status::Success);
  EXPECT_EQ(store.State(), RegFileStore::FileState::Loaded);
  // The file starts with the little-endian UTF-16 byte order mark and then the two bytes of 'W',
  // the first letter of the header line.
  EXPECT_EQ(ReadFile(path).substr(0, 4), std::string("\xFF\xFEW\0", 4));
  RegFileStore other(path.string());
  SimRegistry otherReg(other);
  // A second store over the same path sees the value, so the write reached the disk.
  EXPECT_EQ(GetDword(otherReg, u"Count"), 42u);

  // A temporary file exists only while its writer holds the lock: one left by a writer that
  // died is cleared by the next write.
  WriteFile(path.parent_path() / ".registry.reg.tmp-dead01", "half");
  ASSERT_EQ(SetDword(otherReg, u"Count", 43), status::Success);
  // Only the file and its lock remain, so the stale temporary file was removed and the lock file
  // stays in place between writes.
  EXPECT_EQ(Listing(path.parent_path()), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
  // The first store picks up the other store's write on its next read.
  EXPECT_EQ(GetDword(reg, u"Count"), 43u);
}

TEST_F(RegFileStoreTest, TwoWriterProcessesLoseNothing) {
  constexpr int kPerWriter = 200;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  auto writer = [&](int id) {
    // After fork the child has its own copy of the parent's stack, so the by-reference captures
    // stay valid there; id is copied.
    return Spawn([&, id] {
      ::close(start[1]);
      char go;
      // read returns 0 only once every write end is closed, which happens when both children have
      // closed their copies and the parent has closed its own, so the two start together; any
      // other result exits with 3.
      if (::read(start[0], &go, 1) != 0) return 3;  // released together when the pipe closes
      RegFileStore store(path_.string());
      SimRegistry reg(store);
      for (int i = 0; i < kPerWriter; ++i) {
        // Names run w1_0 to w2_199 with values id * 1000 + i, for example 2005 for writer 2, i =
        // 5; since i stays below 1000 no two values collide.
        std::u16string name = u"w" + text::Widen(std::to_string(id) + "_" + std::to_string(i));
        if (SetDword(reg, name, static_cast<std::uint32_t>(id * 1000 + i)) != status::Success) return 1;
      }
      return 0;
    });
  };
  pid_t a = writer(1);
  pid_t b = writer(2);
  ::close(start[0]);
  ::close(start[1]);
  ASSERT_EQ(Wait(a), 0);
  ASSERT_EQ(Wait(b), 0);

  RegFileStore store(path_.string());
  SimRegistry reg(store);
  ASSERT_EQ(store.Refresh(), RegFileStore::FileState::Loaded) << store.Warning();
  int found = 0;
  for (int id : {1, 2}) {
    for (int i = 0; i < kPerWriter; ++i) {
      std::u16string name = u"w" + text::Widen(std::to_string(id) + "_" + std::to_string(i));
      // The comparison adds 1 only for an exact match, and nullopt never matches.
      found += GetDword(reg, name) == static_cast<std::uint32_t>(id * 1000 + i);
    }
  }
  EXPECT_EQ(found, 2 * kPerWriter);
  // No temporary file is left once both writers are done.
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegFileStoreTest, AFileItCannotUseIsNeverOverwritten) {
  const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n";
  struct Case {
    std::string contents;  // empty: a folder where the file should be
    RegFileStore::FileState state;
    const char* says;
  };
  const Case cases[] = {
      {"garbage\r\n", RegFileStore::FileState::Malformed, "line 1:"},
      {header + "[HKEY_CURRENT_USER\\software\\Zemtra]\r\n\"a\"=hex:zz\r\n", RegFileStore::FileState::Malformed, "line 4:"},
      {"", RegFileStore::FileState::Unreadable, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    fs::remove_all(path_);
    if (c.contents.empty()) {
      fs::create_directory(path_);
    } else {
      WriteFile(path_, c.contents);
    }
    RegFileStore store(path_.string());
    SimRegistry reg(store);
    EXPECT_EQ(store.Refresh(), c.state);
    // The warning names the file and the reason, for example the line of the first parse error.
    EXPECT_NE(store.Warning().find(path_.string()), std::string::npos) << store.Warning();
    EXPECT_NE(store.Warning().find(c.says), std::string::npos) << store.Warning();

    RegKey key = 0;
    EXPECT_EQ(reg.OpenKey(reg::CurrentUser, u"software\\Zemtra", reg::KeyRead, key), status::FileNotFound);
    // While the file is unusable the store refuses to write, so the user's file is not replaced by
    // a fresh tree.
    EXPECT_EQ(SetDword(reg, u"Count", 1), status::CantWrite);
    EXPECT_FALSE(store.Write([](RegistryTree& tree) {
      tree.currentUser.ChildOrCreate(u"x");
      return true;
    }));
    if (c.contents.empty()) {
      EXPECT_TRUE(fs::is_directory(path_));
      EXPECT_TRUE(fs::is_empty(path_));
    } else {
      EXPECT_EQ(ReadFile(path_), c.contents);
    }
    // The lock file is created even when the target is unusable, and nothing else is left in the
    // folder.
    EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));

    // Once someone repairs the file, the same store uses it.
    fs::remove_all(path_);
    WriteFile(path_, header + "[HKEY_CURRENT_USER\\software\\Zemtra\\Vellicor]\r\n\"Count\"=dword:00000007\r\n");
    // The next read reloads the repaired file through the same store, with no new store or
    // explicit Refresh.
    EXPECT_EQ(GetDword(reg, u"Count"), 7u);
    EXPECT_EQ(store.State(), RegFileStore::FileState::Loaded);
    EXPECT_EQ(store.Warning(), "");
  }
}

TEST_F(RegFileStoreTest, AFileReplacedByAnotherProcessIsSeenByTheNextRead) {
  RegFileStore store(path_.string());
  SimRegistry reg(store);
  ASSERT_EQ(SetDword(reg, u"Count", 0), status::Success);
  // Every replacement has the same size and may land within one clock tick of the last.
  for (std::uint32_t i = 1; i <= 20; ++i) {
    EXPECT_EQ(GetDword(reg, u"Count"), i - 1);
    // Each child writes i through its own store, and the parent's store must notice the new file
    // on its next read.
    pid_t child = Spawn([&] {
      RegFileStore own(path_.string());
      SimRegistry ownReg(own);
      return SetDword(ownReg, u"Count", i) == status::Success ? 0 : 1;
    });
    ASSERT_EQ(Wait(child), 0);
    EXPECT_EQ(GetDword(reg, u"Count"), i);
  }
  fs::remove(path_);
  // Once the file is deleted, reads fall back to an empty tree and the state returns to Missing.
  EXPECT_EQ(GetDword(reg, u"Count"), std::nullopt);
  EXPECT_EQ(store.State(), RegFileStore::FileState::Missing);
}

TEST(RegFileStorePath, FollowsXdgConfigHomeElseHome) {
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  // The current values are saved so the loop at the end can restore or unset them for later tests.
  std::optional<std::string> xdg = saved("XDG_CONFIG_HOME"), home = saved("HOME");

  ::setenv("HOME", "/home/ann", 1);
  ::setenv("XDG_CONFIG_HOME", "/cfg/x", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/cfg/x/vellicor/registry.reg");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/home/ann/.config/vellicor/registry.reg");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultSettingsPath(), "/home/ann/.config/vellicor/registry.reg");

  for (auto& [name, value] : {std::pair{"XDG_CONFIG_HOME", xdg}, std::pair{"HOME", home}}) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
}

}  // namespace
}  // namespace vellicor::platform::sim
