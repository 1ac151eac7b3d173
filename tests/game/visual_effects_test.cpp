// The decorative effects: the fading image, the shaking or sliding panel element that hides its
// panel, the sweeping light, the crowd's waves and the turning prop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/visual/mesh_renderer.h"
#include "game/presentation/AnimatorTest.h"
#include "game/presentation/CrowdAnimatonDelayRandomizer.h"
#include "game/presentation/CustomTween.h"
#include "game/presentation/Fader.h"
#include "game/presentation/LaserLightMove.h"
#include "game/presentation/RotatePoe.h"
#include "tests/game/game_world.h"

namespace dash::test {
namespace {

class VisualEffectsTest : public GameWorld {
 protected:
  // An object with a white image and a fader, in a live scene of its own.
  Fader& AddFader(float speed, bool willDestroy, Color colour = {1, 1, 1, 1}) {
    GameObject& object = engine.CreateObject("Touch");
    Image& image = object.AddComponent<Image>();
    image.color = colour;
    Fader& fader = object.AddComponent<Fader>();
    fader.speed = speed;
    fader.willDestroy = willDestroy;
    return fader;
  }
  void OpenPanels() { Open(std::string(DASH_TEST_DATA) + "/fx", 0); }
  // A top-level object of the scene, active or not.
  GameObject& Panel(const std::string& name) {
    for (const auto& object : engine.ActiveScene().Objects()) {
      if (!object->GetTransform().Parent() && object->Name() == name) return *object;
    }
    ADD_FAILURE() << "no object " << name;
    return *engine.ActiveScene().Objects().front();
  }
};

// --- Fader --------------------------------------------------------------------------------------

TEST_F(VisualEffectsTest, FaderWithoutSpeedNeverFinishesNorGrows) {
  Install();
  EnterEmpty();
  Fader& fader = AddFader(0, true);
  GameObject& object = fader.GetGameObject();
  RunFor(5);
  EXPECT_FALSE(object.IsDestroyRequested());
  EXPECT_EQ(object.GetComponent<Image>()->color.a, 1.0f);
  EXPECT_EQ(object.GetTransform().LocalScale(), Vec3(1));
}

// Half a second at 2 per second fades the image out while it grows by about one; then it is gone.
TEST_F(VisualEffectsTest, FaderFadesOutGrowingThenDestroysItsObject) {
  Install();
  EnterEmpty();
  AddFader(2, true);
  RunFor(0.25f);
  GameObject* object = Find("Touch");
  ASSERT_NE(object, nullptr);
  EXPECT_NEAR(object->GetComponent<Image>()->color.a, 0.5f, 0.05f);
  EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.5f, 0.05f);
  RunFor(0.4f);
  EXPECT_EQ(Find("Touch"), nullptr);
}

// Without destroying, the first pass fades the image's own colour; every later pass grows from
// nothing in opaque white.
TEST_F(VisualEffectsTest, FaderWithoutDestroyPulsesFromNothingInWhite) {
  Install();
  EnterEmpty();
  Fader& fader = AddFader(4, false, {1, 0, 0, 1});
  Image& image = *fader.GetComponent<Image>();
  Transform& transform = fader.GetTransform();
  RunFor(0.1f);
  EXPECT_EQ(image.color.g, 0.0f) << "the first pass keeps the image's colour";
  RunFor(0.25f);  // past the first fade-out, into the second pass
  EXPECT_EQ(image.color.g, 1.0f);
  EXPECT_LT(transform.LocalScale().x, 1.0f) << "the second pass starts from nothing";
  EXPECT_GT(transform.LocalScale().x, 0.0f);
  EXPECT_FALSE(fader.GetGameObject().IsDestroyRequested());
}

TEST_F(VisualEffectsTest, FaderDeactivatedMidFadeStaysAsLeft) {
  Install();
  EnterEmpty();
  Fader& fader = AddFader(1, true);
  GameObject& object = fader.GetGameObject();
  RunFor(0.3f);
  object.SetActive(false);
  const float alpha = object.GetComponent<Image>()->color.a;
  const Vec3 scale = object.GetTransform().LocalScale();
  object.SetActive(true);
  RunFor(2);
  EXPECT_FALSE(object.IsDestroyRequested());
  EXPECT_EQ(object.GetComponent<Image>()->color.a, alpha);
  EXPECT_EQ(object.GetTransform().LocalScale(), scale);
}

// --- CustomTween --------------------------------------------------------------------------------

// Which panels hide one second after they are shown: by default yes; with no delay, or with
// hiding switched off, never.
TEST_F(VisualEffectsTest, CustomTweenHidesItsPanelAfterItsDelay) {
  OpenPanels();
  RunFor(0.9f);
  for (const char* panel : {"Shake", "Never", "Kept"}) EXPECT_TRUE(Active(panel)) << panel;
  RunFor(0.2f);
  EXPECT_FALSE(Active("Shake"));
  EXPECT_TRUE(Active("Never"));
  EXPECT_TRUE(Active("Kept"));
  RunFor(3);
  EXPECT_TRUE(Active("Never"));
  EXPECT_TRUE(Active("Kept"));

  // Showing the panel again replays the shake and the hiding.
  Panel("Shake").SetActive(true);
  RunFor(0.5f);
  EXPECT_TRUE(Active("Shake"));
  EXPECT_NE(Panel("Shake").GetTransform().GetChild(0)->LocalScale(), Vec3(1)) << "shaking";
  RunFor(0.6f);
  EXPECT_FALSE(Active("Shake"));
}

// The drag hint shows the drag controls as it hides, in the swing only.
TEST_F(VisualEffectsTest, CustomTweenShowsTheDragControlsInTheSwingOnly) {
  using Kind = Globals::miniGame;
  for (Kind kind : {Kind::swingJump, Kind::none, Kind::swingChase}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Globals::hasCheckedSavedLevelLogic = true;
    Globals::CurrentMiniGame = kind;
    if (engine.ActiveSceneIndex() < 0) {
      OpenPanels();
    } else {
      engine.LoadScene(0);
      Step();
    }
    EXPECT_FALSE(Active("DragUI"));
    RunFor(1.1f);
    EXPECT_FALSE(Active("Hint"));
    EXPECT_EQ(Active("DragUI"), kind == Kind::swingJump);
  }
}

// A sliding element goes back and forth on unscaled time; hiding its panel returns it to where it
// stood before its first frame, and showing the panel again slides it anew.
TEST_F(VisualEffectsTest, CustomTweenSlideReturnsHomeWhenHidden) {
  OpenPanels();
  Transform& element = *Panel("Slide").GetTransform().GetChild(0);
  const Vec3 home(1, 2, 0);
  engine.SetTimeScale(0);  // the slide runs on unscaled time; frames are counted (60 a second)
  Step(60);
  EXPECT_GT(element.LocalPosition().x, 2.0f) << "unscaled time drives the slide";
  Step(66);
  EXPECT_NEAR(element.LocalPosition().x, 4.0f, 0.1f);
  Step(114);  // 4 s: back where it started
  EXPECT_NEAR(element.LocalPosition().x, 1.0f, 0.1f) << "and back (yoyo)";
  Step(60);
  Panel("Slide").SetActive(false);
  EXPECT_NEAR(glm::distance(element.Position(), home), 0.0f, 1e-4f);
  Step(10);
  EXPECT_NEAR(glm::distance(element.Position(), home), 0.0f, 1e-4f) << "its tweens are killed";
  Panel("Slide").SetActive(true);
  Step(60);
  EXPECT_GT(element.LocalPosition().x, 2.0f);
}

// A shaking element is not put back: hiding it leaves its position as it is.
TEST_F(VisualEffectsTest, CustomTweenShakeIsNotReset) {
  OpenPanels();
  Transform& element = *Panel("Never").GetTransform().GetChild(0);
  element.SetPosition({5, 0, 0});
  Panel("Never").SetActive(false);
  EXPECT_EQ(element.Position(), Vec3(5, 0, 0));
}

// --- LaserLightMove, crowd, turning prop ---------------------------------------------------------

float DegreesBetween(const Quat& a, const Quat& b) {
  return glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

// A light sweeps to the world-aligned orientation and back, 2 s each way after its first second,
// whether or not it has colours and a body to colour.
TEST_F(VisualEffectsTest, LaserSweepsWithoutColoursOrBody) {
  Install();
  EnterEmpty();
  const Quat placed = QuatFromEuler({0, 60, 0});
  struct Case {
    const char* name;
    bool body;
  };
  std::vector<Transform*> lights;
  for (const Case& c : {Case{"bare", false}, Case{"uncoloured body", true}}) {
    GameObject& object = engine.CreateObject(c.name);
    object.GetTransform().SetRotation(placed);
    LaserLightMove& laser = object.AddComponent<LaserLightMove>();
    if (c.body) laser.lightRenderer = &object.AddComponent<MeshRenderer>();
    lights.push_back(&object.GetTransform());
  }
  RunFor(0.9f);
  for (Transform* light : lights) EXPECT_LT(DegreesBetween(light->Rotation(), placed), 0.01f);
  RunFor(2.2f);  // 3.1 s: at the world-aligned end
  for (Transform* light : lights) EXPECT_LT(DegreesBetween(light->Rotation(), Quat(1, 0, 0, 0)), 1.0f);
  RunFor(1.92f);  // about 5 s: back where it was placed
  for (Transform* light : lights) EXPECT_LT(DegreesBetween(light->Rotation(), placed), 2.0f);
  const Color unlit = lights[1]->GetGameObject().GetComponent<MeshRenderer>()->GetMaterial().GetColor("_BaseColor");
  EXPECT_EQ(unlit, Color{}) << "no colour to give";
}

// With one colour every light takes it after a second: base colour, and three times as bright glow.
TEST_F(VisualEffectsTest, LaserWithOneColourGlowsInIt) {
  Install();
  EnterEmpty();
  const Color pink{1, 0.2f, 0.6f, 1};
  std::vector<MeshRenderer*> bodies;
  for (int i = 0; i < 5; ++i) {
    GameObject& object = engine.CreateObject("Light" + std::to_string(i));
    LaserLightMove& laser = object.AddComponent<LaserLightMove>();
    laser.lightColors = {pink};
    laser.lightRenderer = &object.AddComponent<MeshRenderer>();
    bodies.push_back(laser.lightRenderer.Get());
  }
  RunFor(1.1f);
  for (MeshRenderer* body : bodies) {
    EXPECT_EQ(body->GetMaterial().GetColor("_BaseColor"), pink);
    const Color glow = body->GetMaterial().GetColor("_EmissionColor");
    const Color expected{3, 0.6f, 1.8f, 3};
    EXPECT_NEAR(glow.r, expected.r, 1e-5f);
    EXPECT_NEAR(glow.g, expected.g, 1e-5f);
    EXPECT_NEAR(glow.b, expected.b, 1e-5f);
    EXPECT_NEAR(glow.a, expected.a, 1e-5f);
  }
}

// Crowd members start in whole-second waves: 0, 1, 2 or 3 s after the level starts, never later.
TEST_F(VisualEffectsTest, CrowdStartsInWholeSecondWaves) {
  Install();
  EnterEmpty();
  std::vector<Animator*> crowd;
  for (int i = 0; i < 40; ++i) {
    GameObject& member = engine.CreateObject("Fan" + std::to_string(i));
    Animator& animator = member.AddComponent<Animator>();
    animator.SetEnabled(false);
    member.AddComponent<CrowdAnimatonDelayRandomizer>();
    crowd.push_back(&animator);
  }
  auto moving = [&] {
    int count = 0;
    for (Animator* animator : crowd) count += animator->Enabled() ? 1 : 0;
    return count;
  };
  // Just after each whole second some start; between whole seconds none do.
  int started = 0;
  for (int wave = 0; wave < 4; ++wave) {
    RunFor(wave == 0 ? 0.05f : 0.1f);
    const int now = moving();
    EXPECT_GT(now, started) << "wave " << wave;
    started = now;
    RunFor(0.9f);
    EXPECT_EQ(moving(), started) << "between waves " << wave << " and " << wave + 1;
  }
  RunFor(2);
  EXPECT_EQ(started, 40) << "everyone moves by 3 s";
  EXPECT_EQ(moving(), 40);
}

// A turning prop turns 1 degree about its own forward axis a frame.
TEST_F(VisualEffectsTest, PropTurnsOneDegreeAFrameAboutItsForwardAxis) {
  Install();
  EnterEmpty();
  GameObject& prop = engine.CreateObject("Wheel");
  prop.GetTransform().SetRotation(QuatFromEuler({0, 90, 0}));
  prop.AddComponent<RotatePoe>();
  const Vec3 forward = prop.GetTransform().Forward();
  Step(60);
  EXPECT_LT(glm::distance(prop.GetTransform().Forward(), forward), 1e-4f) << "the axis stays";
  EXPECT_NEAR(DegreesBetween(prop.GetTransform().Rotation(), QuatFromEuler({0, 90, 60})), 0.0f, 0.05f);
}

// --- AnimatorTest -------------------------------------------------------------------------------

// The right arrow marks the place in the clip and the position and fires "slipRight"; the space key
// goes back to the mark and plays the obstacle state from the marked time.
TEST_F(VisualEffectsTest, AnimationTuningAidMarksAndReturns) {
  Open(std::string(DASH_TEST_DATA) + "/fx", 1);
  Transform& rig = Find("Rig")->GetTransform();
  Animator& animator = *rig.GetGameObject().GetComponent<Animator>();
  Input& input = *engine.GetModule<Input>();
  auto press = [&](const char* key) {
    input.KeyPress(key);
    Step();
    input.KeyRelease(key);
    Step();
  };
  rig.SetPosition({1, 0, 2});
  RunFor(2.5f);  // a quarter into the second pass
  const float marked = std::fmod(animator.GetNormalizedTime(), 1.0f);
  press("right");
  EXPECT_EQ(animator.GetCurrentStateName(), "Slip");
  rig.SetPosition({4, 0, 9});
  RunFor(1);
  press("space");
  EXPECT_EQ(rig.Position(), Vec3(1, 0, 2));
  EXPECT_EQ(animator.GetCurrentStateName(), "MiniGame_2");
  EXPECT_NEAR(std::fmod(animator.GetNormalizedTime(), 1.0f), marked, 0.05f);
}

}  // namespace
}  // namespace dash::test
