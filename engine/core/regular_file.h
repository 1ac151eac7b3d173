// The one place where the game opens files that come from outside (level data, input scripts,
// replays, settings, the analytics outbox): anything but a regular file (a folder, a device, a FIFO,
// a socket) is refused with a clear error instead of hanging the game or reading without end.
// Opening never blocks: a FIFO is opened non-blocking, seen for what it is, and closed.
#pragma once

#include <cstddef>
#include <string>

namespace dash {

// Largest file ReadRegularFile takes by default (level data and scripts are far smaller).
inline constexpr size_t kMaxReadBytes = 64u << 20;

// Opens `path` with the open(2) `flags` (O_CLOEXEC is added); returns a blocking descriptor of a
// regular file, or -1 with "PATH: cannot read the file (reason)" or "PATH: not a regular file (a
// FIFO)" in `error` (with O_NOFOLLOW, a link there is refused as "PATH: a symbolic link, which is
// not followed"). `missing` is set when the path does not exist.
int OpenRegularFile(const std::string& path, int flags, std::string& error, bool* missing = nullptr, int mode = 0644);

// Opens `path` for writing a run's output (the trace): a regular file, created or emptied, or a
// character device (/dev/null, a terminal). A FIFO, a socket or a folder is refused as OpenRegularFile
// refuses them; opening never blocks. Returns the descriptor or -1 with the error.
int OpenOutputFile(const std::string& path, std::string& error);

// Reads a whole regular file of at most `limit` bytes.
bool ReadRegularFile(const std::string& path, std::string& contents, std::string& error, bool* missing = nullptr,
                     size_t limit = kMaxReadBytes);

// What tells one version of a file from another without reading it: device, inode, size and
// modification time ("missing" when nothing is there). A file rewritten or replaced gets a new one.
std::string FileIdentity(const std::string& path);

}  // namespace dash
