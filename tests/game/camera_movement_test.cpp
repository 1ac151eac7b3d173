// The camera rig: following and its lag, view easing, the blend-list switch-offs, the salmon-ladder
// re-basing, and a rig whose level data lacks references.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/data/level_data.h"
#include "game/camera/CameraMovement.h"
#include "game/camera/CameraShot.h"
#include "tests/support/test_world.h"

namespace dash::test {
namespace {

class CameraMovementTest : public TestWorld {
 protected:
  CameraMovementTest() {
    Log::SetEcho(false);
    Log::SetObserver([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
  }
  ~CameraMovementTest() override {
    Log::SetObserver(nullptr);
    Log::SetEcho(true);
    CameraMovement::instance = nullptr;
  }
  // The game's own rig in an empty scene, following a bare runner; null (and a failure) when the
  // game's level data cannot be read.
  GameObject* PlaceGameRig() {
    std::string error;
    EXPECT_TRUE(levels.Open(DASH_LEVELS_DIR, error)) << error;
    EnterEmpty();
    runner = &engine.CreateObject("Runner").GetTransform();
    GameObject* object = levels.InstantiatePrefab(engine, "prefabs/camera_rig.json", nullptr, error);
    EXPECT_TRUE(object) << error;
    if (!object) return nullptr;
    rig = object->GetComponent<CameraMovement>();
    rig->Player = runner;
    return object;
  }

  // A rig at (0, 3, -7.5) behind a runner at the origin: the camera on its first child (which is
  // also CameraRef), the default and death views beside it, and the eight blend-list entries, off.
  void BuildRig(bool withReferences = true) {
    const auto dir = TempDir();
    std::ofstream(dir / "build.json") << R"({"scenes": ["empty.json"]})";
    std::ofstream(dir / "empty.json") << R"({"objects": []})";
    const std::string refs = withReferences ? R"(, "CameraRef": "@MainCamera", "OrignalCameraTransform": "@DefaultView",
        "DeathCameraViewTransform": "@DeathView", "initialBlendList": "@Intro",
        "obstacle_Blendlists": ["@E0", "@E1", "@E2", "@E3", "@E4", "@E5", "@E6", "@E7"])"
                                            : "";
    const std::string file = withReferences ? "rig.json" : "bare_rig.json";
    std::ofstream(dir / file) << R"({"name": "CameraRig", "position": [0, 3, -7.5],
      "components": [{"type": "CameraMovement", "followPlayer": true)" + refs + R"(}],
      "children": [
        {"name": "MainCamera", "position": [0, 1.5, 0.5], "rotation": [12, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "DefaultView", "rotation": [12, 0, 0]},
        {"name": "DeathView", "position": [0, 2, 3], "rotation": [35, 0, 0]},
        {"name": "Intro"},
        {"name": "E0", "active": false}, {"name": "E1", "active": false}, {"name": "E2", "active": false},
        {"name": "E3", "active": false}, {"name": "E4", "active": false}, {"name": "E5", "active": false},
        {"name": "E6", "active": false}, {"name": "E7", "active": false}]})";
    std::string error;
    ASSERT_TRUE(levels.Open(dir.string(), error)) << error;
    EnterEmpty();
    runner = &engine.CreateObject("Runner").GetTransform();
    GameObject* object = levels.InstantiatePrefab(engine, file, nullptr, error);
    ASSERT_TRUE(object) << error;
    rig = object->GetComponent<CameraMovement>();
    rig->Player = runner;
    camera = object->GetTransform().GetChild(0);
    Step();
  }

  bool On(size_t index) const { return rig->obstacle_Blendlists[index]->GetGameObject().ActiveSelf(); }

  Transform* runner = nullptr;
  Transform* camera = nullptr;
  CameraMovement* rig = nullptr;
  LevelData levels;
  std::vector<std::string> errors;
};

void ExpectSamePose(const Transform& t, const Vec3& position, const Quat& rotation) {
  EXPECT_NEAR(glm::length(t.Position() - position), 0, 1e-4);
  EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), rotation)), 1, 1e-6);
}

