// The file operations the services need, behind an interface so that a test can make any single
// step fail (or "crash": fail and leave everything as it is) and check what a fresh load then
// reads. WriteFileAtomically is the one place that replaces a file: temporary file in the same
// folder, write, flush to disk, close, rename over the old file, flush the folder. A crash at any
// point leaves either the old file or the new one, whole. Each save has a temporary file of its own
// name, so that two games saving into one folder never write into or take each other's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dash {

class FileSystem {
 public:
  enum class ReadStatus { Ok, Missing, Failed };

  virtual ~FileSystem() = default;

  // Reads a regular file; anything else at the path (a folder, a FIFO, a device) is Failed.
  virtual ReadStatus ReadFile(const std::string& path, std::string& contents, std::string& error) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool CreateDirectories(const std::string& path, std::string& error) = 0;
  // Creates `path` anew for writing; fails when anything is at the name (a link is neither
  // followed nor removed), setting `taken`. Returns a handle, or -1 with an error.
  virtual int OpenForWrite(const std::string& path, std::string& error, bool* taken = nullptr) = 0;
  virtual bool Write(int handle, const char* data, size_t size, std::string& error) = 0;
  // Flushes the file's data to the disk (fsync).
  virtual bool Sync(int handle, std::string& error) = 0;
  virtual bool Close(int handle, std::string& error) = 0;
  // Replaces `to` with `from` in one step (POSIX rename).
  virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Flushes a folder's entries, so that a rename in it survives a power cut.
  virtual bool SyncDirectory(const std::string& path, std::string& error) = 0;
  // The names in a folder (without "." and ".."); empty when it cannot be read.
  virtual std::vector<std::string> List(const std::string& folder) = 0;
};

// The real file system (POSIX calls).
FileSystem& RealFileSystem();

// What the temporary files WriteFileAtomically writes next to `path` begin with: each save's is
// "<path>.tmp-<process>-<n>" (older games wrote "<path>.tmp").
std::string TemporaryPathFor(const std::string& path);
// Removes temporary files that saves of `path` left behind (a game killed mid-save). Only safe
// while no other game saves there (the data dir's lock, data_dir.h).
void RemoveLeftoverTemporaries(FileSystem& fs, const std::string& path);

// Replaces the file at `path` with `contents` atomically (see above). On failure the temporary
// file is removed if it can be, the old file is untouched, and `error` says which step failed.
bool WriteFileAtomically(FileSystem& fs, const std::string& path, std::string_view contents, std::string& error);

}  // namespace dash
