// The built-in player's obstacle skills, from the screen alone: a timing gate is tapped while its
// needle points into the green (into the red on a move it is to miss); a timed button is pressed
// while its timer runs, and never where a timer has stood once it shows the invalid button; a tap
// button is tapped fast, and after a missed try that it still shows, tried again.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/fast_tap_skill.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

// Clicking the button deactivates `target`.
void HideOnClick(Button& button, GameObject& target) {
  Argument off;
  off.kind = ArgumentKind::Bool;
  button.onClick.Add(target, *Registry::Find("GameObject")->FindOperation("SetActive"), off);
}

class ObstacleSkillsTest : public test::TestWorld, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    input = &engine.AddModule(std::make_unique<Input>(engine));
    ui = &engine.AddModule(std::make_unique<UiSystem>(engine));
    input->AddFeeder(std::make_unique<Autoplayer>(*ui, GetParam(), 5));
    Enter([this](Scene& s) {
      canvas = &s.CreateObject("Canvas");
      canvas->AddComponent<Canvas>();
    });
  }
  GameObject& Element(GameObject& parent, const char* name, Vec2 at, Vec2 size, Color colour, Vec2 pivot = Vec2(0.5f)) {
    GameObject& o = engine.ActiveScene().CreateObject(name, &parent.GetTransform());
    UiRect& rect = o.AddComponent<UiRect>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    rect.pivot = pivot;
    Image& image = o.AddComponent<Image>();
    image.color = colour;
    image.raycastTarget = false;
    return o;
  }
  Image& Radial(GameObject& o, float amount, bool clockwise) {
    Image& image = *o.GetComponent<Image>();
    image.fillMethod = FillMethod::Radial;
    image.fillOrigin = 2;
    image.fillClockwise = clockwise;
    image.SetFillAmount(amount);
    return image;
  }

  Input* input = nullptr;
  UiSystem* ui = nullptr;
  GameObject* canvas = nullptr;
};

// A dial like the game's: red above 18 degrees, green from 18 to -18, red below; the needle swings
// from -44 to 44 and back at 44 degrees a second, and the gate closes at its click.
TEST_P(ObstacleSkillsTest, StopsTheNeedleInTheZoneItMeans) {
  const bool missing = GetParam() == 1;
  GameObject& gate = Element(*canvas, "Gate", {0, 0}, {1080, 1920}, {0, 0, 0, 0.3f});
  gate.GetComponent<Image>()->raycastTarget = true;
  HideOnClick(gate.AddComponent<Button>(), gate);
  const struct { const char* name; float from, to; Color colour; } zones[] = {
      {"High", 18, 44, {1, 0.35f, 0.3f, 1}}, {"Good", -18, 18, {0.25f, 0.84f, 0.4f, 1}}, {"Low", -44, -18, {1, 0.35f, 0.3f, 1}}};
  for (const auto& z : zones) {
    GameObject& zone = Element(gate, z.name, {0, 0}, {700, 700}, z.colour);
    zone.GetTransform().SetLocalEulerAngles({0, 0, z.from});
    Radial(zone, (z.to - z.from) / 360, false);
  }
  GameObject& needle = Element(gate, "Needle", {0, 0}, {30, 380}, {1, 1, 1, 1}, {0.5f, 0});
  float angle = -44;
  float direction = 1;
  float stoppedAt = 1000;
  for (int frame = 0; frame < 600 && gate.ActiveSelf(); ++frame) {
    needle.GetTransform().SetLocalEulerAngles({0, 0, angle});
    stoppedAt = angle;
    Step();
    angle += direction * 44.0f / 60;
    if (angle > 44 || angle < -44) direction = -direction;
  }
  ASSERT_FALSE(gate.ActiveSelf()) << "never tapped";
  EXPECT_EQ(std::abs(stoppedAt) > 18, missing) << "stopped at " << stoppedAt;
}

// A JUMP button with its timer ring: pressed while the ring drains (not at a miss), and once the
// window has given way to the invalid button in the same place, that one is left alone.
TEST_P(ObstacleSkillsTest, PressesTimedButtonsAndLeavesTheirTrapsAlone) {
  const bool missing = GetParam() == 1;
  GameObject& ring = Element(*canvas, "Timer", {0, -560}, {440, 440}, {1, 0.82f, 0.25f, 1});
  Image& timer = Radial(ring, 1, true);
  GameObject& valid = Element(*canvas, "Valid", {0, -560}, {320, 320}, {0.2f, 0.75f, 0.35f, 1});
  valid.GetComponent<Image>()->raycastTarget = true;
  HideOnClick(valid.AddComponent<Button>(), ring);
  GameObject& invalid = Element(*canvas, "Invalid", {0, -560}, {320, 320}, {0.5f, 0.14f, 0.14f, 1});
  invalid.GetComponent<Image>()->raycastTarget = true;
  HideOnClick(invalid.AddComponent<Button>(), invalid);
  invalid.SetActive(false);
  for (int frame = 0; frame < 60 && timer.FillAmount() > 0; ++frame) {
    if (ring.ActiveSelf()) timer.SetFillAmount(timer.FillAmount() - 1.25f / 60);
    Step();
  }
  EXPECT_EQ(ring.ActiveSelf(), missing) << "the press hides the timer";
  ring.SetActive(false);
  valid.SetActive(false);
  invalid.SetActive(true);
  Step(180);
  EXPECT_TRUE(invalid.ActiveSelf()) << "the invalid button was pressed";
}

// A tap button that stays on screen, as the first levels' ramp keeps it while the runner slides back
// to its foot: a try to be missed stops after a few taps, and the next try comes a while later.
TEST_P(ObstacleSkillsTest, TapsFastAndTriesAgainAfterAMissedTry) {
  const bool missing = GetParam() == 1;
  Element(*canvas, FastTapSkill::kButton, {0, -600}, {300, 300}, {0.2f, 0.6f, 1, 1}).GetComponent<Image>()->raycastTarget = true;
  FastTapSkill skill(*ui, GetParam(), 9);
  auto tapsWithin = [&](double seconds) {
    const int before = skill.Taps();
    const double end = engine.GetTime().unscaledTime + seconds;
    while (engine.GetTime().unscaledTime < end) {
      EXPECT_TRUE(skill.Feed(*input, engine)) << "the button is on screen";
      Step();
    }
    return skill.Taps() - before;
  };
  const int first = tapsWithin(2);
  if (!missing) {
    EXPECT_GE(first, 15) << "about ten taps a second";
    return;
  }
  EXPECT_EQ(first, FastTapSkill::kTapsBeforeMiss);
  EXPECT_EQ(tapsWithin(FastTapSkill::kRetrySeconds - 2), 0) << "hands off while the miss plays out";
  EXPECT_EQ(tapsWithin(2), FastTapSkill::kTapsBeforeMiss) << "a new try, missed again at this rate";
}

INSTANTIATE_TEST_SUITE_P(MissRate, ObstacleSkillsTest, ::testing::Values(0.0f, 1.0f),
                         [](const auto& info) { return info.param == 0 ? std::string("Hits") : std::string("Misses"); });

}  // namespace
}  // namespace dash
