// The settings store: values, persistence, atomic writes under simulated crashes, recovery from
// damaged files, and the data dir.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/services/data_dir.h"
#include "engine/services/file_system.h"
#include "engine/services/settings.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as empty text, the same as an empty file, so a
// test that needs to tell them apart has to check existence itself.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole contents. The stream closes on return, so the text has been handed to the
// system before the caller starts a Settings on it. The parent folder must already exist: a failed
// open is silent here and nothing is written.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Matches by name prefix, since the end of the name varies: rfind with position 0 can only match
// at the start. The order of a directory listing is unspecified, so callers must not rely on it,
// and a missing folder makes the iterator throw.
std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("settings.json.damaged-", 0) == 0) found.push_back(entry.path());
  }
  return found;
}

// Collects the error lines of the log while it lives.
class ErrorLog {
 public:
  // The observer holds a pointer to this object, so declare the log before the Settings whose
  // errors it is to catch and keep it in place until it is destroyed.
  ErrorLog() {
    Log::SetEcho(false);
    Log::SetObserver([this](LogLevel level, std::string_view text) {
      // The text arrives as a view, so it is copied into a string that can be checked after the
      // logging call has returned.
      if (level == LogLevel::Error) lines.emplace_back(text);
    });
  }
  // The observer is detached here because `lines` is destroyed right after this body, and a later
  // log line would write into a dead vector. It is set to null, not to whatever was installed
  // before.
  ~ErrorLog() {
    Log::SetObserver(nullptr);
    Log::SetEcho(true);
  }
  std::vector<std::string> lines;
};

// Where a simulated crash happens during WriteFileAtomically.
enum class CrashPoint { Open, Write, Sync, Close, Rename, SyncDirectory };

// Passes every call to the real file system until the crash point; the call there and every
// later one fail and change nothing, as if the process had died (a Write at the crash point first
// writes `bytesBeforeCrash` bytes). Closing still releases the real handle: the kernel would.
class CrashingFileSystem : public FileSystem {
 public:
  // `bytesBeforeCrash` counts only when the crash point is Write; the other crash points ignore
  // it.
  CrashingFileSystem(CrashPoint crashAt, size_t bytesBeforeCrash = 0) : crashAt(crashAt), bytesBeforeCrash(bytesBeforeCrash) {}

  // Reading, existence checks and folder creation do not look at `crashed`: they reach the real
  // file system even after the crash. The steps that follow a successful open are the ones being
  // cut off.
  ReadStatus ReadFile(const std::string& path, std::string& contents, std::string& error) override {
    return real.ReadFile(path, contents, error);
  }
  bool Exists(const std::string& path) override { return real.Exists(path); }
  bool CreateDirectories(const std::string& path, std::string& error) override {
    return real.CreateDirectories(path, error);
  }
  int OpenForWrite(const std::string& path, std::string& error, bool* taken) override {
    if (Crashes(CrashPoint::Open)) return -1;
    return real.OpenForWrite(path, error, taken);
  }
  bool Write(int handle, const char* data, size_t size, std::string& error) override {
    // This check comes first so that a second Write after the crash adds nothing; without it, each
    // further call would append another `bytesBeforeCrash` bytes.
    if (crashed) return false;
    if (crashAt == CrashPoint::Write) {
      crashed = true;
      // With 5 bytes allowed, a 30-byte write leaves the first 5 in the file. When the allowance
      // covers the whole size, all the data lands, but the caller is still told that the write
      // failed.
      real.Write(handle, data, std::min(size, bytesBeforeCrash), error);
      return false;
    }
    return real.Write(handle, data, size, error);
  }
  // Crashes() has to stand on the left: it records the crash as a side effect, and the short
  // circuit then keeps the real call from running.
  bool Sync(int handle, std::string& error) override { return !Crashes(CrashPoint::Sync) && real.Sync(handle, error); }
  bool Close(int handle, std::string& error) override {
    // The crash is recorded first, but the real close runs in either case, because it is the left
    // operand below. Swapping the operands would leak a handle in each crash case that had opened
    // a file.
    const bool dead = Crashes(CrashPoint::Close);
    return real.Close(handle, error) && !dead;
  }
  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    return !Crashes(CrashPoint::Rename) && real.Rename(from, to, error);
  }
  // Removal is not a crash point of its own, but after a crash it does nothing. That way the
  // temporary file stays on disk, as it would after a killed process, for the next start to deal
  // with.
  bool Remove(const std::string& path) override { return !crashed && real.Remove(path); }
  bool SyncDirectory(const std::string& path, std::string& error) override {
    return !Crashes(CrashPoint::SyncDirectory) && real.SyncDirectory(path, error);
  }
  std::vector<std::string> List(const std::string& folder) override { return crashed ? std::vector<std::string>() : real.List(folder); }

  // Public so that a test can assert that the chosen step was really reached.
  bool crashed = false;

 private:
  // The flag is sticky: with the crash point at Sync, Open returns false, Sync returns true, and
  // from then on Close, Rename and SyncDirectory return true as well, although none of them equals
  // `crashAt`.
  bool Crashes(CrashPoint step) {
    if (step == crashAt) crashed = true;
    return crashed;
  }
  // A reference to the shared real file system, not owned. Crashed instances and fresh ones
  // therefore see the same files.
  FileSystem& real = RealFileSystem();
  CrashPoint crashAt;
  size_t bytesBeforeCrash;
};

