// Where the game keeps its files (settings, analytics outbox): --data-dir, else
// $XDG_DATA_HOME/dashcourse, else ~/.local/share/dashcourse. An empty result means there is no
// usable place, and the services keep their state in memory.
#pragma once

#include <string>

namespace dash {

// `option` is the --data-dir value (may be empty); `xdgDataHome` and `home` are the environment
// values (may be null). A relative $XDG_DATA_HOME is ignored, as the XDG rules ask.
std::string ResolveDataDir(const std::string& option, const char* xdgDataHome, const char* home);
// The same, from the process environment.
std::string ResolveDataDir(const std::string& option);

// Marks a data dir as in use by this process while it lives: a lock on <dir>/.lock (fcntl, a lock
// of the process, so that a second store in the same process is not taken for another game).
// Without lock support (a web build's file system) nothing is known and nothing is said.
class DataDirLock {
 public:
  static constexpr const char* kFileName = ".lock";

  explicit DataDirLock(const std::string& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // This process holds the lock: no other game uses the dir now.
  bool Held() const { return held; }
  // Another process holds it: another game runs on the same data dir.
  bool HeldElsewhere() const { return heldElsewhere; }

 private:
  int fd = -1;
  bool held = false;
  bool heldElsewhere = false;
};

}  // namespace dash
