// The settings store: integer values under string keys, kept in <data dir>/settings.json as one
// JSON object of key to integer ({"lastLevel": 3, "vibration": 1}). Game code reaches it with
// engine.GetModule<Settings>().
//
// Invariants: every write replaces the file atomically (WriteFileAtomically), so a crash leaves the
// old or the new contents; a damaged or unreadable file is renamed aside (never over an earlier
// one), reported once, and play starts from defaults; one that cannot be set aside is never saved
// over. When the data dir cannot be used the values live in memory and play goes on (one error in
// the log). Another game running on the same data dir is told once (DataDirLock). Writes are
// synchronous: they are rare (a level change, a toggle) and a tiny file, and so the value is safe
// on disk when SetInt returns.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/module.h"

namespace dash {

class DataDirLock;
class Engine;
class FileSystem;

class Settings : public EngineModule {
 public:
  static constexpr const char* kFileName = "settings.json";

  // Loads <dataDir>/settings.json (creating the folder when missing). An empty dataDir keeps the
  // values in memory only. `fs` defaults to the real file system; `engine` receives the trace lines.
  Settings(Engine& engine, std::string dataDir, FileSystem* fs = nullptr);
  ~Settings() override;

  bool HasKey(std::string_view key) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // Each call writes the file and a "settings" trace line, also when the value is unchanged.
  void SetInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);
  // Every value (a recording of the run keeps them).
  const std::map<std::string, int, std::less<>>& Values() const { return values; }
  // Replaces every value at once, without writing the file or the trace (a replayed run starts
  // from the recorded values).
  void Restore(std::map<std::string, int, std::less<>> recorded) { values = std::move(recorded); }

  // Where the values are kept; empty when only in memory.
  const std::string& FilePath() const { return filePath; }
  bool InMemoryOnly() const { return filePath.empty(); }
  // How many times the file has been written (a platform that must make saves last, the web
  // page's IndexedDB, does so when this changes).
  uint64_t Saves() const { return saves; }
  // Where a damaged file was set aside by the load, or empty.
  const std::string& SetAsidePath() const { return setAsidePath; }

  // The name a damaged file is renamed to: <file>.damaged-<UTC yyyymmdd-hhmmss>, with -2, -3 … when
  // that name is taken.
  static std::string SetAsideName(FileSystem& fs, const std::string& path);

 private:
  void Load();
  // Renames the file that could not be used aside; when it cannot be, nothing is saved over it.
  void SetAside(const std::string& problem);
  void Save();
  void ReportWriteFailure(const std::string& error);

  Engine& engine;
  FileSystem& fs;
  std::string dataDir;
  std::string filePath;
  std::string setAsidePath;
  std::map<std::string, int, std::less<>> values;
  std::unique_ptr<DataDirLock> lock;
  bool writeFailureReported = false;
  uint64_t saves = 0;
  bool keepOffFile = false;  // the file found could not be used nor set aside
};

}  // namespace dash
