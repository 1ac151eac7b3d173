/*
 * Picks the data folder by taking the first usable candidate, and claims it with an fcntl write
 * lock that is tried once and never waited for.
 */
#include "engine/services/data_dir.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace dash {

std::string ResolveDataDir(const std::string& option, const char* xdgDataHome, const char* home) {
  if (!option.empty()) return option;
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/dashcourse";
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/dashcourse";
  return {};
}

std::string ResolveDataDir(const std::string& option) {
  return ResolveDataDir(option, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

DataDirLock::DataDirLock(const std::string& dir) {
  fd = ::open((dir + "/" + kFileName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &lock) == 0) {
    held = true;
  } else {
    // POSIX lets a conflicting lock report either code. With another error, or a failed open, both
    // flags stay false, meaning unknown.
    heldElsewhere = errno == EACCES || errno == EAGAIN;
  }
}

DataDirLock::~DataDirLock() {
  if (fd >= 0) ::close(fd);
}

}  // namespace dash
