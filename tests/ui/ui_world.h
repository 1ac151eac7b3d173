// The interface test fixture: a TestWorld with the Input and UiSystem modules, helpers to build a
// canvas of elements in reference pixels, and a probe component that records what its operations
// were called with (so callback lists can be checked as data would wire them).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/data/callback_list.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_world.h"

namespace dash::test {

// Records calls: Note("click") appends the word, Take(value) appends the value as "v<value>".
class UiProbe : public Component {
 public:
  std::vector<std::string> heard;
  void Note(std::string word) { heard.push_back(std::move(word)); }
  void Take(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "v%g", value);
    heard.emplace_back(text);
  }
  std::string Joined() const {
    std::string all;
    for (const std::string& word : heard) all += (all.empty() ? "" : " ") + word;
    return all;
  }
};

class UiWorld : public TestWorld {
 protected:
  UiWorld() {
    input = &engine.AddModule(std::make_unique<Input>(engine));
    ui = &engine.AddModule(std::make_unique<UiSystem>(engine));
  }

  // An empty live scene with a canvas and a probe object.
  void BuildCanvas() {
    EnterEmpty();
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    probe = &engine.CreateObject("Probe").AddComponent<UiProbe>();
  }

  // An element centred at `centre` (reference pixels from the bottom-left of a 1080 × 1920 canvas)
  // with an image that is a raycast target.
  GameObject& Element(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
    GameObject& object = engine.CreateObject(name, &(parent ? *parent : *canvas).GetTransform());
    auto& rect = object.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = Vec2(0);
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    object.AddComponent<Image>();
    return object;
  }

  // Adds a call of the probe's Note(word) to a list.
  void Wire(CallbackList& list, const std::string& word) {
    Argument argument;
    argument.kind = ArgumentKind::String;
    argument.stringValue = word;
    list.Add(*probe, *Registry::FindOperation(*probe, "Note"), argument);
  }
  // Adds a dynamic call of the probe's Take(float): it receives the invoker's value.
  void WireValue(CallbackList& list) { list.Add(*probe, *Registry::FindOperation(*probe, "Take")); }

  // Reference pixels to screen pixels (per axis).
  Vec2 Screen(Vec2 reference) const { return reference * engine.ScreenSize() / Vec2(1080, 1920); }

  Input* input = nullptr;
  UiSystem* ui = nullptr;
  GameObject* canvas = nullptr;
  UiProbe* probe = nullptr;
};

}  // namespace dash::test
