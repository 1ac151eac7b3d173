#include "engine/services/file_system.h"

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

  int OpenForWrite(const std::string& path, std::string& error) override {
    // Always a new file of our own: a link planted at the name is neither followed nor written
    // through. What is left at the name (a temporary file of a killed run, a planted link) is
    // removed first; if something takes the name again in between, the open fails safely.
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) error = Describe("cannot create", path, errno);
    return fd;
  }

  bool Write(int handle, const char* data, size_t size, std::string& error) override {
    while (size > 0) {
      const ssize_t put = ::write(handle, data, size);
      if (put < 0) {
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
    if (!ok) error = Describe("cannot flush the folder", path, errno);
    ::close(fd);
    return ok;
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool WriteFileAtomically(FileSystem& fs, const std::string& path, std::string_view contents, std::string& error) {
  const std::string temporary = TemporaryPathFor(path);
  const int handle = fs.OpenForWrite(temporary, error);
  if (handle < 0) return false;
  std::string ignored;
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
