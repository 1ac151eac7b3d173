// Analytics clients (outbox lines, trace lines, shutdown flush), vibration (trace line, logging,
// sequencing on a rumble output) and the installation of the services on an engine.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/services/analytics_outbox.h"
#include "engine/services/attribution_client.h"
#include "engine/services/game_analytics_client.h"
#include "engine/services/services.h"
#include "engine/services/settings.h"
#include "engine/services/vibration.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

namespace fs = std::filesystem;

// Reads a file of one JSON value per line and keeps those of the given kind, or all when kind is
// empty. A file that cannot be opened gives an empty list, so a missing outbox counts as 0 lines.
// A malformed line makes parse throw, which fails the test.
std::vector<nlohmann::json> JsonLines(const fs::path& path, std::string_view kind = {}) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json json = nlohmann::json::parse(line);
    // With an empty kind the lookup is skipped. On a line without that key operator[] would insert
    // a null "kind", and the outbox test, which counts exactly 3 keys per line, would fail.
    if (kind.empty() || json["kind"] == kind) lines.push_back(json);
  }
  return lines;
}

// Collects log lines for as long as it lives, with errors apart from all other levels. The
// observer holds this object's address, so it must stay where it was built.
struct LogLines {
  LogLines() {
    Log::SetEcho(false);
    Log::SetObserver([this](LogLevel level, std::string_view text) {
      (level == LogLevel::Error ? errors : infos).emplace_back(text);
    });
  }
  // The observer goes first, before the lists it writes to are destroyed. Echo is switched on
  // whatever it was before.
  ~LogLines() {
    Log::SetObserver(nullptr);
    Log::SetEcho(true);
  }
  std::vector<std::string> errors, infos;
};

// Gives each test an open trace file and the name of a data dir that does not exist yet. Tests
// create it themselves or leave that to InstallServices. The trace lies beside it, so removing the
// data dir leaves the trace alone.
class ServicesWorld : public test::TestWorld {
 protected:
  ServicesWorld() {
    std::string error;
    tracePath = TempDir() / "trace.jsonl";
    // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(engine.GetTrace().Open(tracePath.string(), error)) << error;
    dataDir = (TempDir() / "data").string();
  }
  fs::path Outbox() const { return fs::path(dataDir) / AnalyticsOutbox::kFileName; }

  fs::path tracePath;
  std::string dataDir;
};

// --- analytics ----------------------------------------------------------------------------------

TEST_F(ServicesWorld, EventsBecomeOutboxLinesAndTraceLinesInOrder) {
  InstallServices(engine, dataDir);
  auto* attribution = engine.GetModule<AttributionClient>();
  auto* progress = engine.GetModule<GameAnalyticsClient>();
  ASSERT_TRUE(attribution && progress);

  progress->Initialize();
  EXPECT_TRUE(progress->IsInitialized());
  progress->ProgressionEvent(ProgressionStatus::Start, "Level3");
  attribution->TrackEvent("LevelStart");
  progress->ProgressionEvent(ProgressionStatus::Complete, "Level13");
  attribution->TrackEvent("LevelComplete");
  progress->ProgressionEvent(ProgressionStatus::Fail, "Level13");
  attribution->TrackEvent("LevelFail");

  const nlohmann::json expected[] = {
      {{"service", "progress"}, {"status", "start"}, {"name", "Level3"}},
      {{"service", "attribution"}, {"event", "LevelStart"}},
      {{"service", "progress"}, {"status", "complete"}, {"name", "Level13"}},
      {{"service", "attribution"}, {"event", "LevelComplete"}},
      {{"service", "progress"}, {"status", "fail"}, {"name", "Level13"}},
      {{"service", "attribution"}, {"event", "LevelFail"}},
  };

  // Nothing has been flushed at this point, so the trace lines must be in the file as soon as the
  // calls return.
  const auto trace = JsonLines(tracePath, "analytics");
  ASSERT_EQ(trace.size(), std::size(expected));
  for (size_t i = 0; i < trace.size(); ++i) {
    nlohmann::json fields = trace[i];
    // These keys are taken off so that the rest can be compared as a whole; an unexpected extra
    // field fails the test too.
    for (const char* common : {"frame", "t", "kind"}) fields.erase(common);
    EXPECT_EQ(fields, expected[i]) << i;
  }

  // Both clients append to one outbox.
  ASSERT_EQ(attribution->Outbox(), progress->Outbox());
  attribution->Outbox()->Flush();
  // Taken after the events were sent, so the 5 seconds are needed to make it a lower bound for
  // their times.
  const double before = static_cast<double>(std::time(nullptr)) - 5;
  const auto outbox = JsonLines(Outbox());
  ASSERT_EQ(outbox.size(), std::size(expected));
  for (size_t i = 0; i < outbox.size(); ++i) {
    const nlohmann::json& line = outbox[i];
    ASSERT_TRUE(line["time"].is_number()) << line;
    EXPECT_GE(line["time"].get<double>(), before);
    EXPECT_EQ(line["service"], expected[i]["service"]);
    // The outbox keeps the service beside the payload, the trace keeps it among the fields.
    // {service: progress, status: start, name: Level3} is thus expected here as {status: start,
    // name: Level3}.
    nlohmann::json payload = expected[i];
    payload.erase("service");
    EXPECT_EQ(line["payload"], payload) << i;
    EXPECT_EQ(line.size(), 3u);
  }
}

