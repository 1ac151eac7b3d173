/*
 * Keeps the settings in a map that reads are answered from, and rewrites the whole file after each
 * SetInt or effective DeleteKey. Load runs once, in the constructor, and settles how saving
 * behaves from then on: an empty filePath means memory only, keepOffFile means a file is there but
 * must not be replaced, and otherwise Save writes. A failed save does not undo the change in the
 * map, so the next successful one carries it too.
 */
#include "engine/services/settings.h"

#include <chrono>
#include <climits>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/quoted.h"
#include "engine/services/data_dir.h"
#include "engine/services/file_system.h"

namespace dash {
namespace {

// Why `text` is not a settings file, or empty when it is one; fills `out` when it is.
std::string Parse(const std::string& text, std::map<std::string, int, std::less<>>& out) {
  // With exceptions turned off, bad input comes back as a discarded value, which the next line
  // turns into a reason.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return text.empty() ? "empty" : "not JSON, or cut short";
  if (!json.is_object()) return "not a JSON object";
  for (auto it = json.begin(); it != json.end(); ++it) {
    const nlohmann::json& value = it.value();
    bool fits = false;
    // Non-negative numbers are parsed as unsigned and must be checked first, since
    // is_number_integer is true for them as well. Read as int64_t, 18446744073709551615 would turn
    // into -1 and pass the range check. Fractions, even 1.0, match neither branch and are refused.
    if (value.is_number_unsigned()) {
      fits = value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    } else if (value.is_number_integer()) {
      const int64_t v = value.get<int64_t>();
      fits = v >= INT_MIN && v <= INT_MAX;
    }
    // One bad value rejects the whole file. Keys before it are already in `out`, so the caller
    // must drop the map when a reason is returned.
    if (!fits) return "the value of " + Quoted(it.key()) + " is not a 32-bit integer";
    out[it.key()] = value.get<int>();
  }
  return {};
}

}  // namespace

Settings::Settings(Engine& engine, std::string dataDir, FileSystem* fs)
    : engine(engine), fs(fs ? *fs : RealFileSystem()), dataDir(std::move(dataDir)) {
  Load();
}

Settings::~Settings() = default;

void Settings::Load() {
  if (dataDir.empty()) return;
  std::string error;
  if (!fs.CreateDirectories(dataDir, error)) {
    Log::Error("settings: " + error + "; settings are kept in memory only");
    return;
  }
  // Set only once the folder is known to exist; until then the empty path keeps Save from writing.
  filePath = dataDir + "/" + kFileName;
  lock = std::make_unique<DataDirLock>(dataDir);
  if (lock->HeldElsewhere()) {
    Log::Error("settings: another dashcourse is running on this data dir (" + dataDir +
               "); saves from both may overwrite each other");
  } else if (lock->Held()) {
    RemoveLeftoverTemporaries(fs, filePath);  // no other game is saving: they are a killed run's
  }
  std::string text;
  switch (fs.ReadFile(filePath, text, error)) {
    case FileSystem::ReadStatus::Missing: return;  // a first start: no keys
    case FileSystem::ReadStatus::Failed:
      // Unreadable is not empty: the progress may still be in it, so it is never saved over.
      SetAside(error);
      return;
    case FileSystem::ReadStatus::Ok: break;
  }
  // Parsed into a separate map so that a file refused halfway leaves no keys in `values`.
  std::map<std::string, int, std::less<>> loaded;
  const std::string damage = Parse(text, loaded);
  if (damage.empty()) {
    values = std::move(loaded);
    return;
  }
  SetAside("\"" + filePath + "\" is damaged (" + damage + ")");
}

void Settings::SetAside(const std::string& problem) {
  const std::string aside = SetAsideName(fs, filePath);
  std::string renameError;
  // filePath itself stays set, so after a successful rename the next save creates a new file under
  // the old name.
  if (fs.Rename(filePath, aside, renameError)) {
    setAsidePath = aside;
    Log::Error("settings: " + problem + "; set aside as \"" + aside + "\", starting from defaults");
  } else {
    keepOffFile = true;
    Log::Error("settings: " + problem + " and cannot be set aside (" + renameError +
               "); starting from defaults, and nothing is saved over it");
  }
}

// The time has one-second steps, so two names made in the same second would clash. If
// "settings.json.damaged-20250102-030405" exists, the loop tries the same name with "-2", then
// "-3", until one is free. The check matters because a rename replaces whatever is at the target.
std::string Settings::SetAsideName(FileSystem& fs, const std::string& path) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  for (int n = 2; fs.Exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

bool Settings::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

int Settings::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

void Settings::SetInt(std::string_view key, int value) {
  const auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  engine.GetTrace().Write("settings", {{"key", key}, {"value", value}});
  Save();
}

// An absent key returns early, with no trace line and no write.
void Settings::DeleteKey(std::string_view key) {
  const auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  engine.GetTrace().Write("settings", {{"key", key}, {"value", nullptr}});
  Save();
}

void Settings::Save() {
  if (filePath.empty() || keepOffFile) return;
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values) json[key] = value;
  std::string error;
  // Keys with broken UTF-8 are written with replacement characters rather than failing the write.
  const std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (WriteFileAtomically(fs, filePath, text, error)) {
    // Counts successful writes only, so a watcher of Saves() sees no change after a failed one.
    ++saves;
    if (writeFailureReported) Log::Info("settings: \"" + filePath + "\" is saved again");
    writeFailureReported = false;  // a later failure is news again
    return;
  }
  ReportWriteFailure(error);
}

void Settings::ReportWriteFailure(const std::string& error) {
  // Once in a row of failures: a full disk would otherwise fill the log at every toggle. Later
  // writes still try.
  if (writeFailureReported) return;
  writeFailureReported = true;
  Log::Error("settings: cannot save \"" + filePath + "\" (" + error + "); values are kept in memory");
}

}  // namespace dash