// Following eases by clamp01(frame time x 5.5) of the way to a point 7.5 m behind the runner, at
// the start offset's x shifted 0.2 towards +x and its y; diff.z plays no part. A frame of 1/5.5 s or
// more jumps straight there.
TEST_F(CameraMovementTest, FollowFactorPerFrame) {
  struct Case {
    float frame;
    float factor;
  };
  for (const Case c : {Case{1.0f / 60, 5.5f / 60}, Case{0.1f, 0.55f}, Case{0.2f, 1}, Case{1.0f / 3, 1}}) {
    SCOPED_TRACE(c.frame);
    BuildRig();
    EXPECT_NEAR(glm::length(rig->diff - Vec3(0, -3, 7.5f)), 0, 1e-5) << "measured before the first frame";
    rig->diff.z = 100;
    const Vec3 from = rig->GetTransform().Position();
    runner->SetPosition({1, 0.5f, 10});
    Step(1, c.frame);
    const Vec3 target(1.2f, 3.5f, 2.5f);
    EXPECT_NEAR(glm::length(rig->GetTransform().Position() - (from + (target - from) * c.factor)), 0, 1e-4);
  }
}

// A runner running steadily along +z at 7.5 units/s is followed 7.5 m behind plus a steady lag of
// v dt (1 - k) / k, k = 5.5 dt; with following off the rig stays put.
TEST_F(CameraMovementTest, FollowLagBehindASteadyRunner) {
  BuildRig();
  const float speed = 7.5f;
  for (int i = 0; i < 600; ++i) {
    runner->Translate({0, 0, speed * kFrame});
    Step();
  }
  const float k = 5.5f * kFrame;
  const float lag = speed * kFrame * (1 - k) / k;
  EXPECT_NEAR(runner->Position().z - rig->GetTransform().Position().z, 7.5f + lag, 1e-3);
  EXPECT_NEAR(rig->GetTransform().Position().y, 3, 1e-5);
  EXPECT_NEAR(rig->GetTransform().Position().x, 0.2f, 1e-5);

  rig->StopFollow();
  const Vec3 stopped = rig->GetTransform().Position();
  runner->Translate({0, 0, 5});
  Step(10);
  EXPECT_EQ(rig->GetTransform().Position(), stopped);
}

