// Cost of the tweens in a frame (about 100 running: moves, rotations, shakes and value fades,
// scaled and unscaled) and the heap allocations of such a steady frame, which must be 0; plus the
// cost of a settings write (atomic, flushed to disk) and of an analytics event (queued only).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/analytics_outbox.h"
#include "engine/services/attribution_client.h"
#include "engine/services/settings.h"
#include "engine/tween/tweens.h"

namespace {

using namespace dash;

// BuildScene adds nothing and reports success, so the scene holds just the objects a benchmark
// creates after LoadSceneNow.
class EmptyScenes : public SceneSource {
 public:
  int SceneCount() const override { return 1; }
  std::string SceneName(int) const override { return "bench"; }
  bool BuildScene(int, Scene&, std::string&) override { return true; }
};

// The process id in the name keeps runs going on at the same time apart, and remove_all clears
// what an earlier process with the same id may have left. Both filesystem calls throw on failure,
// as no error_code is passed. The caller deletes the folder when it has finished.
std::filesystem::path BenchDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("dash-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_FrameWith100Tweens(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  EmptyScenes scenes;
  engine.SetSceneSource(&scenes);
  Tweens& tweens = engine.AddModule(std::make_unique<Tweens>());
  std::string error;
  engine.LoadSceneNow(0, error);

  const int count = static_cast<int>(state.range(0));
  // Sized once and not resized afterwards: the value tweens below keep raw pointers to elements,
  // which a reallocation would leave dangling.
  std::vector<float> values(static_cast<size_t>(count), 1.0f);
  for (int i = 0; i < count; ++i) {
    GameObject& object = engine.CreateObject("tweened" + std::to_string(i));
    Transform& t = object.GetTransform();
    // Durations differ by 10 ms per tween (0.5 s to 1.49 s for 100 of them), so the loop turns are
    // spread over many frames and do not all fall in one.
    const float seconds = 0.5f + 0.01f * static_cast<float>(i);
    // The four kinds get equal shares, 25 each for 100 tweens and 250 each for 1000. The loop
    // count of -1 keeps each one running, which the ActiveCount check at the end depends on.
    switch (i % 4) {
      case 0: Tweens::LocalMove(t, {1, 2, 3}, seconds).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine); break;
      case 1: Tweens::LocalRotate(t, Vec3(0, 0, 44), seconds).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear); break;
      case 2: Tweens::ShakeScale(t, seconds, 1.0f, 10, 90, true).SetLoops(-1); break;
      case 3: {
        float* value = &values[static_cast<size_t>(i)];
        Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 0.0f, seconds)
            .SetTarget(object)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(true);
        break;
      }
    }
  }
  // These frames come before the first reading of the counter, so allocations made while the
  // tweens start up are not charged to the measured frames.
  for (int i = 0; i < 120; ++i) engine.Frame(Time::kHeadlessDelta);  // reach the steady state

  const long long before = bench::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Frame(Time::kHeadlessDelta);
    ++frames;
  }
  const double perFrame = static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = perFrame;
  state.counters["tweens"] = tweens.ActiveCount();
  // Comparing with exactly 0 is sound here, since a difference of 0 divides to exactly 0. A single
  // allocation in 1000 frames gives 0.001 and fails the run.
  if (perFrame != 0) state.SkipWithError("a steady frame allocated on the heap");
  if (tweens.ActiveCount() != count) state.SkipWithError("tweens ended early");
}
BENCHMARK(BM_FrameWith100Tweens)->Arg(100)->Arg(1000);

void BM_SettingsWrite(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  const auto dir = BenchDir("settings");
  Settings settings(engine, dir.string());
  int value = 0;
  // The value changes with each write, so the loop never stores the same number twice.
  for (auto _ : state) settings.SetInt("lastLevel", ++value);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsEvent(benchmark::State& state) {
  Engine engine;
  const auto dir = BenchDir("analytics");
  {
    // The inner block ends the client, and then this reference to the outbox, before the folder
    // beneath them is removed.
    auto outbox = std::make_shared<AnalyticsOutbox>(dir.string());
    AttributionClient client(engine, outbox);
    for (auto _ : state) client.TrackEvent("LevelStart");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsEvent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