// A disk that refuses every new file (full, read-only).
class FullDisk : public CrashingFileSystem {
 public:
  FullDisk() : CrashingFileSystem(CrashPoint::Open) {}
  // Crashes() is not called here, and the crash point is Open, which no other step matches. So
  // `crashed` stays false: new files are refused while removing, renaming and listing still work.
  int OpenForWrite(const std::string&, std::string& error, bool*) override {
    error = "no space left on device";
    return -1;
  }
};

// The real file system with one step made to fail on demand.
class FaultyFileSystem : public CrashingFileSystem {
 public:
  // SyncDirectory is named only because the base needs some crash point. The override of that step
  // below bypasses the base, so the simulated crash never happens.
  FaultyFileSystem() : CrashingFileSystem(CrashPoint::SyncDirectory) {}
  int OpenForWrite(const std::string& path, std::string& error, bool* taken) override {
    if (diskFull) {
      error = "no space left on device";
      return -1;
    }
    if (plant) {
      // Another file takes the very name just before the save creates it.
      plant = false;
      // The link is created at the exact path the save is about to open, which no check made
      // before the open could have noticed.
      std::filesystem::create_symlink(plantTarget, path);
    }
    return CrashingFileSystem::OpenForWrite(path, error, taken);
  }
  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    if (renameRefused) {
      error = "operation not permitted";
      return false;
    }
    return CrashingFileSystem::Rename(from, to, error);
  }
  // Goes straight to the real file system. Through the base, the first save would set `crashed`,
  // and every later open, write and rename would fail.
  bool SyncDirectory(const std::string& path, std::string& error) override { return RealFileSystem().SyncDirectory(path, error); }

  bool diskFull = false;
  bool renameRefused = false;
  bool plant = false;
  std::string plantTarget;
};

// The temporary files of saves next to the settings file.
std::vector<std::string> Temporaries(const std::string& dir) {
  std::vector<std::string> found;
  // Without this, a data dir that has not been created yet would make the directory iterator throw
  // instead of counting as having no temporaries.
  if (!fs::exists(dir)) return found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // The bare prefix catches the plain temporary name as well as names with a suffix such as
    // "-1-0". Links are listed under their own names, whether or not their targets exist.
    if (entry.path().filename().string().rfind("settings.json.tmp", 0) == 0) found.push_back(entry.path().filename().string());
  }
  return found;
}

