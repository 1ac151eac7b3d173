// Fixture of the animation tests: a live empty scene, the Animation module, a small skeleton
// builder, controllers from JSON text, and the error lines logged during the test.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "tests/support/test_world.h"

namespace dash::test {

class AnimWorld : public TestWorld {
 protected:
  AnimWorld() {
    animation = &engine.AddModule(std::make_unique<Animation>());
    EnterEmpty();
    Log::SetObserver([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
  }
  ~AnimWorld() override { Log::SetObserver(nullptr); }

  std::shared_ptr<const AnimatorController> Controller(std::string_view text) {
    std::string error;
    auto controller = AnimatorController::FromText(text, "test.json", error);
    EXPECT_TRUE(controller) << error;
    return controller;
  }

  // A runner: the Animator's object with Hips > Spine > Head and Hips > Hand below it.
  Animator& Character(std::shared_ptr<const AnimatorController> controller, std::string name = "Runner") {
    GameObject& root = engine.CreateObject(std::move(name));
    GameObject& hips = engine.CreateObject("Hips", &root.GetTransform());
    GameObject& spine = engine.CreateObject("Spine", &hips.GetTransform());
    engine.CreateObject("Head", &spine.GetTransform());
    engine.CreateObject("Hand", &hips.GetTransform());
    Animator& animator = root.AddComponent<Animator>();
    animator.SetController(std::move(controller));
    return animator;
  }

  static Transform& Bone(Animator& animator, std::string_view path) {
    Transform* bone = animator.GetTransform().Find(path);
    EXPECT_TRUE(bone) << path;
    return *bone;
  }

  // The yaw (degrees about +Y) of a rotation that turns about +Y only.
  static float Yaw(const Quat& q) { return EulerFromQuat(q).y; }

  int ErrorsMentioning(std::string_view text) const {
    int count = 0;
    for (const std::string& e : errors) count += e.find(text) != std::string::npos;
    return count;
  }

  Animation* animation = nullptr;
  std::vector<std::string> errors;
};

}  // namespace dash::test
