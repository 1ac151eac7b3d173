/*
 * Carries out the file operations with POSIX calls and std::filesystem, and builds the atomic file
 * replacement on top of them. PosixFileSystem has no fields, so one shared instance serves every
 * caller. WriteFileAtomically and RemoveLeftoverTemporaries work through the FileSystem they are
 * given, and both build on the name from TemporaryPathFor, so a change to the naming must keep the
 * two in step.
 */
#include "engine/services/file_system.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/regular_file.h"

namespace dash {
namespace {

std::string Describe(const std::string& what, const std::string& path, int code) {
  return what + " \"" + path + "\": " + std::strerror(code);
}

// A bare file name has an empty parent, which could not be opened or listed, so it becomes "." for
// the current folder.
std::string FolderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

class PosixFileSystem final : public FileSystem {
 public:
  ReadStatus ReadFile(const std::string& path, std::string& contents, std::string& error) override {
    bool missing = false;
    if (ReadRegularFile(path, contents, error, &missing)) return ReadStatus::Ok;
    return missing ? ReadStatus::Missing : ReadStatus::Failed;
  }

  // lstat looks at the name itself, so a link whose target is gone still counts as present.
  // Settings::SetAsideName needs that to tell a free name from a taken one.
  bool Exists(const std::string& path) override {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
  }

  bool CreateDirectories(const std::string& path, std::string& error) override {
    std::error_code code;
    std::filesystem::create_directories(path, code);
    if (code) {
      error = "cannot create the folder \"" + path + "\": " + code.message();
      return false;
    }
    if (!std::filesystem::is_directory(path, code)) {
      error = "\"" + path + "\" is not a folder";
      return false;
    }
    return true;
  }

  int OpenForWrite(const std::string& path, std::string& error, bool* taken) override {
    // Always a new file of our own: whatever is at the name (another game's save in progress, a
    // planted link) is left alone, and nothing is written through a link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (taken) *taken = errno == EEXIST;
      error = Describe("cannot create", path, errno);
    }
    return fd;
  }

  bool Write(int handle, const char* data, size_t size, std::string& error) override {
    // write may take fewer bytes than asked: if 4096 of 10000 go out, the next pass sends the
    // remaining 5904.
    while (size > 0) {
      const ssize_t put = ::write(handle, data, size);
      if (put < 0) {
        // A signal came before any byte was written, so the same bytes are tried again.
        if (errno == EINTR) continue;
        error = std::string("cannot write: ") + std::strerror(errno);
        return false;
      }
      data += put;
      size -= static_cast<size_t>(put);
    }
    return true;
  }

  bool Sync(int handle, std::string& error) override {
    if (::fsync(handle) == 0) return true;
    error = std::string("cannot flush to disk: ") + std::strerror(errno);
    return false;
  }

  bool Close(int handle, std::string& error) override {
    if (::close(handle) == 0) return true;
    error = std::string("cannot close: ") + std::strerror(errno);
    return false;
  }

  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = Describe("cannot rename", from, errno) + " (to \"" + to + "\")";
    return false;
  }

  bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

  bool SyncDirectory(const std::string& path, std::string& error) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      error = Describe("cannot open the folder", path, errno);
      return false;
    }
    const bool ok = ::fsync(fd) == 0;
    // The text is built before the close below, which could change errno.
    if (!ok) error = Describe("cannot flush the folder", path, errno);
    ::close(fd);
    return ok;
  }

  std::vector<std::string> List(const std::string& folder) override {
    std::vector<std::string> names;
    std::error_code code;
    // An error midway ends the walk and returns the names read so far.
    for (std::filesystem::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
      names.push_back(it->path().filename().string());
    }
    return names;
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

// For "/d/settings.json" the prefix is "settings.json.tmp": it removes that name and
// "settings.json.tmp-412-0", but not "settings.json.tmpx", because the dash is part of the match.
void RemoveLeftoverTemporaries(FileSystem& fs, const std::string& path) {
  const std::string prefix = std::filesystem::path(TemporaryPathFor(path)).filename().string();
  for (const std::string& name : fs.List(FolderOf(path))) {
    if (name == prefix || name.rfind(prefix + "-", 0) == 0) fs.Remove(FolderOf(path) + "/" + name);
  }
}

bool WriteFileAtomically(FileSystem& fs, const std::string& path, std::string_view contents, std::string& error) {
  // A name of this process's own; one taken anyway (a leftover, a planted link) is passed over.
  static std::atomic<uint64_t> saves{0};
  std::string temporary;
  int handle = -1;
  // Only a taken name moves on to the next number; another failure, such as a missing folder, ends
  // the save at once. After 100 taken names the last error is returned.
  for (int tries = 0; handle < 0 && tries < 100; ++tries) {
    temporary = TemporaryPathFor(path) + "-" + std::to_string(::getpid()) + "-" + std::to_string(saves++);
    bool taken = false;
    handle = fs.OpenForWrite(temporary, error, &taken);
    if (handle < 0 && !taken) return false;
  }
  if (handle < 0) return false;
  std::string ignored;
  // The data must be flushed before the rename below; otherwise a power cut could leave the real
  // name pointing at a file with missing contents. A failed write skips the flush, so its error is
  // the one reported.
  const bool written = fs.Write(handle, contents.data(), contents.size(), error) && fs.Sync(handle, error);
  // Closed whatever happened; a failed close after a good write still means the data may be lost.
  const bool closed = fs.Close(handle, written ? error : ignored);
  if (!written || !closed || !fs.Rename(temporary, path, error)) {
    fs.Remove(temporary);
    return false;
  }
  // The new file is in place; without the folder flush only a power cut could still undo it, so
  // a failure here is not a failed write.
  fs.SyncDirectory(FolderOf(path), ignored);
  return true;
}

}  // namespace dash
