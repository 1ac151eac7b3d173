// Input and interface: the cost of one frame with a canvas of about 50 elements (panels, images,
// texts, buttons, a slider) while a finger drags the slider, and heap allocations per steady frame
// (which must be zero: sampling, layout, hit testing and dispatch reuse their buffers).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/callback_list.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace dash {
namespace {

// Stands in for the swing: takes every value the slider reports.
class PushSink : public Component {
 public:
  float total = 0;
  int drags = 0;
  void Push(float value) { total += value; }
  void Dragged() { ++drags; }
};
REGISTER_COMPONENT(PushSink) { type.Operation("Push", &PushSink::Push).Operation("Dragged", &PushSink::Dragged); }

GameObject& Element(Engine& engine, Transform& parent, const char* name, Vec2 centre, Vec2 size) {
  GameObject& object = engine.CreateObject(name, &parent);
  auto& rect = object.AddComponent<UiRect>();
  rect.anchorMin = rect.anchorMax = Vec2(0);
  rect.anchoredPosition = centre;
  rect.sizeDelta = size;
  return object;
}

// A canvas of 4 panels × (1 image + 5 buttons with a text label each) + a slider: 50 elements.
class UiScene : public SceneSource {
 public:
  int SceneCount() const override { return 1; }
  std::string SceneName(int) const override { return "ui"; }
  bool BuildScene(int, Scene&, std::string&) override { return true; }
};

void BuildCanvas(Engine& engine, PushSink& sink) {
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  for (int p = 0; p < 4; ++p) {
    GameObject& panel = Element(engine, canvas.GetTransform(), "Panel", {540, 1700 - 300.0f * p}, {1000, 260});
    panel.AddComponent<Image>().color = Color{0, 0, 0, 0.4f};
    Element(engine, panel.GetTransform(), "Icon", {60, 130}, {100, 100}).AddComponent<Image>();
    for (int b = 0; b < 5; ++b) {
      GameObject& button = Element(engine, panel.GetTransform(), "Button", {220 + 170.0f * b, 130}, {150, 150});
      button.AddComponent<Image>();
      button.AddComponent<Button>();
      GameObject& label = engine.CreateObject("Label", &button.GetTransform());
      label.AddComponent<UiRect>().Stretch();
      label.AddComponent<Text>().text = "Go";
    }
  }
  GameObject& track = Element(engine, canvas.GetTransform(), "Swing", {540, 300}, {800, 100});
  track.AddComponent<Image>();
  auto& slider = track.AddComponent<Slider>();
  slider.minValue = -1;
  slider.onValueChanged.Add(sink, *Registry::FindOperation(sink, "Push"));
  slider.onDrag.Add(sink, *Registry::FindOperation(sink, "Dragged"));
}

void BM_FrameWithDrag(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  UiScene source;
  engine.SetSceneSource(&source);
  std::string error;
  engine.LoadSceneNow(0, error);
  Input& input = engine.AddModule(std::make_unique<Input>(engine));
  UiSystem& ui = engine.AddModule(std::make_unique<UiSystem>(engine));
  auto& sink = engine.CreateObject("Sink").AddComponent<PushSink>();
  BuildCanvas(engine, sink);

  input.TouchDown(0, {540, 300});
  engine.Frame(Time::kHeadlessDelta);
  int64_t frame = 0;
  auto dragFrame = [&] {
    // Back and forth across the slider, a new value every frame.
    const float x = 150 + static_cast<float>((frame * 37) % 780);
    input.TouchMove(0, {x, 300 + static_cast<float>(frame % 7)});
    engine.Frame(Time::kHeadlessDelta);
    ++frame;
  };
  for (int i = 0; i < 120; ++i) dragFrame();  // warm: buffers grown

  const long long before = bench::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    dragFrame();
    ++frames;
  }
  const long long allocations = bench::Allocations() - before;
  state.counters["elements"] = static_cast<double>(ui.Nodes().size());
  state.counters["drags"] = sink.drags;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1));
  if (allocations != 0) state.SkipWithError("a steady frame allocated on the heap");
}
BENCHMARK(BM_FrameWithDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dash

BENCHMARK_MAIN();
