// The built-in player taps only what is on screen and free to press, after a human moment.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/data/registry.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

// Builds a small canvas in a headless-style test world and lets the built-in player loose on it,
// frame by frame. The player is fed into Input, its taps come back through the UI system as
// clicks, and a click on Next switches that button off. So a press shows up twice: in the player's
// tap count and in the object's active flag. Each test changes what is covered, enabled or
// present, then steps long enough for a tap to come.
class AutoplayTest : public test::TestWorld {
 protected:
  AutoplayTest() {
    input = &engine.AddModule(std::make_unique<Input>(engine));
    ui = &engine.AddModule(std::make_unique<UiSystem>(engine));
    // The raw pointer is taken before the move, which leaves player null; input owns the object
    // from then on.
    auto player = std::make_unique<Autoplayer>(*ui, 0);
    autoplayer = player.get();
    input->AddFeeder(std::move(player));
    Enter([this](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      button = &Element(s, canvas, "Next", {0, 0}, {400, 200});
      Button& b = button->AddComponent<Button>();
      // The lambda runs at once and hands over its Argument, so the click calls SetActive(false)
      // on the button itself.
      b.onClick.Add(*button, *Registry::Find("GameObject")->FindOperation("SetActive"), [] {
        Argument off;
        off.kind = ArgumentKind::Bool;
        off.boolValue = false;
        return off;
      }());
      // Created after Next on the same canvas and far larger, so it lies over the button until a
      // test switches it off.
      cover = &Element(s, canvas, "Cover", {0, 0}, {1080, 1920});
    });
  }
  GameObject& Element(Scene& s, GameObject& canvas, const char* name, Vec2 at, Vec2 size) {
    GameObject& o = s.CreateObject(name, &canvas.GetTransform());
    UiRect& rect = o.AddComponent<UiRect>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    o.AddComponent<Image>();
    return o;
  }

  Input* input = nullptr;
  UiSystem* ui = nullptr;
  Autoplayer* autoplayer = nullptr;
  GameObject* button = nullptr;
  GameObject* cover = nullptr;
};

TEST_F(AutoplayTest, TapsAVisibleControlAfterAMomentAndNotACoveredOne) {
  Step(120);  // covered: seen by nobody
  EXPECT_EQ(autoplayer->Taps(), 0);
  EXPECT_TRUE(button->ActiveSelf());

  cover->SetActive(false);
  // Steps are sixtieths of a second: this stops five frames short of the reaction time, and the
  // ten below end five frames past it.
  Step(static_cast<int>(Autoplayer::kReactionSeconds * 60) - 5);
  EXPECT_EQ(autoplayer->Taps(), 0) << "too quick for a person";
  Step(10);
  EXPECT_EQ(autoplayer->Taps(), 1);
  EXPECT_FALSE(button->ActiveSelf()) << "the tap clicked the button";
}

TEST_F(AutoplayTest, LeavesANonInteractableControlAlone) {
  // With the cover gone, only the interactable flag can account for the missing tap.
  cover->SetActive(false);
  button->GetComponent<Button>()->SetInteractable(false);
  Step(120);
  EXPECT_EQ(autoplayer->Taps(), 0);
}

// The settings are left alone: the gear on a panel is never tapped, the panel's control is; with
// the settings panel open, DONE is pressed and the switches are not.
TEST_F(AutoplayTest, LeavesTheSettingsAlone) {
  cover->SetActive(false);
  GameObject& canvas = button->GetTransform().Parent()->GetGameObject();
  Scene& scene = engine.ActiveScene();
  const auto control = [&](const char* name, Vec2 at) -> GameObject& {
    GameObject& o = Element(scene, canvas, name, at, {150, 150});
    o.AddComponent<Button>();
    return o;
  };
  GameObject& gear = control("SettingsButton", {400, 800});  // drawn last: the topmost control
  Step(120);
  EXPECT_EQ(autoplayer->Taps(), 1);
  EXPECT_FALSE(button->ActiveSelf()) << "Next was pressed, not the gear";

  // These have no click action, so a press on one would show only in Taps().
  for (const char* name : {"VibrationSwitch", "MusicSwitch", "EffectsSwitch"}) control(name, {0, 400});
  GameObject& done = control("SettingsDone", {0, -400});
  done.GetComponent<Button>()->onClick.Add(done, *Registry::Find("GameObject")->FindOperation("SetActive"), [] {
    Argument off;
    off.kind = ArgumentKind::Bool;
    return off;
  }());
  Step(120);
  EXPECT_EQ(autoplayer->Taps(), 2);
  EXPECT_FALSE(done.ActiveSelf()) << "DONE was pressed";
  // Next and DONE are gone by now, leaving just the controls to be avoided on screen.
  Step(240);
  EXPECT_EQ(autoplayer->Taps(), 2) << "the gear and the switches are never pressed";
  EXPECT_TRUE(gear.ActiveSelf());
}

}  // namespace
}  // namespace dash
