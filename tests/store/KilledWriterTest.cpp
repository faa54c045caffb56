// A writer of the settings file killed with SIGKILL at random points of its writes, 200 times
// over: after every kill the file is the whole file of the last write that finished or of the
// one that was under way, never a mix, and the next writer reads it and goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sim/RegFile.h"
#include "platform/sim/posix/RegFileStore.h"
#include "store/TreeText.h"

namespace vellicor::platform::sim {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Set;

constexpr int kKills = 200;
constexpr int kValues = 64;       // rewritten by every write, so the file keeps its size
constexpr int kValueBytes = 512;  // the file is some 200 KB: a write takes long enough to be hit

// The whole tree after write number `k`: Count = k and every value filled from k.
void Fill(RegistryTree& tree, std::uint32_t k) {
  RegNode& key = tree.currentUser.ChildOrCreate(u"Killed");
  Set(key, u"Count", reg::Dword, Bytes({k & 0xFF, (k >> 8) & 0xFF, (k >> 16) & 0xFF, k >> 24}));
  for (int j = 0; j < kValues; ++j) {
    std::vector<std::byte> data(kValueBytes);
    for (int b = 0; b < kValueBytes; ++b) data[b] = static_cast<std::byte>((k * 131 + j * 7 + b) & 0xFF);
    Set(key, u"v" + text::Widen(std::to_string(j)), reg::Binary, std::move(data));
  }
}

std::string FileAfter(std::uint32_t k) {
  RegistryTree tree;
  Fill(tree, k);
  std::string bytes;
  EXPECT_TRUE(FormatRegFile(tree, bytes));
  return bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path ScratchFolder() {
  std::error_code ec;
  fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                       : fs::temp_directory_path();
  std::string tmpl = (base / "vellicor-kill-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return {};
  return tmpl;
}

// Writes 1, 2, 3, ... after what the file holds, telling the parent 'R' once the file is read
// and one byte after each write that returned; runs until killed.
[[noreturn]] void Writer(const std::string& path, int report) {
  RegFileStore store(path);
  auto state = store.Refresh();
  if (state != RegFileStore::FileState::Loaded && state != RegFileStore::FileState::Missing) ::_exit(3);
  std::uint32_t k = 0;
  store.Read([&](const RegistryTree& tree) {
    const RegNode* key = tree.currentUser.Child(u"Killed");
    const RegValue* count = key ? key->Value(u"Count") : nullptr;
    if (count && count->data.size() == 4) std::memcpy(&k, count->data.data(), 4);
  });
  char ready = 'R';
  if (::write(report, &ready, 1) != 1) ::_exit(4);
  for (;;) {
    ++k;
    if (!store.Write([&](RegistryTree& tree) { Fill(tree, k); return true; })) ::_exit(5);
    char done = '+';
    if (::write(report, &done, 1) != 1) ::_exit(4);
  }
}

TEST(KilledWriter, TheFileIsAlwaysTheOldOrTheNewWholeFile) {
  const fs::path dir = ScratchFolder();
  ASSERT_FALSE(dir.empty());
  const fs::path path = dir / "registry.reg";

  // The first write, timed: kills fall anywhere in the next three writes' time, so they hit every
  // step of a write on a fast disk and on a slow one.
  std::uint32_t finished = 1;  // writes that returned before their writer was killed
  auto started = std::chrono::steady_clock::now();
  {
    RegFileStore first(path.string());
    ASSERT_TRUE(first.Write([](RegistryTree& tree) { Fill(tree, 1); return true; })) << first.Warning();
  }
  auto writeTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  std::mt19937 random(20261213);
  std::uniform_int_distribution<std::int64_t> delayMicroseconds(0, std::max<std::int64_t>(1000, 3 * writeTime.count()));

  int old = 0, fresh = 0, temporariesLeft = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(report[0]);
      Writer(path.string(), report[1]);
    }
    ASSERT_GT(pid, 0);
    ::close(report[1]);
    char first = 0;
    ASSERT_EQ(::read(report[0], &first, 1), 1) << "the writer could not read the file of the last round";
    ASSERT_EQ(first, 'R');
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself, status " << status;
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) finished += static_cast<std::uint32_t>(n);
    ::close(report[0]);

    const std::string bytes = ReadFile(path);
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind(".registry.reg.tmp-", 0) == 0) ++temporariesLeft;
    if (bytes == FileAfter(finished)) {
      ++old;
    } else {
      ASSERT_TRUE(bytes == FileAfter(finished + 1))
          << "a file of " << bytes.size() << " bytes, neither the file of write " << finished << " nor of the next";
      ++fresh;
      ++finished;
    }
  }
  // The writers got on: the lock of a killed writer is free for the next.
  EXPECT_GT(finished, 1u);
  std::cout << "[ stats    ] " << kKills << " kills (one write took " << writeTime.count() << " us) after "
            << finished << " writes: " << old << " left the old file, " << fresh << " the new one; "
            << temporariesLeft << " left a temporary file\n";

  // The next writer reads what the last one left, and clears the temporary files of the dead.
  RegFileStore store(path.string());
  ASSERT_EQ(store.Refresh(), RegFileStore::FileState::Loaded) << store.Warning();
  ASSERT_TRUE(store.Write([&](RegistryTree& tree) { Fill(tree, finished + 1); return true; }));
  EXPECT_EQ(ReadFile(path), FileAfter(finished + 1));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vellicor::platform::sim
