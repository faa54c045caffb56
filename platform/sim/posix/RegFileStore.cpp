#include "platform/sim/posix/RegFileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/sim/RegFile.h"

namespace vellicor::platform::sim {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::string ErrorText(int e) { return std::strerror(e); }

// Reads to the end, but stops one byte past the parser's limit: the parser then refuses the
// file without the store holding more of it.
bool ReadAll(int fd, std::string& out) {
  char buf[65536];
  while (out.size() <= kRegFileMaxBytes) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// mkdir -p; failures show up when the lock file is opened.
void MakeFolders(const std::string& dir) {
  for (std::size_t i = 1; i <= dir.size(); ++i) {
    if ((i == dir.size() || dir[i] == '/') && dir[i - 1] != '/') ::mkdir(dir.substr(0, i).c_str(), 0700);
  }
}

}  // namespace

std::string DefaultSettingsPath() {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home && home[0]) {
      base = home;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
      base = pw->pw_dir;
    } else {
      base = ".";
    }
    base += "/.config";
  }
  return base + "/vellicor/registry.reg";
}

RegFileStore::RegFileStore(std::string path) : path_(std::move(path)) {
  std::size_t slash = path_.rfind('/');
  if (slash == std::string::npos) {
    dir_ = ".";
    base_ = path_;
  } else {
    dir_ = slash == 0 ? "/" : path_.substr(0, slash);
    base_ = path_.substr(slash + 1);
  }
}

RegFileStore::~RegFileStore() { Forget(); }

void RegFileStore::Read(const std::function<void(const RegistryTree&)>& reader) {
  Refresh();
  reader(tree_);
}

RegFileStore::FileState RegFileStore::Refresh() {
  Load(false);
  return state_;
}

void RegFileStore::Forget() {
  known_ = false;
  if (pinned_ >= 0) ::close(pinned_);
  pinned_ = -1;
}

void RegFileStore::Remember(const struct stat& st, int fd) {
  Forget();
  identity_ = Identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
                       st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
  known_ = true;
  mode_ = st.st_mode & 07777;
  pinned_ = fd;
}

void RegFileStore::SetEmpty(FileState state, std::string warning) {
  Forget();
  tree_ = RegistryTree();
  state_ = state;
  warning_ = std::move(warning);
}

void RegFileStore::Load(bool force) {
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0) {
    int e = errno;
    if (e == ENOENT) return SetEmpty(FileState::Missing, {});
    return SetEmpty(FileState::Unreadable, "cannot read " + path_ + ": " + ErrorText(e));
  }
  if (!force && known_ &&
      identity_ == Identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
                            st.st_ctim.tv_sec, st.st_ctim.tv_nsec})
    return;

  // Describe what was actually opened: the file may have been replaced since the stat.
  // O_NONBLOCK: a FIFO put in the file's place must not hang the open.
  Fd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    int e = errno;
    if (e == ENOENT) return SetEmpty(FileState::Missing, {});
    return SetEmpty(FileState::Unreadable, "cannot read " + path_ + ": " + ErrorText(e));
  }
  if (::fstat(fd.get(), &st) != 0)
    return SetEmpty(FileState::Unreadable, "cannot read " + path_ + ": " + ErrorText(errno));
  if (!S_ISREG(st.st_mode)) return SetEmpty(FileState::Unreadable, "cannot read " + path_ + ": not a regular file");
  std::string bytes;
  if (!ReadAll(fd.get(), bytes))
    return SetEmpty(FileState::Unreadable, "cannot read " + path_ + ": " + ErrorText(errno));

  RegistryTree tree;
  RegFileStatus parsed = ParseRegFile(bytes, tree);
  if (parsed) {
    tree_ = std::move(tree);
    state_ = FileState::Loaded;
    warning_.clear();
  } else {
    SetEmpty(FileState::Malformed, path_ + ": " + parsed.error);
  }
  // A refused file is remembered too, so that it is parsed again only once it changes.
  Remember(st, fd.release());
}

bool RegFileStore::Write(const std::function<bool(RegistryTree&)>& change) {
  // The lock file lives beside the data file, so the folder comes first.
  MakeFolders(dir_);
  std::string lockPath = path_ + ".lock";
  Fd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) {
    warning_ = "cannot lock " + lockPath + ": " + ErrorText(errno);
    return false;
  }
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      warning_ = "cannot lock " + lockPath + ": " + ErrorText(errno);
      return false;
    }
  }
  return WriteLocked(change);  // the lock goes with its descriptor
}

bool RegFileStore::WriteLocked(const std::function<bool(RegistryTree&)>& change) {
  // Always from the file: a cached tree may miss an in-place edit made within one clock tick.
  Load(true);
  if (state_ == FileState::Unreadable || state_ == FileState::Malformed) return false;
  if (!change(tree_)) {
    // Nothing to keep; the function may still have touched the tree, so read it afresh next time.
    Forget();
    return true;
  }
  std::string bytes;
  if (RegFileStatus s = FormatRegFile(tree_, bytes); !s) {
    warning_ = "cannot write " + path_ + ": " + s.error;
    Forget();
    return false;
  }
  RemoveStaleTemporaries();
  return Replace(bytes);
}

bool RegFileStore::Replace(const std::string& bytes) {
  std::string temp = dir_ + "/." + base_ + ".tmp-XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  auto fail = [&](const char* step, bool created) {
    warning_ = "cannot write " + path_ + ": " + step + ": " + ErrorText(errno);
    if (created) ::unlink(temp.c_str());
    Forget();  // the tree holds a change the file does not
    return false;
  };
  if (fd.get() < 0) return fail("creating a temporary file", false);
  if (!WriteAll(fd.get(), bytes)) return fail("write", true);
  ::fchmod(fd.get(), mode_);  // keeps the permissions of the file it replaces; not worth failing for
  if (::fsync(fd.get()) != 0) return fail("fsync", true);
  if (::rename(temp.c_str(), path_.c_str()) != 0) return fail("rename", true);
  // The new name is durable only once the folder is; the file is in place either way.
  if (Fd dir(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.get() >= 0) ::fsync(dir.get());

  struct stat st;
  if (::fstat(fd.get(), &st) != 0) {  // after the rename, which changes the ctime
    Forget();
  } else {
    Remember(st, fd.release());
  }
  state_ = FileState::Loaded;
  warning_.clear();
  return true;
}

// A temporary file exists only while its writer holds the lock, so one seen under the lock was
// left by a writer that died.
void RegFileStore::RemoveStaleTemporaries() {
  DIR* dir = ::opendir(dir_.c_str());
  if (!dir) return;
  std::string prefix = "." + base_ + ".tmp-";
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace vellicor::platform::sim