// Both ways of writing: the writer thread, and directly where there are no threads (the web).
constexpr AnalyticsOutbox::Writing kWritings[] = {AnalyticsOutbox::Writing::OnWriterThread,
                                                  AnalyticsOutbox::Writing::Directly};

TEST_F(ServicesWorld, TheOutboxAppendsAcrossRunsAndFlushesWhenDestroyed) {
  for (const AnalyticsOutbox::Writing writing : kWritings) {
    SCOPED_TRACE(writing == AnalyticsOutbox::Writing::Directly ? "directly" : "on the writer thread");
    // Each way of writing starts from an empty folder; otherwise the second would find the first
    // one's 1000 lines and end with 2000.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    for (int run = 0; run < 2; ++run) {
      // Outbox and client both go at the end of each pass, so the second run opens a file that
      // already holds 500 lines and must add to it.
      auto outbox = std::make_shared<AnalyticsOutbox>(dataDir, writing);
      AttributionClient client(engine, outbox);
      for (int i = 0; i < 500; ++i) client.TrackEvent("Event" + std::to_string(run * 500 + i));
      // No Flush: destruction must write everything still queued.
    }
    const auto lines = JsonLines(Outbox());
    ASSERT_EQ(lines.size(), 1000u);
    // Run 1 begins at Event500, so line i holding Event i shows that order is kept within a run
    // and from one run to the next.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["payload"]["event"], "Event" + std::to_string(i));
  }
}

TEST_F(ServicesWorld, FlushWaitsForTheWriter) {
  fs::create_directories(dataDir);
  AnalyticsOutbox outbox(dataDir);
  // The outbox lives on the stack, so the shared pointer's deleter does nothing. The client is
  // declared after it and is destroyed first.
  GameAnalyticsClient client(engine, std::shared_ptr<AnalyticsOutbox>(&outbox, [](AnalyticsOutbox*) {}));
  client.ProgressionEvent(ProgressionStatus::Start, "Level1");
  outbox.Flush();
  // Read while the outbox is still alive, so the line must come from Flush and not from the
  // destructor.
  EXPECT_EQ(JsonLines(Outbox()).size(), 1u);
  outbox.Flush();  // nothing queued: returns at once
}