// A blend-list entry switched on goes off by itself after its delay, unless a view switch comes
// first: the switch stops the rig's routines, the pending switch-off with them, and for the salmon
// ladder the re-basing that would follow it.
TEST_F(CameraMovementTest, ViewSwitchCancelsPendingSwitchOff) {
  struct Case {
    const char* name;
    void (CameraMovement::*enable)();
    size_t entry;
    bool viewSwitch;
    bool ladder;
  };
  const Case cases[] = {
      {"obstacle view", &CameraMovement::EnableCameraMotion, CameraMovement::ObstacleView, false, false},
      {"obstacle view, then a view", &CameraMovement::EnableCameraMotion, CameraMovement::ObstacleView, true, false},
      {"running view, then a view", &CameraMovement::DisableCameraMotion, CameraMovement::RunningView, true, false},
      {"salmon ladder", &CameraMovement::EnableCameraMotionForSalmonLadder, CameraMovement::SalmonLadder, false, true},
      {"salmon ladder, then a view", &CameraMovement::EnableCameraMotionForSalmonLadder, CameraMovement::SalmonLadder,
       true, false},
      {"pipe death", &CameraMovement::EnableCamMotionPipeDie, CameraMovement::PipeDeath, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildRig();
    CameraMovement* target = rig;
    (target->*c.enable)();
    EXPECT_TRUE(On(c.entry));
    RunFor(0.2f);
    if (c.viewSwitch) rig->ShowDeathCameraView();
    RunFor(0.5f);
    EXPECT_EQ(On(c.entry), c.viewSwitch);
    EXPECT_EQ(rig->IsLadder(), c.ladder);
  }
}

// The ladder re-basing moves the rig to the camera child's local height without moving the camera
// on screen; undoing it brings the rig back to its starting height, the camera again in place.
// Undoing without a re-basing does nothing.
TEST_F(CameraMovementTest, LadderRebasingKeepsTheCameraAndIsUndone) {
  BuildRig();
  rig->StopFollow();
  const Vec3 start = rig->GetTransform().Position();
  rig->ResetCamParentPos();
  EXPECT_EQ(rig->GetTransform().Position(), start);

  rig->EnableCameraMotionForSalmonLadder();
  EXPECT_FALSE(rig->followPlayer);
  const Vec3 position = camera->Position();
  const Quat rotation = camera->Rotation();
  RunFor(0.4f);
  ASSERT_TRUE(rig->IsLadder());
  EXPECT_FALSE(On(CameraMovement::SalmonLadder));
  EXPECT_NEAR(glm::length(rig->GetTransform().Position() - Vec3(start.x, 1.5f, start.z)), 0, 1e-5);
  ExpectSamePose(*camera, position, rotation);
  EXPECT_EQ(rig->GetTransform().GetChild(0), camera) << "the camera stays the rig's first child";

  rig->GetTransform().Translate({2, 0, 4});  // the rig may have moved on in x and z meanwhile
  const Vec3 moved = camera->Position();
  const Vec3 back = start + Vec3(2, 0, 4);
  rig->ResetCamParentPos();
  EXPECT_FALSE(rig->IsLadder());
  EXPECT_NEAR(glm::length(rig->GetTransform().Position() - back), 0, 1e-5);
  ExpectSamePose(*camera, moved, rotation);
  rig->ResetCamParentPos();
  EXPECT_NEAR(glm::length(rig->GetTransform().Position() - back), 0, 1e-5);
}

// The view easing ends on the angle between the two orientations (under 0.01 degrees), even while
// their Euler readings still differ by a full turn, as 359.9 against 0 or 0.1 against 359.9999 do
// until the camera has all but arrived; the easing then leaves the camera free to be moved.
TEST_F(CameraMovementTest, EasingAcrossTheFullTurnEnds) {
  struct Case {
    Vec3 from;
    Vec3 to;
  };
  const Case cases[] = {{{0, 359.9f, 0}, {0, 0, 0}},
                        {{0, 0.1f, 0}, {0, -0.0001f, 0}},
                        {{359.9f, 0, 0}, {0, 0, 0}},
                        {{0, 0, 359.9f}, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<float>{c.from.x, c.from.y, c.from.z, c.to.x, c.to.y, c.to.z}));
    BuildRig();
    rig->StopFollow();
    Transform& view = engine.CreateObject("View", &rig->GetTransform()).GetTransform();
    view.SetLocalPosition(camera->LocalPosition());
    view.SetLocalEulerAngles(c.to);
    camera->SetLocalEulerAngles(c.from);
    rig->ShowNewCameraView(&view, false, 2);
    EXPECT_FALSE(rig->followPlayer);
    RunFor(1.5f);
    EXPECT_LT(glm::degrees(glm::angle(glm::conjugate(camera->Rotation()) * view.Rotation())), 0.01f);

    camera->SetLocalEulerAngles({0, 30, 0});
    Step(30);
    EXPECT_NEAR(camera->LocalEulerAngles().y, 30, 1e-3) << "the easing has ended";
  }
}

// Level data that lacks the rig's references: each operation logs the component, its object and
// what is missing, skips that step and runs the rest; nothing crashes, frames go on.
TEST_F(CameraMovementTest, MissingReferencesAreLoggedAndSkipped) {
  struct Case {
    void (CameraMovement::*operation)();
    const char* missing;
  };
  const Case cases[] = {
      {&CameraMovement::ShowDefaultView, "CameraRef"},
      {&CameraMovement::ShowDeathCameraView, "CameraRef"},
      {&CameraMovement::EnableCameraMotion, "obstacle_Blendlists entry 0"},
      {&CameraMovement::DisableCameraMotionForSalmonLadder, "obstacle_Blendlists entry 4"},
      {&CameraMovement::EnableCamMotionPipeDie, "obstacle_Blendlists entry 7"},
      {&CameraMovement::EnableCamMotionLadderDie, "obstacle_Blendlists entry 6"},
      {&CameraMovement::EnableEndCameraMovement, "obstacle_Blendlists entry 3"},
      {&CameraMovement::DisableCameraMotionFirst, "CharacterMovement on Player"},
  };
  BuildRig(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    errors.clear();
    CameraMovement* target = rig;
    (target->*c.operation)();
    RunFor(0.6f);
    int naming = 0;
    for (const std::string& line : errors) {
      naming += line.find("CameraMovement on 'CameraRig'") != std::string::npos &&
                line.find(c.missing) != std::string::npos;
    }
    EXPECT_EQ(naming, 1) << testing::PrintToString(errors);
  }
  rig->EnableCameraMotionForSalmonLadder();
  RunFor(0.4f);
  EXPECT_TRUE(rig->IsLadder()) << "the re-basing runs without its blend-list entry";
  rig->Player = nullptr;
  errors.clear();
  rig->AllowFollow(false, true);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.back().find("no Player"), std::string::npos);
  Step(5);
}