// Fixture for the settings tests. It opens the engine's trace before any Settings exists, so the
// first write is already recorded, and gives each test a data dir inside its own temporary folder.
class SettingsWorld : public test::TestWorld {
 protected:
  SettingsWorld() {
    std::string error;
    tracePath = TempDir() / "trace.jsonl";
    EXPECT_TRUE(engine.GetTrace().Open(tracePath.string(), error)) << error;
    // Only the path is chosen; the folder is not created. Tests that plant files first must create
    // it themselves, the others leave that to Settings.
    dataDir = (TempDir() / "data").string();
  }
  fs::path SettingsFile() const { return fs::path(dataDir) / "settings.json"; }
  // Reads the trace file from the start on each call while the engine still has it open, so a line
  // counts only once it has reached the file. A line that is not whole JSON makes parse throw,
  // which fails the test.
  std::vector<nlohmann::json> TraceLines(std::string_view kind) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json json = nlohmann::json::parse(line);
      if (json["kind"] == kind) lines.push_back(json);
    }
    return lines;
  }

  fs::path tracePath;
  std::string dataDir;
};

// --- values and persistence -------------------------------------------------------------------

TEST_F(SettingsWorld, SetGetHasAndDelete) {
  for (const bool persistent : {false, true}) {
    SCOPED_TRACE(persistent ? "persistent" : "in memory");
    // An empty data dir asks for a store that never touches the disk; both kinds must behave alike
    // through the same calls.
    Settings settings(engine, persistent ? dataDir : "");
    EXPECT_EQ(settings.InMemoryOnly(), !persistent);
    EXPECT_FALSE(settings.HasKey("lastLevel"));
    EXPECT_EQ(settings.GetInt("lastLevel"), 0);
    EXPECT_EQ(settings.GetInt("lastLevel", 7), 7);
    settings.SetInt("lastLevel", 3);
    settings.SetInt("vibration", 0);
    settings.SetInt("lastLevel", -12);
    EXPECT_TRUE(settings.HasKey("lastLevel"));
    EXPECT_EQ(settings.GetInt("lastLevel", 7), -12);
    // A stored 0 has to win over the default of 1: a store that took 0 for "not set" would turn
    // the vibration back on.
    EXPECT_EQ(settings.GetInt("vibration", 1), 0);
    settings.DeleteKey("lastLevel");
    settings.DeleteKey("never there");
    EXPECT_FALSE(settings.HasKey("lastLevel"));
    EXPECT_TRUE(settings.HasKey("vibration"));
    settings.DeleteKey("vibration");
  }
}

TEST_F(SettingsWorld, ValuesSurviveIntoAFreshInstanceAsOneJsonObject) {
  {
    Settings first(engine, dataDir);
    first.SetInt("lastLevel", 3);
    first.SetInt("vibration", 1);
    first.SetInt("StartLoadingRandomLevels", 2147483647);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so a
    // plain -2147483648 would be a negated wider type. Together with the largest int above, it
    // covers both ends of the range.
    first.SetInt("lastLevelFakeName", -2147483647 - 1);
    first.DeleteKey("StartLoadingRandomLevels");
  }
  const nlohmann::json onDisk = nlohmann::json::parse(ReadText(SettingsFile()));
  // Both sides are parsed values, so key order and spacing in the file do not matter. The list of
  // pairs becomes an object because each inner list has two elements and starts with a string.
  EXPECT_EQ(onDisk, nlohmann::json({{"lastLevel", 3}, {"vibration", 1}, {"lastLevelFakeName", -2147483647 - 1}}));
  EXPECT_TRUE(Temporaries(dataDir).empty());

  Settings second(engine, dataDir);
  EXPECT_EQ(second.GetInt("lastLevel"), 3);
  EXPECT_EQ(second.GetInt("vibration"), 1);
  EXPECT_EQ(second.GetInt("lastLevelFakeName"), -2147483647 - 1);
  EXPECT_FALSE(second.HasKey("StartLoadingRandomLevels"));
}

