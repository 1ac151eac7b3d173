// The analytics outbox: <data dir>/analytics-outbox.jsonl, one JSON line per event
// ({"time": <unix seconds>, "service": "attribution"|"progress", "payload": {...}}), ready for an
// uploader. Both analytics clients append to one outbox.
//
// Invariant: Append never waits for the disk. Lines go to a queue that a writer thread appends to
// the file and flushes; the destructor writes everything still queued before it returns, so a
// normal exit loses nothing. The writer never logs (the log is not thread-safe): its errors are
// reported once, from the game's thread, at the next Append, Flush or at shutdown.
// Where there are no threads (the web build, DASH_THREADS=0) Append writes the line itself
// (`Writing::Directly`); on the page the data dir is in memory (synced to IndexedDB apart), so
// that does not wait for a disk either.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace dash {

class AnalyticsOutbox {
 public:
  static constexpr const char* kFileName = "analytics-outbox.jsonl";
  enum class Writing { OnWriterThread, Directly };
  static constexpr Writing kBuildWriting = DASH_THREADS ? Writing::OnWriterThread : Writing::Directly;

  // An empty dataDir drops the events (there is nowhere to keep them).
  explicit AnalyticsOutbox(const std::string& dataDir, Writing writing = kBuildWriting);
  ~AnalyticsOutbox();
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  void Append(std::string_view service, const nlohmann::json& payload);
  // Waits until every line appended so far is in the file (tests; shutdown does it by itself).
  void Flush();

  const std::string& FilePath() const { return filePath; }

 private:
  void Run();
  // Appends the lines to the file and flushes it (opened at the first batch); "" or the error.
  std::string WriteBatch(const std::vector<std::string>& batch);
  void ReportWriterError();

  std::string filePath;
  const Writing writing;
  std::FILE* file = nullptr;       // the writer's (the writer thread, or Append when direct)
  bool failed = false;             // the writer's: the file could not be opened or written
  bool reopened = false;           // the writer's: the file was taken away from its name once
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable drained;
  std::vector<std::string> queue;  // guarded by mutex
  uint64_t appended = 0;           // guarded by mutex
  uint64_t written = 0;            // guarded by mutex: lines handled by the writer (kept or failed)
  bool stopping = false;           // guarded by mutex
  std::string writerError;         // guarded by mutex: the first failure, until reported
  bool errorReported = false;      // game thread only
  std::thread writer;              // started with the first line
};

}  // namespace dash
