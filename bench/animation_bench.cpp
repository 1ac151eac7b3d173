// Animation update cost: runners on 20-bone skeletons, each blending between two looping clips on
// exit-time transitions, firing events into a component and carrying an object with a
// multi-parent constraint; and heap allocations per steady frame (which must be zero).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_counter.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/multi_parent_constraint.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace dash {
namespace {

// Receives the clips' events, as the runner's movement component does.
class StepCounter : public Component {
 public:
  int steps = 0;
  float sum = 0;
  void Footstep(int foot) { steps += foot; }
  void Breathe(float amount) { sum += amount; }
};

REGISTER_COMPONENT(StepCounter) {
  type.Operation("Footstep", &StepCounter::Footstep).Operation("Breathe", &StepCounter::Breathe);
}

constexpr int kBones = 20;

// One empty scene that the runners are added to.
class EmptyScene : public SceneSource {
 public:
  int SceneCount() const override { return 1; }
  std::string SceneName(int) const override { return "bench"; }
  bool BuildScene(int, Scene&, std::string&) override { return true; }
};

std::string BoneName(int i) { return "Bone" + std::to_string(i); }

// Two clips that key every bone five times, with events; A and B hand over to each other near the
// end of each pass with a 0.3 s blend, so the runners blend most of the time.
std::string ControllerText() {
  auto clip = [](float length, float amplitude, const char* events) {
    std::string s = "{\"length\": " + std::to_string(length) + ", \"bones\": {";
    for (int b = 0; b < kBones; ++b) {
      s += (b ? ", " : "") + std::string("\"") + BoneName(b) + "\": [";
      for (int k = 0; k <= 4; ++k) {
        const float t = length * static_cast<float>(k) / 4;
        const float angle = amplitude * static_cast<float>((k % 2) ? 1 : -1) + static_cast<float>(b);
        s += (k ? ", " : "") + std::string("{\"t\": ") + std::to_string(t) + ", \"euler\": [" + std::to_string(angle) +
             ", " + std::to_string(angle * 0.5f) + ", 0]}";
      }
      s += "]";
    }
    s += "}, \"rootMotion\": [{\"t\": 0, \"position\": [0, 0, 0]}, {\"t\": " + std::to_string(length) +
         ", \"position\": [0, 0, 1]}], \"events\": " + events + "}";
    return s;
  };
  return std::string("{\"parameters\": [{\"name\": \"pace\", \"type\": \"float\", \"default\": 1}, "
                     "{\"name\": \"hop\", \"type\": \"trigger\"}],\n\"clips\": {\"a\": ") +
         clip(0.7f, 30, R"([{"t": 0.1, "call": "Footstep", "arg": 1}, {"t": 0.45, "call": "Footstep", "arg": 2}])") +
         ",\n\"b\": " + clip(1.1f, 20, R"([{"t": 0.5, "call": "Breathe", "arg": 0.5}])") +
         "},\n\"states\": [{\"name\": \"A\", \"clip\": \"a\", \"loop\": true, \"speedParameter\": \"pace\"}, "
         "{\"name\": \"B\", \"clip\": \"b\", \"loop\": true}],\n"
         "\"transitions\": [{\"from\": \"A\", \"to\": \"B\", \"exitTime\": 0.6, \"duration\": 0.3}, "
         "{\"from\": \"B\", \"to\": \"A\", \"exitTime\": 0.7, \"duration\": 0.3}, "
         "{\"from\": \"Any State\", \"to\": \"A\", \"conditions\": [{\"parameter\": \"hop\"}], \"duration\": 0.2}]}";
}

void BM_AnimationFrame(benchmark::State& state) {
  Log::SetEcho(false);
  const int runners = static_cast<int>(state.range(0));
  Engine engine;
  EmptyScene scene;
  engine.SetSceneSource(&scene);
  engine.AddModule(std::make_unique<Animation>());
  std::string error;
  const auto controller = AnimatorController::FromText(ControllerText(), "bench.json", error);
  if (!controller) return state.SkipWithError(error.c_str());
  if (!engine.LoadSceneNow(0, error)) return state.SkipWithError(error.c_str());

  std::vector<Animator*> animators;
  std::vector<StepCounter*> counters;
  for (int r = 0; r < runners; ++r) {
    GameObject& root = engine.CreateObject("Runner" + std::to_string(r));
    Transform* parent = &root.GetTransform();
    for (int b = 0; b < kBones; ++b) {
      // Two chains of ten, like a spine and a limb.
      if (b == kBones / 2) parent = &root.GetTransform();
      parent = &engine.CreateObject(BoneName(b), parent).GetTransform();
    }
    counters.push_back(&root.AddComponent<StepCounter>());
    Animator& animator = root.AddComponent<Animator>();
    animator.applyRootMotion = true;
    animator.SetController(controller);
    animators.push_back(&animator);
    GameObject& carried = engine.CreateObject("Carried" + std::to_string(r));
    auto& constraint = carried.AddComponent<MultiParentConstraint>();
    constraint.sources = {{root.GetTransform().Find("Bone9"), 1}, {&root.GetTransform(), 0}};
  }
  for (int i = 0; i < 240; ++i) engine.Frame(Time::kHeadlessDelta);  // warm: buffers grown

  const long long before = bench::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    // The game's per-frame parameter traffic.
    for (Animator* a : animators) {
      a->SetFloat("pace", 1.0f + 0.1f * static_cast<float>(frames % 5));
      if (frames % 97 == 0) a->SetTrigger("hop");
    }
    engine.Frame(Time::kHeadlessDelta);
    ++frames;
  }
  const long long allocations = bench::Allocations() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1));
  state.counters["bones"] = runners * kBones;
  int steps = 0;
  for (StepCounter* c : counters) steps += c->steps;
  if (steps == 0) state.SkipWithError("no animation event fired");
  if (allocations != 0) state.SkipWithError("a steady animation frame allocated on the heap");
}
BENCHMARK(BM_AnimationFrame)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dash

BENCHMARK_MAIN();