// Whatever is found at the temporary name (a leftover of a killed run, a link planted to redirect
// the write) is replaced by a new file of our own: nothing is written through a link.
TEST_F(SettingsWorld, TheSaveNeverWritesThroughWhatIsAtTheTemporaryName) {
  fs::create_directories(dataDir);
  const fs::path target = TempDir() / "elsewhere.txt";
  const std::string temporary = TemporaryPathFor(SettingsFile().string());
  for (const bool planted : {true, false}) {
    SCOPED_TRACE(planted ? "a planted link" : "a leftover file");
    WriteText(target, "keep");
    if (planted) {
      fs::create_symlink(target, temporary);
    } else {
      // Cut off in the middle of an object and holding another value, so both reading the leftover
      // and appending to it would show up in the final check.
      WriteText(temporary, "{\"lastLevel\": 9");
    }
    Settings settings(engine, dataDir);
    settings.SetInt("lastLevel", 4);
    EXPECT_EQ(ReadText(target), "keep");
    // symlink_status looks at the entry itself. The plain status would follow a link and report a
    // regular file even if the planted link had been renamed into place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SettingsFile())));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
    EXPECT_EQ(Settings(engine, dataDir).GetInt("lastLevel"), 4);
  }
}

// Each save creates a temporary file of its own name and never takes one that is there (another
// game's save in progress, a link planted at the very name): it goes on to the next name.
TEST_F(SettingsWorld, EachSaveHasATemporaryFileOfItsOwn) {
  fs::create_directories(dataDir);
  const fs::path target = TempDir() / "elsewhere.txt";
  WriteText(target, "keep");
  const std::string others = TemporaryPathFor(SettingsFile().string()) + "-1-0";
  FaultyFileSystem faulty;
  faulty.plant = true;
  faulty.plantTarget = target.string();
  {
    Settings first(engine, dataDir, &faulty);
    Settings second(engine, dataDir, &faulty);
    // Written after both stores have started, because a start clears temporary files it finds when
    // no other game holds the data dir.
    WriteText(others, "another game's save in progress");
    for (int n = 0; n < 5; ++n) {
      first.SetInt("lastLevel", n);
      second.SetInt("vibration", n);
    }
    // Shows that the link was really planted; otherwise the checks below would pass without
    // testing the collision.
    EXPECT_FALSE(faulty.plant);
    EXPECT_EQ(ReadText(target), "keep");
    EXPECT_EQ(ReadText(others), "another game's save in progress");
    EXPECT_EQ(Temporaries(dataDir).size(), 2u);  // the other game's file and the planted link, untouched
  }
  // The two stores take turns, and the last save of the loop is the second one's with n = 4, so
  // that is the value the file must end with.
  EXPECT_EQ(Settings(engine, dataDir).GetInt("vibration"), 4);
}

TEST_F(SettingsWorld, EveryWriteLeavesATraceLine) {
  Settings settings(engine, dataDir);
  settings.SetInt("vibration", 1);
  settings.SetInt("vibration", 1);  // unchanged, still a write
  settings.SetInt("lastLevel", 4);
  settings.DeleteKey("lastLevel");
  const auto lines = TraceLines("settings");
  // Three sets and one delete make four lines. Index 1 is the repeated value, and the delete
  // appears as its key with a null value.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["key"], "vibration");
  EXPECT_EQ(lines[0]["value"], 1);
  EXPECT_EQ(lines[2]["key"], "lastLevel");
  EXPECT_EQ(lines[2]["value"], 4);
  EXPECT_EQ(lines[3]["key"], "lastLevel");
  EXPECT_TRUE(lines[3]["value"].is_null());
}

// --- atomic writes ----------------------------------------------------------------------------

