// Starting a sound: what a tap costs from a button's callback list to the mixer, and that it makes
// no heap allocation (the trace closed, as in play without --trace). With the mixer on SDL's dummy
// driver the sample goes to a real channel; without it the module only looks the clip up.
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl_mixer_output.h"
#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/callback_list.h"
#include "engine/data/registry.h"
#include "engine/ui/image.h"

namespace dash {
namespace {

// The game's library, and the mixer when `withMixer` (the dummy driver: no sound card needed).
struct Rig {
  explicit Rig(bool withMixer) {
    Log::SetEcho(false);
    audio = &engine.AddModule(std::make_unique<Audio>(engine));
    std::string error;
    if (!audio->LoadLibrary(DASH_LEVELS_DIR, error)) failure = error;
    if (withMixer) {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (speakers.Open(error)) {
        audio->SetOutput(&speakers);
      } else {
        failure = error;
      }
    }
  }
  ~Rig() {
    audio->SetOutput(nullptr);
    speakers.Close();
  }
  Engine engine;
  SdlMixerOutput speakers;
  Audio* audio = nullptr;
  std::string failure;
};

void Report(benchmark::State& state, long long before, int64_t plays, const Rig& rig) {
  const double perPlay = static_cast<double>(bench::Allocations() - before) / static_cast<double>(plays);
  state.counters["allocs_per_play"] = perPlay;
  if (!rig.failure.empty()) state.SkipWithError(rig.failure.c_str());
  if (perPlay != 0) state.SkipWithError("starting a sound allocated on the heap");
}

// A button's click as the level data binds it: a callback list calling SoundPlayer.PlaySound.
void BM_PlaySoundFromACallbackList(benchmark::State& state) {
  Rig rig(state.range(0) != 0);
  GameObject& object = rig.engine.CreateObject("Button");
  SoundPlayer& player = object.AddComponent<SoundPlayer>();
  CallbackList clicks;
  Argument clip;
  clip.kind = ArgumentKind::String;
  clip.stringValue = "click";
  clicks.Add(player, *Registry::FindOperation(player, "PlaySound"), clip);
  clicks.Invoke();  // the first play of each clip may warm the mixer's channels
  const long long before = bench::Allocations();
  int64_t plays = 0;
  for (auto _ : state) {
    clicks.Invoke();
    ++plays;
  }
  Report(state, before, plays, rig);
}
BENCHMARK(BM_PlaySoundFromACallbackList)->Arg(0)->Arg(1)->ArgName("mixer");

// A fast tap: the pitch step chosen from the bar's fill ("tap_1" to "tap_8").
void BM_PlayRisingTap(benchmark::State& state) {
  Rig rig(state.range(0) != 0);
  Image& bar = rig.engine.CreateObject("Fill").AddComponent<Image>();
  SoundPlayer& player = rig.engine.CreateObject("TapButton").AddComponent<SoundPlayer>();
  player.fill = &bar;
  const std::string series = "tap";
  player.PlayRising(series);
  const long long before = bench::Allocations();
  int64_t plays = 0;
  for (auto _ : state) {
    bar.SetFillAmount(static_cast<float>(plays % 11) / 10);
    player.PlayRising(series);
    ++plays;
  }
  Report(state, before, plays, rig);
}
BENCHMARK(BM_PlayRisingTap)->Arg(0)->Arg(1)->ArgName("mixer");

}  // namespace
}  // namespace dash

BENCHMARK_MAIN();
