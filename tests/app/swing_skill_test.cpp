// The built-in player on a swing ring: it presses the slider's push end as soon as the slider shows,
// and lets go only when the runner, having pumped a while, swings forward through the bottom of
// its swing while the green vignette shows. A vignette still lit from the last ring, or one lit
// while the runner swings back, or a bottom passed too early, is no moment to let go.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

class SwingSkillTest : public test::TestWorld {
 protected:
  void SetUp() override {
    input = &engine.AddModule(std::make_unique<Input>(engine));
    ui = &engine.AddModule(std::make_unique<UiSystem>(engine));
    input->AddFeeder(std::make_unique<Autoplayer>(*ui, 0, 5));
    Enter([this](Scene& s) {
      ring = &s.CreateObject("Ring1");
      ring->GetTransform().SetPosition({0, 3.1f, 40});
      runner = &s.CreateObject("Runner", &ring->GetTransform());
      runner->SetTag("Player");
      GameObject& canvas = s.CreateObject("SwingUI");
      canvas.AddComponent<Canvas>();
      vignette = &Element(s, canvas, SwingSkill::kVignette, {0, 0}, {1080, 1920}).AddComponent<Image>();
      vignette->raycastTarget = false;
      Element(s, canvas, SwingSkill::kSlider, {0, -660}, {900, 110}).AddComponent<Image>();
    });
  }
  static GameObject& Element(Scene& s, GameObject& parent, const char* name, Vec2 at, Vec2 size) {
    GameObject& o = s.CreateObject(name, &parent.GetTransform());
    UiRect& rect = o.AddComponent<UiRect>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return o;
  }
  void Light(bool on) { vignette->color = {0.25f, 1, 0.35f, on ? 0.2f : 0}; }
  // The runner this far ahead of its ring along the course (a swing seen from behind).
  void Swing(float ahead) { runner->GetTransform().SetLocalPosition({0, -2.811f, ahead}); }
  bool Pressed() const { return input->GetMouseButton(0); }
  // Frames until the finger lifts while `motion` moves the runner each frame; -1 if it never does.
  template <typename Motion>
  int FramesToRelease(int frames, Motion motion) {
    for (int i = 0; i < frames; ++i) {
      motion(i);
      Step();
      if (!Pressed()) return i;
    }
    return -1;
  }

  Input* input = nullptr;
  UiSystem* ui = nullptr;
  GameObject* ring = nullptr;
  GameObject* runner = nullptr;
  Image* vignette = nullptr;
};

constexpr int kPumpFrames = static_cast<int>(SwingSkill::kPumpSeconds * 60);

TEST_F(SwingSkillTest, PressesThePushEndAndLetsGoOnlyAtAGoodMoment) {
  Light(true);  // still lit from the ring before: the ring hangs still
  Swing(0.8f);
  Step(static_cast<int>(SwingSkill::kReactionSeconds * 60) + 2);
  ASSERT_TRUE(Pressed()) << "the finger is down on the slider";

  EXPECT_EQ(FramesToRelease(kPumpFrames + 20, [&](int) {}), -1) << "a stale green over a still ring";

  struct Case {
    const char* what;
    bool lit;
    float from, to;  // the runner's way along the course relative to its ring, over 20 frames
    bool letsGo;
  };
  const Case cases[] = {
      {"swinging back through the bottom", true, 0.8f, -0.8f, false},
      {"forward through the bottom, vignette dark", false, -0.8f, 0.8f, false},
      {"forward through the bottom, vignette lit", true, -0.8f, 0.8f, true},
  };
  for (const Case& c : cases) {
    Light(c.lit);
    const int lifted = FramesToRelease(20, [&](int i) { Swing(c.from + (c.to - c.from) * static_cast<float>(i) / 19); });
    EXPECT_EQ(lifted, c.letsGo ? 10 : -1) << c.what;
  }
}

TEST_F(SwingSkillTest, ABottomPassedBeforeThePumpingHasBuiltUpIsLetPass) {
  Light(true);
  Swing(-0.8f);
  Step(static_cast<int>(SwingSkill::kReactionSeconds * 60) + 2);
  ASSERT_TRUE(Pressed());
  // One swing forward at once, then back, then forward again after the pumping time.
  auto sweep = [&](float from, float to) {
    return FramesToRelease(20, [&](int i) { Swing(from + (to - from) * static_cast<float>(i) / 19); });
  };
  EXPECT_EQ(sweep(-0.8f, 0.8f), -1) << "too early: the ring has not been pumped yet";
  Step(kPumpFrames);
  ASSERT_TRUE(Pressed());
  EXPECT_EQ(sweep(0.8f, -0.8f), -1);
  EXPECT_EQ(sweep(-0.8f, 0.8f), 10);
}

TEST_F(SwingSkillTest, ALetGoThatLeavesTheSliderShownIsTriedAgain) {
  // Another finger had the slider when this one lifted (random touches beside the built-in
  // player), so the runner still hangs: a while later the hang starts over with a new press.
  Light(true);
  Swing(-0.8f);
  Step(static_cast<int>(SwingSkill::kReactionSeconds * 60) + 2);
  Step(kPumpFrames);
  ASSERT_EQ(FramesToRelease(20, [&](int i) { Swing(-0.8f + 1.6f * static_cast<float>(i) / 19); }), 10);
  Step(static_cast<int>(SwingSkill::kReleaseSeenSeconds * 60) - 12);
  EXPECT_FALSE(Pressed()) << "the runner may be on its way: the slider goes with the flight";
  Step(12 + static_cast<int>(SwingSkill::kReactionSeconds * 60) + 2);
  EXPECT_TRUE(Pressed()) << "pressed again on the hang that went on";
}

}  // namespace
}  // namespace dash