TEST_F(ServicesWorld, AnOutboxThatCannotBeWrittenIsReportedOnceAndPlayGoesOn) {
  fs::create_directories(fs::path(dataDir) / AnalyticsOutbox::kFileName);  // a folder where the file goes
  // The trace file is shared by both passes, so the expected count grows: 3 after the first, 6
  // after the second.
  size_t traced = 0;
  for (const AnalyticsOutbox::Writing writing : kWritings) {
    SCOPED_TRACE(writing == AnalyticsOutbox::Writing::Directly ? "directly" : "on the writer thread");
    // Declared outside the inner block so that errors logged while the outbox is destroyed are
    // counted as well.
    LogLines log;
    {
      auto outbox = std::make_shared<AnalyticsOutbox>(dataDir, writing);
      AttributionClient client(engine, outbox);
      client.TrackEvent("LevelStart");
      outbox->Flush();
      client.TrackEvent("LevelFail");
      client.TrackEvent("LevelFail");
    }
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("analytics-outbox.jsonl"), std::string::npos);
    traced += 3;
    EXPECT_EQ(JsonLines(tracePath, "analytics").size(), traced);  // the trace still has every event
  }
}

// The outbox never writes through a link planted at its name, and never into a file that is no
// longer there: one taken away is made anew, and a data dir removed during the run is reported.
TEST_F(ServicesWorld, TheOutboxWritesOnlyIntoItsOwnFileAtItsName) {
  // An empty before or during is skipped, and a null error means that no error line may appear.
  struct OutboxCase {
    const char* name;
    std::function<void(const fs::path& outbox)> before;  // before the first event
    std::function<void(const fs::path& outbox)> during;  // after it has been written
    size_t linesAtTheName;                               // in the file at the outbox's name at the end
    const char* error;                                   // part of the one error line, or nullptr
  };
  const fs::path elsewhere = TempDir() / "elsewhere.txt";
  const OutboxCase cases[] = {
      {"a link planted at its name", [&](const fs::path& outbox) {
         // The temporary stream closes at the end of this statement, so the text is on disk before
         // the link to it is made.
         std::ofstream(elsewhere) << "keep\n";
         fs::create_symlink(elsewhere, outbox);
       }, nullptr, 0, "a symbolic link, which is not followed"},
      {"taken away by an uploader", nullptr, [](const fs::path& outbox) { fs::rename(outbox, outbox.string() + ".sent"); }, 1, nullptr},
      {"the data dir removed", nullptr, [](const fs::path& outbox) { fs::remove_all(outbox.parent_path()); }, 0,
       "removed during the run"},
  };
  for (const OutboxCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    if (c.before) c.before(Outbox());
    LogLines log;
    {
      auto outbox = std::make_shared<AnalyticsOutbox>(dataDir);
      AttributionClient client(engine, outbox);
      client.TrackEvent("LevelStart");
      // The first event must be on disk before the file is disturbed. In the renamed case
      // LevelStart then leaves with the .sent file and LevelComplete alone is in the new one,
      // hence 1 line.
      outbox->Flush();
      if (c.during) c.during(Outbox());
      client.TrackEvent("LevelComplete");
      outbox->Flush();
    }
    if (c.error) {
      ASSERT_EQ(log.errors.size(), 1u);
      EXPECT_NE(log.errors[0].find(c.error), std::string::npos) << log.errors[0];
    } else {
      // The message is evaluated only when the check fails, so errors[0] exists whenever it is
      // read.
      EXPECT_TRUE(log.errors.empty()) << log.errors[0];
    }
    // A link counts as 0 lines without being read: JsonLines would follow it and throw on "keep",
    // which is not JSON.
    EXPECT_EQ(fs::is_symlink(Outbox()) ? 0 : JsonLines(Outbox()).size(), c.linesAtTheName);
    // The first case makes this file and it stays, so the later cases check it again.
    if (fs::exists(elsewhere)) {
      std::ifstream in(elsewhere);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text, "keep\n");
    }
  }
}

// Each of the three calls must log one error and leave no trace line. The data dir is never
// created here, so building the outbox must not log an error of its own.
TEST_F(ServicesWorld, EventsWithoutANameAreRefused) {
  LogLines log;
  auto outbox = std::make_shared<AnalyticsOutbox>(dataDir);
  AttributionClient attribution(engine, outbox);
  GameAnalyticsClient progress(engine, outbox);
  attribution.TrackEvent("");
  progress.ProgressionEvent(ProgressionStatus::Fail, "");
  progress.ProgressionEvent(static_cast<ProgressionStatus>(7), "Level1");
  EXPECT_EQ(log.errors.size(), 3u);
  EXPECT_TRUE(JsonLines(tracePath, "analytics").empty());
}