TEST_F(SettingsWorld, AWriteInterruptedAtAnyStepLeavesTheOldOrTheNewValue) {
  {
    Settings before(engine, dataDir);
    before.SetInt("lastLevel", 1);
    before.SetInt("vibration", 1);
  }
  const std::string oldFile = ReadText(SettingsFile());
  // The compact text is 29 characters, and one more makes 30. The loop below runs from 0 to 30
  // inclusive, which gives 31 Write cases and covers cuts from nothing at all up to the full
  // length.
  const size_t newLength = std::string(R"({"lastLevel":2,"vibration":1})").size() + 1;

  struct CrashCase {
    std::string name;
    CrashPoint step;
    size_t bytes;
    int expected;  // lastLevel that a fresh load reads
  };
  std::vector<CrashCase> cases = {{"before the temporary file opens", CrashPoint::Open, 0, 1}};
  for (size_t bytes = 0; bytes <= newLength; ++bytes) {
    cases.push_back({"after " + std::to_string(bytes) + " bytes", CrashPoint::Write, bytes, 1});
  }
  cases.push_back({"before the flush to disk", CrashPoint::Sync, 0, 1});
  cases.push_back({"at the close", CrashPoint::Close, 0, 1});
  cases.push_back({"before the rename", CrashPoint::Rename, 0, 1});
  // The only case that expects the new value: the rename has already put the new file in place,
  // and just the flush of the folder is lost.
  cases.push_back({"after the rename", CrashPoint::SyncDirectory, 0, 2});

  ErrorLog errors;
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round ends with lastLevel at 5, so the old file is put back before the next crash.
    WriteText(SettingsFile(), oldFile);
    CrashingFileSystem crashing(c.step, c.bytes);
    {
      Settings dying(engine, dataDir, &crashing);
      ASSERT_EQ(dying.GetInt("lastLevel"), 1);
      dying.SetInt("lastLevel", 2);
      // Guards against an empty test: if saving stopped using one of these steps, the old value
      // would survive without any crash having happened.
      ASSERT_TRUE(crashing.crashed);
    }
    Settings fresh(engine, dataDir);  // the next start of the game
    // The default of -1 tells a lost key apart from a kept old value of 1.
    EXPECT_EQ(fresh.GetInt("lastLevel", -1), c.expected);
    EXPECT_EQ(fresh.GetInt("vibration", -1), 1);
    // Nothing was set aside, so the fresh start found a whole file and not a half-written one.
    EXPECT_TRUE(fresh.SetAsidePath().empty());
    // A temporary file left by the crash is removed by the next start.
    EXPECT_TRUE(Temporaries(dataDir).empty());
    fresh.SetInt("lastLevel", 5);
    EXPECT_EQ(Settings(engine, dataDir).GetInt("lastLevel"), 5);
    EXPECT_TRUE(Temporaries(dataDir).empty());
  }
}

// A failure is told once while it lasts; after a save that works, the next failure is told again.
TEST_F(SettingsWorld, AFailureAfterASaveThatWorkedIsToldAgain) {
  ErrorLog errors;
  std::vector<std::string> infos;
  // Takes the place of the observer that ErrorLog installed, so that lines of the other levels are
  // kept too. The destructor of `errors` still detaches it.
  Log::SetObserver([&](LogLevel level, std::string_view text) {
    (level == LogLevel::Error ? errors.lines : infos).emplace_back(text);
  });
  FaultyFileSystem faulty;
  Settings settings(engine, dataDir, &faulty);
  // Of the six saves, the first fails and is told, the second is silent, the third works and gives
  // the one info line, the fourth is silent, the fifth is told again and the sixth is silent: two
  // errors and one info.
  const bool full[] = {true, true, false, false, true, true};
  for (const bool diskFull : full) {
    faulty.diskFull = diskFull;
    settings.SetInt("lastLevel", 1);
  }
  EXPECT_EQ(errors.lines.size(), 2u);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_NE(infos[0].find("is saved again"), std::string::npos) << infos[0];
}

