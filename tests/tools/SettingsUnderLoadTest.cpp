// Eight `vellicor import --set` processes writing into one settings file at once: every value
// of every process must be in the file afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/text/Utf16.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/posix/RegFileStore.h"
#include "tools/vellicor/ImportCommand.h"

namespace vellicor::tool {
namespace {

namespace fs = std::filesystem;

constexpr int kWriters = 8;
constexpr int kValuesPerWriter = 500;

std::string Name(int writer, int i) { return "Load" + std::to_string(writer) + "_" + std::to_string(i); }
std::int32_t Value(int writer, int i) { return writer * 100000 + i; }

// A folder in memory when the system has one (/dev/shm): the writers take turns on one lock,
// and 4,000 fsyncs on a busy disk would make the test's time the disk's. The lock and the
// rename behave the same on every file system.
fs::path ScratchFolder() {
  std::error_code ec;
  fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                       : fs::temp_directory_path();
  std::string tmpl = (base / "vellicor-load-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return {};
  return tmpl;
}

TEST(SettingsUnderLoad, EightImportProcessesLoseNoneOfTheirFourThousandValues) {
  const fs::path dir = ScratchFolder();
  ASSERT_FALSE(dir.empty());
  const std::string settings = (dir / "registry.reg").string();

  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(start[1]);
      char go;
      if (::read(start[0], &go, 1) != 0) ::_exit(3);  // all released together when the pipe closes
      std::vector<std::string> args = {"demo", "--no-companion", "--settings", settings};
      for (int i = 0; i < kValuesPerWriter; ++i) {
        args.push_back("--set");
        args.push_back(Name(w, i) + "=" + std::to_string(Value(w, i)));
      }
      ImportOptions options;
      if (!ParseImportArguments(args, options).empty()) ::_exit(4);
      std::ostringstream out, err;
      int status = RunImport(options, out, err);
      // A value that could not be stored is only a warning to the user; here it fails the writer.
      ::_exit(status != 0 ? 1 : err.str().find("could not be stored") != std::string::npos ? 2 : 0);
    }
    ASSERT_GT(pid, 0);
    writers.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer ended with status " << status;
  }

  platform::sim::RegFileStore store(settings);
  ASSERT_EQ(store.Refresh(), platform::sim::RegFileStore::FileState::Loaded) << store.Warning();
  platform::sim::SimRegistry reg(store);
  platform::RegKey key = 0;
  ASSERT_EQ(reg.OpenKey(platform::reg::CurrentUser, u"software\\Zemtra\\Vellicor", platform::reg::KeyRead, key),
            status::Success);
  int found = 0;
  std::vector<std::string> missing;
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kValuesPerWriter; ++i) {
      std::int32_t value = 0;
      std::uint32_t type = 0, size = sizeof value;
      bool ok = reg.QueryValue(key, text::FromUtf8(Name(w, i)), &type, reinterpret_cast<std::byte*>(&value), &size) ==
                    status::Success &&
                type == platform::reg::Dword && value == Value(w, i);
      found += ok;
      if (!ok && missing.size() < 10) missing.push_back(Name(w, i));
    }
  }
  reg.CloseKey(key);
  EXPECT_EQ(found, kWriters * kValuesPerWriter) << "missing, among others: " << ::testing::PrintToString(missing);
  // Nothing is left beside the file but its lock.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vellicor::tool