// --- vibration ----------------------------------------------------------------------------------

class RecordingRumble : public RumbleOutput {
 public:
  explicit RecordingRumble(const Engine& engine) : engine(engine) {}
  bool Connected() const override { return connected; }
  // Keeps the frame number with each pulse, so a test can tell when it started as well as how long
  // it was asked to last.
  void Rumble(float strength, uint32_t milliseconds) override {
    calls.push_back({engine.GetTime().frameCount, strength, milliseconds});
  }
  void StopRumble() override { ++stops; }

  struct Call {
    int64_t frame;
    float strength;
    uint32_t milliseconds;
  };
  const Engine& engine;
  // Tests clear this to act out a controller that is unplugged.
  bool connected = true;
  std::vector<Call> calls;
  int stops = 0;
};

TEST_F(ServicesWorld, EveryPatternWritesATraceLineAndWithoutAControllerIsLogged) {
  LogLines log;
  // Not added to the engine and given no output, so only what Vibrate itself writes is seen.
  Vibration vibration(engine);
  vibration.Initialize();
  vibration.Vibrate({0, 30, 25, 10, 10}, -1);
  vibration.Vibrate({-5, 40}, -1);  // a negative duration counts as 0
  const auto lines = JsonLines(tracePath, "vibrate");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["pattern"], nlohmann::json::array({0, 30, 25, 10, 10}));
  EXPECT_EQ(lines[1]["pattern"], nlohmann::json::array({0, 40}));
  ASSERT_EQ(log.infos.size(), 2u);
  EXPECT_NE(log.infos[0].find("0, 30, 25, 10, 10"), std::string::npos) << log.infos[0];
  EXPECT_FALSE(vibration.IsPlaying());
}

TEST_F(ServicesWorld, APatternIsSequencedOverFramesOnARumbleOutput) {
  // Added as a module so that the engine's frames, run by Step, move the pattern on.
  engine.AddModule(std::make_unique<Vibration>(engine));
  Vibration& vibration = *engine.GetModule<Vibration>();
  RecordingRumble rumble(engine);
  vibration.SetRumbleOutput(&rumble);
  engine.SetTimeScale(0);  // vibration runs on real time

  // off 0, on 30 (0–30 ms), off 25, on 10 (55–65 ms), off 10: frames end at 16.7, 33.3, 50, 66.7 ms.
  vibration.Vibrate({0, 30, 25, 10, 10}, -1);
  ASSERT_EQ(rumble.calls.size(), 1u);
  EXPECT_EQ(rumble.calls[0].frame, 0);  // at once, inside the call
  EXPECT_EQ(rumble.calls[0].milliseconds, 30u);
  Step(3);
  EXPECT_EQ(rumble.calls.size(), 1u);
  Step(1);  // 66.7 ms: the second pulse is over already and still plays, for its own length
  ASSERT_EQ(rumble.calls.size(), 2u);
  EXPECT_EQ(rumble.calls[1].frame, 4);
  EXPECT_EQ(rumble.calls[1].milliseconds, 10u);
  // The pattern lasts 0 + 30 + 25 + 10 + 10 = 75 ms, so it is still playing at 66.7 ms and over by
  // the next frame, at 83.3 ms.
  EXPECT_TRUE(vibration.IsPlaying());
  Step(1);
  EXPECT_FALSE(vibration.IsPlaying());

  // A repeating pattern goes on until cancelled; a new pattern stops the old one first.
  vibration.Vibrate({0, 100, 100}, 1);
  // Repeating from index 1 skips the leading 0 and makes a round of 100 on and 100 off. The sixth
  // pulse would be due at 1000 ms, just after these frames.
  Step(59);  // 983 ms
  EXPECT_EQ(rumble.calls.size(), 2u + 5u);  // pulses at 0, 200, 400, 600 and 800 ms
  EXPECT_EQ(rumble.calls.back().milliseconds, 100u);
  vibration.Cancel();
  // This counts stops over the whole test: the first pattern ran out by itself, and only the
  // cancelled one may add a stop.
  EXPECT_EQ(rumble.stops, 1);
  // Another 500 ms, in which an uncancelled loop would have pulsed at 1000, 1200 and 1400 ms.
  Step(30);
  EXPECT_EQ(rumble.calls.size(), 7u);

  // A controller that goes away ends the pattern; the next one is only logged.
  LogLines log;
  vibration.Vibrate({20, 50}, 0);
  // Unplugged during the first 20 ms off, before any pulse. Repeat 0 would loop for good, so the
  // pattern can only end because the controller is gone.
  rumble.connected = false;
  Step(5);
  EXPECT_FALSE(vibration.IsPlaying());
  vibration.Vibrate({0, 30}, -1);
  EXPECT_EQ(log.infos.size(), 1u);
  // The rumble output is a local that dies before the engine and its Vibration module, so the
  // module must let go of it here.
  vibration.SetRumbleOutput(nullptr);
}