TEST_F(SettingsWorld, AFailingDiskKeepsValuesInMemoryAndSaysSoOnce) {
  {
    Settings before(engine, dataDir);
    before.SetInt("lastLevel", 1);
  }
  ErrorLog errors;
  FullDisk full;
  Settings settings(engine, dataDir, &full);
  settings.SetInt("lastLevel", 2);
  settings.SetInt("vibration", 0);
  EXPECT_EQ(settings.GetInt("lastLevel"), 2);
  EXPECT_EQ(settings.GetInt("vibration", 1), 0);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("no space left"), std::string::npos);
  // A fresh store on the real disk still finds the value from before, so the refused saves did not
  // touch the old file.
  EXPECT_EQ(Settings(engine, dataDir).GetInt("lastLevel"), 1);
  // One line comes from the store that wrote the starting value, and two from the writes that
  // could not be saved.
  EXPECT_EQ(TraceLines("settings").size(), 3u);  // the trace still records every write
}

// --- damaged files ------------------------------------------------------------------------------

TEST_F(SettingsWorld, ADamagedFileIsSetAsideReportedOnceAndPlayStartsFromDefaults) {
  struct DamageCase {
    const char* name;
    std::string contents;
    const char* reason;  // part of the error line
  };
  // One bad value condemns the whole file: in the "too large" case lastLevel is a valid 3, yet it
  // must not load. 4294967296 is 2 to the 32nd, which a careless cast to a 32-bit int would turn
  // into 0. The binary case passes its length because its leading NUL would otherwise end the
  // string at once.
  const DamageCase cases[] = {
      {"empty", "", "empty"},
      {"truncated", R"({"lastLevel": 3, "vibra)", "not JSON"},
      {"cut after a comma", R"({"lastLevel": 3,)", "not JSON"},
      {"not JSON", "lastLevel=3\n", "not JSON"},
      {"binary", std::string("\0\xff\xfe{", 4), "not JSON"},
      {"an array", "[3, 1]", "not a JSON object"},
      {"a number", "42", "not a JSON object"},
      {"a string value", R"({"lastLevel": "3"})", "\"lastLevel\""},
      {"a fraction", R"({"lastLevel": 1.5})", "\"lastLevel\""},
      {"too large", R"({"lastLevel": 3, "vibration": 4294967296})", "\"vibration\""},
      {"null", R"({"lastLevel": null})", "\"lastLevel\""},
      {"a nested object", R"({"lastLevel": {"n": 3}})", "\"lastLevel\""},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file set aside by the previous case, which would otherwise make the count below
    // 2.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    WriteText(SettingsFile(), c.contents);

    ErrorLog errors;
    Settings settings(engine, dataDir);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(c.reason), std::string::npos) << errors.lines[0];
    EXPECT_FALSE(settings.HasKey("lastLevel"));
    EXPECT_EQ(settings.GetInt("lastLevel", 9), 9);

    const auto aside = SetAsideFiles(dataDir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].string(), settings.SetAsidePath());
    EXPECT_NE(errors.lines[0].find(aside[0].filename().string()), std::string::npos);
    // The damaged bytes are kept exactly as they were, so whatever can be recovered from them is
    // still there.
    EXPECT_EQ(ReadText(aside[0]), c.contents);
    EXPECT_FALSE(fs::exists(SettingsFile()));

    settings.SetInt("lastLevel", 4);  // play goes on and saves a good file
    EXPECT_EQ(Settings(engine, dataDir).GetInt("lastLevel"), 4);
    // Still the single line from the first load: neither the save nor the second load had anything
    // to report.
    EXPECT_EQ(errors.lines.size(), 1u);
  }
}