// The runner's reset after a death in the course (ShowDefaultView, then AllowFollow(true, false)),
// with the mount already at the default view or still easing there from a death view: the mount
// ends at the default view, tilted down as at the start, never at the rig's own upright pose.
TEST_F(CameraMovementTest, GameRigResetKeepsTheDefaultViewsTilt) {
  GameObject* object = PlaceGameRig();
  ASSERT_TRUE(object);
  Step();
  Transform& mount = *rig->GetTransform().GetChild(0);
  const Transform& view = *object->GetTransform().Find("DefaultView");
  // Degrees between two orientations.
  auto angle = [](const Quat& a, const Quat& b) { return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b))); };
  ASSERT_GT(angle(view.LocalRotation(), Quat(1, 0, 0, 0)), 5) << "the default view looks down";
  for (const bool fromDeathView : {false, true}) {
    if (fromDeathView) {
      rig->ShowDeathCameraView();
      RunFor(2);
    }
    rig->ShowDefaultView();
    rig->AllowFollow(true, false);
    RunFor(2);
    EXPECT_LT(angle(mount.LocalRotation(), view.LocalRotation()), 0.05f) << (fromDeathView ? "from the death view" : "");
    EXPECT_LT(glm::length(mount.LocalPosition() - view.LocalPosition()), 1e-3f);
  }
}

// The game's rig: its eight blend-list entries are camera shots, off at the start. An entry that is
// switched on swings the main camera to the entry's pose, with the rig's switch-off it swings back
// onto the view mount; the rig itself never moves for it.
TEST_F(CameraMovementTest, GameRigShotsMoveTheCameraAndBack) {
  GameObject* object = PlaceGameRig();
  ASSERT_TRUE(object);
  rig->StopFollow();
  Step();
  ASSERT_EQ(rig->obstacle_Blendlists.size(), size_t{CameraMovement::BlendListCount});
  for (const Ref<Transform>& entry : rig->obstacle_Blendlists) {
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->GetGameObject().GetComponent<CameraShot>()) << entry->GetGameObject().Name();
    EXPECT_FALSE(entry->GetGameObject().ActiveSelf()) << entry->GetGameObject().Name();
  }
  Camera* lens = rig->GetCamera();
  ASSERT_TRUE(lens);
  Transform& mount = *rig->GetTransform().GetChild(0);
  ASSERT_EQ(lens->GetTransform().Parent(), &mount);
  auto distance = [&](const Transform& to) { return glm::length(lens->GetTransform().Position() - to.Position()); };
  const Transform& shot = *rig->obstacle_Blendlists[CameraMovement::PipeDeath];
  const Vec3 rigAt = rig->GetTransform().Position();

  EXPECT_LT(distance(mount), 1e-5f);
  rig->EnableCamMotionPipeDie();
  RunFor(0.4f);
  EXPECT_LT(distance(shot), 1e-4f) << "at the shot once blended in";
  RunFor(0.1f);
  EXPECT_FALSE(On(CameraMovement::PipeDeath));
  const float leaving = distance(mount);
  EXPECT_GT(leaving, 1);
  RunFor(0.4f);
  EXPECT_LT(distance(mount), leaving) << "swinging back";
  RunFor(1);
  EXPECT_LT(distance(mount), 1e-5f);
  EXPECT_EQ(rig->GetTransform().Position(), rigAt);
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

}  // namespace
}  // namespace dash::test