TEST_F(ServicesWorld, BadRepeatIndexesPlayOnce) {
  LogLines log;
  engine.AddModule(std::make_unique<Vibration>(engine));
  Vibration& vibration = *engine.GetModule<Vibration>();
  RecordingRumble rumble(engine);
  vibration.SetRumbleOutput(&rumble);
  struct RepeatCase {
    std::vector<int64_t> pattern;
    int repeat;
    size_t errors;
  };
  // A usable index lies within the pattern, and -1 means play once. For {0, 30} index 2 is one too
  // far.
  const RepeatCase cases[] = {
      {{0, 30}, 2, 1},      // past the end
      {{0, 30}, -7, 1},     // below -1
      {{0, 0, 0}, 0, 0},    // a loop of no length would never end
      {{}, -1, 0},          // nothing to play
  };
  for (const RepeatCase& c : cases) {
    log.errors.clear();
    rumble.calls.clear();
    vibration.Vibrate(c.pattern, c.repeat);
    // 500 ms is room for many rounds of a 30 ms loop, so a bad index taken as a loop would show as
    // more than one pulse.
    Step(30);
    EXPECT_FALSE(vibration.IsPlaying());
    // At most one, since the last two patterns have no time switched on.
    EXPECT_LE(rumble.calls.size(), 1u);
    EXPECT_EQ(log.errors.size(), c.errors);
  }
  vibration.SetRumbleOutput(nullptr);
}

// --- installation -------------------------------------------------------------------------------

TEST_F(ServicesWorld, InstallServicesMakesEveryServiceReachable) {
  // Returns the data dir in use, which it has to create here; an empty result means that none
  // could be used.
  EXPECT_EQ(InstallServices(engine, dataDir), dataDir);
  EXPECT_TRUE(fs::is_directory(dataDir));
  ASSERT_NE(engine.GetModule<Settings>(), nullptr);
  EXPECT_EQ(engine.GetModule<Settings>()->FilePath(), dataDir + "/settings.json");
  EXPECT_NE(engine.GetModule<AttributionClient>(), nullptr);
  EXPECT_NE(engine.GetModule<GameAnalyticsClient>(), nullptr);
  EXPECT_NE(engine.GetModule<Vibration>(), nullptr);
}

TEST_F(ServicesWorld, AnUnusableDataDirIsReportedOnceAndEverythingStaysInMemory) {
  // No folder can be made beneath a plain file, whatever the user's permissions, so this fails
  // even for root.
  const fs::path blocker = TempDir() / "plain file";
  std::ofstream(blocker) << "x";
  LogLines log;
  EXPECT_EQ(InstallServices(engine, (blocker / "dashcourse").string()), "");
  Settings& settings = *engine.GetModule<Settings>();
  EXPECT_TRUE(settings.InMemoryOnly());
  settings.SetInt("lastLevel", 2);
  EXPECT_EQ(settings.GetInt("lastLevel"), 2);
  engine.GetModule<AttributionClient>()->TrackEvent("LevelStart");
  engine.GetModule<Vibration>()->Vibrate({0, 30, 25, 10, 10});
  Step(2);
  // The failed folder is the single error; settings, events and vibration that follow must work
  // without adding another.
  EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
}  // namespace dash