// A file that cannot be read may still hold the player's progress: it is set aside like a
// damaged one, never saved over, and said once.
TEST_F(SettingsWorld, AnUnreadableFileIsSetAsideNotSavedOver) {
  struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;  // part of the error line
  };
  // These entries need more than a failed parse. Opening a FIFO for reading normally waits for a
  // writer, and /dev/zero never ends, so a loader that simply opened and read the path would hang
  // here. The link loop points to its own name.
  const UnreadableCase cases[] = {
      {"a symbolic link loop", [](const fs::path& file) { fs::create_symlink(file.filename(), file); }, "cannot read"},
      {"over the size limit", [](const fs::path& file) {
         WriteText(file, "{\"lastLevel\": 7}");
         // Grows the file to 67108865 bytes, one more than 64 MiB. It starts with a good object,
         // but the size alone has to be the reason given.
         fs::resize_file(file, (64u << 20) + 1);
       }, "larger than 64 MiB"},
      {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "a FIFO"},
      {"a device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, "a device"},
      {"a folder", [](const fs::path& file) { fs::create_directories(file / "inside"); }, "a folder"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    c.make(SettingsFile());
    // Taken before the load and without following links, so the check below can show that the
    // entry itself was moved: a link must still be a link, not a copy of its target.
    const fs::file_status before = fs::symlink_status(SettingsFile());
    ErrorLog errors;
    Settings settings(engine, dataDir);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(c.reason), std::string::npos) << errors.lines[0];
    EXPECT_FALSE(settings.HasKey("lastLevel"));
    settings.SetInt("lastLevel", 4);
    const auto aside = SetAsideFiles(dataDir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), before.type());
    EXPECT_NE(errors.lines[0].find(aside[0].filename().string()), std::string::npos) << errors.lines[0];
    EXPECT_EQ(Settings(engine, dataDir).GetInt("lastLevel"), 4);
    EXPECT_EQ(errors.lines.size(), 1u);
  }

  // One that cannot be set aside is left as it is: the values stay in memory.
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  ASSERT_EQ(::mkfifo(SettingsFile().c_str(), 0644), 0);
  ErrorLog errors;
  FaultyFileSystem faulty;
  // With renames refused, the FIFO cannot be moved out of the way. The only choice that loses
  // nothing is to leave it there and stop saving.
  faulty.renameRefused = true;
  Settings settings(engine, dataDir, &faulty);
  settings.SetInt("lastLevel", 4);
  EXPECT_EQ(settings.GetInt("lastLevel"), 4);
  EXPECT_TRUE(fs::is_fifo(SettingsFile()));
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("nothing is saved over it"), std::string::npos) << errors.lines[0];
}

TEST_F(SettingsWorld, ASecondDamagedFileNeverOverwritesTheFirst) {
  fs::create_directories(dataDir);
  ErrorLog errors;
  const std::string damage[] = {"first damage", "second damage", "third damage"};
  for (const std::string& text : damage) {
    WriteText(SettingsFile(), text);
    Settings settings(engine, dataDir);
  }
  const auto aside = SetAsideFiles(dataDir);
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> kept;
  for (const fs::path& path : aside) kept.push_back(ReadText(path));
  // The listing order is unspecified, so the contents are sorted. The array of damage texts is
  // already in alphabetical order and can be compared as it stands.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, std::vector<std::string>(std::begin(damage), std::end(damage)));
  // Three stores were started, each on its own damaged file, so each reports once.
  EXPECT_EQ(errors.lines.size(), 3u);
}

TEST_F(SettingsWorld, AGoodFileInAnyLayoutLoads) {
  fs::create_directories(dataDir);
  WriteText(SettingsFile(), "\n  {\n \"lastLevel\" : -3 ,\"vibration\":0 }\n\n");
  ErrorLog errors;
  Settings settings(engine, dataDir);
  EXPECT_EQ(settings.GetInt("lastLevel"), -3);
  EXPECT_EQ(settings.GetInt("vibration", 1), 0);
  EXPECT_TRUE(errors.lines.empty());
}

// --- the data dir -------------------------------------------------------------------------------

