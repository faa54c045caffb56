// The registry of the command-line tools, persisted as a registry export file that other
// processes (a companion) read and write too.
//
// Every write happens under an exclusive lock on "<path>.lock", on the freshest file contents,
// and replaces the file atomically (temporary file in the same folder, fsync, rename, fsync of
// the folder): concurrent writers lose nothing, and a crash leaves the old or the new file,
// never a torn one. A file that cannot be read or parsed is never overwritten: the store then
// reads as empty, refuses writes, and says why in Warning().
//
// One store object is not meant to be used from two threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/sim/SimRegistry.h"

namespace vellicor::platform::sim {

// $XDG_CONFIG_HOME/vellicor/registry.reg when XDG_CONFIG_HOME is an absolute path, else
// ~/.config/vellicor/registry.reg.
std::string DefaultSettingsPath();

class RegFileStore final : public RegistryStore {
 public:
  enum class FileState {
    Missing,     // no file yet: an empty registry, created by the first write
    Loaded,      // read and parsed
    Unreadable,  // exists but cannot be opened or read
    Malformed,   // read but refused by the parser (or too large)
  };

  explicit RegFileStore(std::string path);
  ~RegFileStore() override;
  RegFileStore(const RegFileStore&) = delete;
  RegFileStore& operator=(const RegFileStore&) = delete;

  void Read(const std::function<void(const RegistryTree&)>& reader) override;
  bool Write(const std::function<bool(RegistryTree&)>& change) override;

  // Reloads the file if it changed since the last load and returns its state. A tool calls it
  // once at start and, unless Missing or Loaded, prints Warning() and runs on defaults.
  FileState Refresh();
  FileState State() const { return state_; }
  // The last problem with the file, naming the path (and the line of a parse fault), as UTF-8;
  // empty when the last load and write went well.
  const std::string& Warning() const { return warning_; }
  const std::string& Path() const { return path_; }

 private:
  // What tells one version of the file from another.
  struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
    bool operator==(const Identity&) const = default;
  };

  void Load(bool force);
  void SetEmpty(FileState state, std::string warning);
  void Remember(const struct stat& st, int fd);
  void Forget();
  bool WriteLocked(const std::function<bool(RegistryTree&)>& change);
  bool Replace(const std::string& bytes);
  void RemoveStaleTemporaries();

  std::string path_;
  std::string dir_;   // folder of the file ("." when the path has none)
  std::string base_;  // file name without the folder
  RegistryTree tree_;
  FileState state_ = FileState::Missing;
  std::string warning_;
  bool known_ = false;  // identity_ describes the loaded file
  Identity identity_;
  mode_t mode_ = 0600;  // permissions kept when the file is replaced
  // The loaded file stays open so that its inode number cannot be reused by a later
  // replacement, which would make a changed file look unchanged.
  int pinned_ = -1;
};

}  // namespace vellicor::platform::sim
