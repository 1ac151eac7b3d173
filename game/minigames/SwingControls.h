// The slider and the finger on the swing and on the swing chase: the two managers handle them alike,
// each with its own fields of the same names (PlayerRef, playerRigidBody, CurrentlyGrabbedHingeRef,
// AllHingeJoints, CurrentSwingDirection, forceValue, swingModeActive, isDraggingSlider,
// SwingSliderUIRef), so the handlers are written once here over either manager. A manager befriends
// this struct; its own pumping routine (SwingPhysicsBehaviour) and what differs (the drag hint, the
// hang bool, the let-go trigger) stay with it.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/sched/routine.h"
#include "engine/ui/slider.h"
#include "game/minigames/HingeJointUnit.h"
#include "game/minigames/SwingRing.h"

namespace dash {

struct SwingControls {
  // Before the first frame: the runner's rigid body, taken from PlayerRef.
  template <class Manager>
  static void TakePlayerBody(Manager& m, const char* typeName) {
    if (Transform* player = m.PlayerRef.Get()) {
      m.playerRigidBody = player->GetGameObject().template GetComponent<Rigidbody>();
    } else {
      Log::Error(std::string(typeName) + " on " + m.GetGameObject().Name() + ": PlayerRef is not set");
    }
  }

  template <class Manager>
  static Animator* PlayerAnimator(const Manager& m) {
    return m.PlayerRef ? m.PlayerRef->GetGameObject().template GetComponent<Animator>() : nullptr;
  }
  template <class Manager>
  static void SetBool(const Manager& m, const char* name, bool value) {
    if (Animator* animator = PlayerAnimator(m)) animator->SetBool(name, value);
  }
  template <class Manager>
  static void SetTrigger(const Manager& m, const char* name) {
    if (Animator* animator = PlayerAnimator(m)) animator->SetTrigger(name);
  }
  template <class Manager>
  static void ShowSlider(const Manager& m, bool shown) {
    if (Slider* slider = m.SwingSliderUIRef.Get()) slider->GetGameObject().SetActive(shown);
  }

  // Every frame: exactly one finger on the screen, resting, counts as the end of a drag.
  template <class Manager>
  static void CheckRestingFinger(Manager& m) {
    const Input* input = m.GetEngine().template GetModule<Input>();
    if (input && input->TouchCount() == 1 && input->GetTouch(0).phase == TouchPhase::Stationary) m.OnSliderDragged(false);
  }

  // A drag turns the pumping on; its end starts the check that stops the pumping a second later
  // unless the finger moves again. True when a drag began.
  template <class Manager>
  static bool SliderDragged(Manager& m, bool flag) {
    if (flag) {
      m.isDraggingSlider = true;
      m.ToggleSwingBehaviour(true);
      return true;
    }
    if (m.isDraggingSlider) m.StartRoutine(DelayedSliderDragRealeasedCheck(&m));
    m.isDraggingSlider = false;
    return false;
  }

  template <class Manager>
  static Routine DelayedSliderDragRealeasedCheck(Manager* m) {
    co_await WaitSeconds{1};
    if (m->isDraggingSlider) co_return;
    Log::Error("stop Swinging");
    m->ToggleSwingBehaviour(false);
  }

  // The pumping on (a new routine unless one is pumping) or off (the running one ends at its next
  // forward-half check).
  template <class Manager>
  static void ToggleSwingBehaviour(Manager& m, bool flag) {
    SetBool(m, "swing", flag);
    if (flag && !m.swingModeActive) m.StartRoutine(m.SwingPhysicsBehaviour());
    if (!flag) m.swingModeActive = false;
  }

  // The catch: the runner made a child of the ring, keeping its world position, and set upright.
  template <class Manager>
  static void HangFrom(Manager& m, HingeJointUnit& ring) {
    if (Transform* player = m.PlayerRef.Get()) {
      player->SetParent(&ring.GetTransform(), true);
      player->SetEulerAngles({0, 0, 0});
    }
  }
  // The hanging runner's body: no gravity, kinematic.
  template <class Manager>
  static void HoldStill(Manager& m) {
    if (Rigidbody* body = m.playerRigidBody.Get()) {
      body->SetUseGravity(false);
      body->SetKinematic(true);
    }
  }
  // The ring becomes the held one: the pumping off, `hangBool` on, and the catch's push forward.
  template <class Manager>
  static void HoldRing(Manager& m, HingeJointUnit* ring, const char* hangBool) {
    m.ToggleSwingBehaviour(false);
    SetBool(m, "swingBack", false);
    SetBool(m, "swingForward", false);
    SetBool(m, hangBool, true);
    m.CurrentlyGrabbedHingeRef = ring ? ring->GetGameObject().template GetComponent<Rigidbody>() : nullptr;
    SwingRing::Push(m.CurrentlyGrabbedHingeRef, SwingRing::kCatchTorque);
  }

  // One push from the slider's value: a positive value pushes forward.
  template <class Manager>
  static void PerformSwing(Manager& m) {
    const float value = m.SwingSliderUIRef ? m.SwingSliderUIRef->Value() : 0.0f;
    SwingRing::Push(m.CurrentlyGrabbedHingeRef, -m.forceValue * value);
    m.CurrentSwingDirection = {-value, 0, 0};
  }

  template <class Manager>
  static void ToggleHingeJointsCollider(const Manager& m, bool flag) {
    for (const Ref<HingeJointUnit>& ring : m.AllHingeJoints) {
      if (BoxCollider* box = ring ? ring->GetGameObject().template GetComponent<BoxCollider>() : nullptr) box->SetEnabled(flag);
    }
  }

  // The release: the swing bools cleared, `letGoTrigger` fired, the pumping off, the slider hidden,
  // the runner off the ring and back to physics, thrown when the ring swings forward.
  template <class Manager>
  static void LetGo(Manager& m, const char* letGoTrigger) {
    SetBool(m, "swingForward", false);
    SetBool(m, "swingBack", false);
    SetBool(m, "swingHangIdle", false);
    SetTrigger(m, letGoTrigger);
    m.ToggleSwingBehaviour(false);
    ShowSlider(m, false);
    if (Transform* player = m.PlayerRef.Get()) player->SetParent(nullptr, true);
    Rigidbody* body = m.playerRigidBody.Get();
    if (body) {
      body->SetKinematic(false);
      body->SetUseGravity(true);
    }
    SwingRing::ReleaseImpulse(body, m.CurrentlyGrabbedHingeRef, m.CurrentSwingDirection.x, m.SwingJumpForce);
  }
};

}  // namespace dash