TEST_F(SettingsWorld, AnUnusableDataDirKeepsValuesInMemory) {
  const fs::path blocker = TempDir() / "a file";
  WriteText(blocker, "not a folder");
  ErrorLog errors;
  // A folder cannot be created below a regular file, so this fails whatever the user's permissions
  // are. The one error covers the start and both writes.
  Settings settings(engine, (blocker / "dashcourse").string());
  EXPECT_TRUE(settings.InMemoryOnly());
  settings.SetInt("vibration", 1);
  settings.SetInt("vibration", 0);
  EXPECT_EQ(settings.GetInt("vibration", 1), 0);
  EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(SettingsWorld, AMissingDataDirIsCreated) {
  // Two missing levels above the last one, so creating only the final folder would not be enough.
  const std::string nested = (TempDir() / "deep" / "er" / "dashcourse").string();
  Settings settings(engine, nested);
  settings.SetInt("lastLevel", 1);
  EXPECT_TRUE(fs::is_regular_file(fs::path(nested) / "settings.json"));
}

// Another game on the same data dir is told once; while it runs, its temporary files are left alone.
TEST_F(SettingsWorld, AnotherGameOnTheSameDataDirIsToldOnce) {
  fs::create_directories(dataDir);
  const std::string lockPath = (fs::path(dataDir) / DataDirLock::kFileName).string();
  const std::string others = TemporaryPathFor(SettingsFile().string()) + "-1-0";
  WriteText(others, "another game's save in progress");
  // Two one-way signals: the child writes to `ready` once it has tried the lock, and the parent
  // writes to `done` when the child may exit.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  // A real second process is needed: fcntl record locks belong to the process, so a second store
  // in this one would not conflict with the first.
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The other game: holds the lock until told to stop (system calls only, after the fork).
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    // The zeroed fields mean start 0 and length 0 counted from the beginning of the file, which
    // locks all of it.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    // F_SETLK fails at once instead of waiting, so the child can always answer with 'y' or 'n' and
    // the parent does not hang.
    const bool locked = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0;
    char byte = locked ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(done[0], &byte, 1);
    ::_exit(0);
  }
  char byte = 0;
  // Blocks until the child has answered, so the store below cannot start before the lock is held.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  {
    ErrorLog errors;
    Settings settings(engine, dataDir);
    settings.SetInt("lastLevel", 2);
    settings.SetInt("lastLevel", 3);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("another dashcourse is running on this data dir"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("saves from both may overwrite each other"), std::string::npos) << errors.lines[0];
    // The start and both saves happened while the other process held the lock, and its unfinished
    // file had to survive all of them.
    EXPECT_TRUE(fs::exists(others));
  }
  (void)!::write(done[1], "x", 1);
  ::waitpid(other, nullptr, 0);
  // The child has been waited for by now, and its lock ended with it, so the next store finds the
  // data dir free.
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);

  // Alone again: nothing to tell, and what the other game left behind is cleared.
  ErrorLog errors;
  EXPECT_EQ(Settings(engine, dataDir).GetInt("lastLevel"), 3);
  EXPECT_TRUE(errors.lines.empty());
  EXPECT_FALSE(fs::exists(others));
}

TEST(DataDir, OptionThenXdgThenHome) {
  struct DirCase {
    const char* option;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // The option wins as given, even when relative. An empty, unset or relative XDG value falls back
  // to the home folder, and with no usable home the result is empty, which Settings takes as in
  // memory only.
  const DirCase cases[] = {
      {"/given", "/xdg", "/home/p", "/given"},
      {"relative/dir", "/xdg", "/home/p", "relative/dir"},
      {"", "/xdg", "/home/p", "/xdg/dashcourse"},
      {"", "", "/home/p", "/home/p/.local/share/dashcourse"},
      {"", nullptr, "/home/p", "/home/p/.local/share/dashcourse"},
      {"", "not/absolute", "/home/p", "/home/p/.local/share/dashcourse"},
      {"", nullptr, nullptr, ""},
      {"", nullptr, "", ""},
  };
  for (const DirCase& c : cases) {
    // Unset variables are null pointers, which must not be streamed as text, so the message
    // replaces them.
    EXPECT_EQ(ResolveDataDir(c.option, c.xdg, c.home), c.expected)
        << "option=" << c.option << " xdg=" << (c.xdg ? c.xdg : "(unset)") << " home=" << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace dash
