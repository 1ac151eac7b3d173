#include "engine/core/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dash {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

// Opens without blocking and keeps what `accept` takes (by its stat mode); the descriptor blocks again.
template <class Accept>
int OpenChecked(const std::string& path, int flags, std::string& error, bool* missing, int mode, Accept accept) {
  if (missing) *missing = false;
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    const int code = errno;
    if (missing) *missing = code == ENOENT;
    // Opening a folder for writing, or a FIFO without a reader, fails: say what is there instead.
    struct stat info {};
    if ((flags & O_NOFOLLOW) && code == ELOOP && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      error = path + ": a symbolic link, which is not followed";
    } else if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      error = path + ": not a regular file (" + KindOf(info.st_mode) + ")";
    } else {
      error = path + ": cannot " + (flags & (O_WRONLY | O_RDWR) ? "open" : "read") + " the file (" + std::strerror(code) + ")";
    }
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !accept(info.st_mode)) {
    error = path + ": not a regular file (" + KindOf(info.st_mode) + ")";
    ::close(fd);
    return -1;
  }
  // Regular files never block; reads and writes go on as usual.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, std::string& error, bool* missing, int mode) {
  return OpenChecked(path, flags, error, missing, mode, [](mode_t m) { return S_ISREG(m); });
}

int OpenOutputFile(const std::string& path, std::string& error) {
  // A character device is emptied by nothing and written like a file; a FIFO without a reader
  // would block the game before its first frame, and one with a reader is a pipe: "-" is that.
  const auto accept = [](mode_t m) { return S_ISREG(m) || S_ISCHR(m); };
  const int fd = OpenChecked(path, O_WRONLY | O_CREAT, error, nullptr, 0644, accept);
  if (fd >= 0 && ::ftruncate(fd, 0) != 0 && errno != EINVAL) {
    error = path + ": cannot empty the file (" + std::strerror(errno) + ")";
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadRegularFile(const std::string& path, std::string& contents, std::string& error, bool* missing, size_t limit) {
  contents.clear();
  const int fd = OpenRegularFile(path, O_RDONLY, error, missing);
  if (fd < 0) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the read before any data came; try again.
      if (errno == EINTR) continue;
      error = path + ": cannot read the file (" + std::strerror(errno) + ")";
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    // Tested before appending, so `contents` never exceeds `limit`. Counting the bytes read, not
    // the size reported by stat, also covers a file that grows during the read.
    if (contents.size() + static_cast<size_t>(got) > limit) {
      error = path + ": larger than " + std::to_string(limit >> 20) + " MiB";
      ::close(fd);
      contents.clear();
      return false;
    }
    contents.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return true;
}

// stat follows symbolic links, so a link gives the identity of its target.
std::string FileIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "missing";
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
         std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

}  // namespace dash
