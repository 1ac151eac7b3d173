#include "engine/services/analytics_outbox.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace dash {
namespace {

// Whether the open file is still the one at `path` (not unlinked, moved or replaced).
bool StillAtItsPath(std::FILE* file, const std::string& path) {
  struct stat open {}, named {};
  if (::fstat(::fileno(file), &open) != 0 || open.st_nlink == 0) return false;
  return ::lstat(path.c_str(), &named) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(const std::string& dataDir, Writing writing) : writing(writing) {
  if (!dataDir.empty()) filePath = dataDir + "/" + kFileName;
}

AnalyticsOutbox::~AnalyticsOutbox() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  if (writer.joinable()) writer.join();
  if (file) std::fclose(file);
  ReportWriterError();
}

void AnalyticsOutbox::Append(std::string_view service, const nlohmann::json& payload) {
  ReportWriterError();
  if (filePath.empty()) return;
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  nlohmann::ordered_json line;
  line["time"] = std::round(now * 1000) / 1000;  // milliseconds are enough for an uploader
  line["service"] = service;
  line["payload"] = payload;
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  if (writing == Writing::Directly) {
    std::string error = WriteBatch({std::move(text)});
    {
      std::lock_guard lock(mutex);
      if (!error.empty() && writerError.empty()) writerError = std::move(error);
      ++appended;
      ++written;
    }
    ReportWriterError();
    return;
  }
  {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(text));
    ++appended;
    if (!writer.joinable()) writer = std::thread([this] { Run(); });
  }
  wake.notify_one();
}

void AnalyticsOutbox::Flush() {
  {
    std::unique_lock lock(mutex);
    drained.wait(lock, [this] { return written == appended || !writer.joinable(); });
  }
  ReportWriterError();
}

void AnalyticsOutbox::Run() {
  std::vector<std::string> batch;
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || !queue.empty(); });
    if (queue.empty() && stopping) break;
    batch.swap(queue);
    lock.unlock();
    std::string error = WriteBatch(batch);
    const uint64_t handled = batch.size();
    batch.clear();
    lock.lock();
    if (!error.empty() && writerError.empty()) writerError = std::move(error);
    written += handled;
    drained.notify_all();
  }
}

std::string AnalyticsOutbox::WriteBatch(const std::vector<std::string>& batch) {
  std::string error;
  if (file && !StillAtItsPath(file, filePath)) {
    // Taken away (an uploader moved it) or removed with the data dir: lines written now would go
    // into a file nobody can reach. A new one is made at the name, or the removal reported.
    std::fclose(file);
    file = nullptr;
    reopened = true;
  }
  if (!file && !failed) {
    // Appended to, and only if it is a regular file (a FIFO would block the writer for good),
    // never through a link planted at its name.
    const int fd = OpenRegularFile(filePath, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, error);
    if (fd < 0 && reopened) error = "the outbox was removed during the run and cannot be made again (" + error + ")";
    if (fd >= 0) {
      file = ::fdopen(fd, "a");
      if (!file) {
        error = "cannot open \"" + filePath + "\": " + std::strerror(errno);
        ::close(fd);
      }
    }
  }
  if (file) {
    for (const std::string& text : batch) {
      if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        error = "cannot write \"" + filePath + "\": " + std::strerror(errno);
        break;
      }
    }
    if (error.empty() && std::fflush(file) != 0) error = "cannot write \"" + filePath + "\": " + std::strerror(errno);
  }
  if (!error.empty()) {
    failed = true;
    if (file) std::fclose(file);
    file = nullptr;
  }
  return error;
}

void AnalyticsOutbox::ReportWriterError() {
  std::string error;
  {
    std::lock_guard lock(mutex);
    if (writerError.empty() || errorReported) return;
    error = writerError;
    errorReported = true;
  }
  Log::Error("analytics: " + error + "; events are dropped");
}

}  // namespace dash
