// Animator: plays an animation controller on its scene object. Holds the parameter values, the
// playback of the one layer (the current state, and the state or frozen pose it blends from), the
// bones found by name among the object's descendants, and the events waiting to be called.
// The Animation module advances it in step 10 of the frame with the scaled frame time.
//
// Invariant: during a blend the current state is the destination; everything that reads the state
// (name, normalized time, transitions) sees the destination.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/tracked.h"

namespace dash {

class Animation;

class Animator : public Component {
 public:
  // Level data.
  std::string controller;        // controller file, relative to the levels folder
  bool applyRootMotion = false;  // root motion moves this object's transform
  float speed = 1;               // controller-wide playback speed (0 or more)

  // --- controller ----------------------------------------------------------------------
  // Plays `asset` from its default state with default parameters; null leaves the Animator inert.
  void SetController(std::shared_ptr<const AnimatorController> asset);
  // Loads `path` through the Animation module and plays it; false (logged) on failure.
  bool SetControllerPath(const std::string& path);
  const AnimatorController* Controller() const { return asset.get(); }

  // --- parameters ----------------------------------------------------------------------
  // Names are case-sensitive. A name the controller does not have is logged once (per controller
  // and name) and otherwise ignored; so is a request of the wrong kind. A trigger request on a bool
  // sets it (SetTrigger: true, ResetTrigger: false).
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  // A trigger stays set until a transition that tests it fires, or until ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // --- playback (layer 0) ---------------------------------------------------------------
  // The current state; during a blend, the destination. Empty without a controller.
  const std::string& GetCurrentStateName() const;
  // Takes "Running" or "Base Layer.Running".
  bool IsInState(std::string_view stateName) const;
  // Passes of the current state's clip played: 0.5 half way through the first pass; a looping
  // state keeps counting (2.5 = half way through the third pass), and so does a state that has
  // ended (its pose holds the last frame).
  float GetNormalizedTime() const;
  bool IsInTransition() const { return blending; }
  // Switches to a state at once (no blend), from `normalizedTime`. Unknown names are logged and
  // ignored.
  void Play(std::string_view stateName, float normalizedTime = 0);
  // Play from the start, for level data ("Animator.Play" in callback lists and events).
  void PlayFromStart(std::string_view stateName);
  void SetApplyRootMotion(bool value) { applyRootMotion = value; }
  // There is no recorder; kept so that tools that stop its playback have something to call.
  void StopPlayback() {}
  // Finds the bones again (after the hierarchy below the Animator changed).
  void RebindBones();

  // --- frame ---------------------------------------------------------------------------
  // One update of `deltaSeconds` (scaled frame time): times, events, transitions, pose, root
  // motion. Called by the Animation module; tests may call it directly.
  void Advance(float deltaSeconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;  // bools and triggers
  };
  struct Playing {
    int state = -1;
    double time = 0;          // seconds of the state played, growing across loops
    bool firstUpdate = true;  // the next update's event window includes `time` itself
  };
  struct QueuedEvent {
    const AnimationEvent* event;
  };

  // Parameter lookup with the once-only notices; -1 when absent.
  int Parameter(std::string_view name, const char* request) const;
  void WrongType(int index, const char* request) const;
  void EnsureController();
  void ResetPlayback();
  float StateSpeed(int state) const;
  double NormalizedOf(const Playing& playing) const;
  // Advances one playing state, queueing its events and adding its root motion (times `weight`).
  void AdvanceState(Playing& playing, float dt, float weight, Vec3& rootDelta);
  bool Matches(const AnimatorTransition& t, double previousNormalized) const;
  void CheckTransitions(double previousNormalized);
  void StartTransition(const AnimatorTransition& t);
  void EvaluateState(const Playing& playing, std::vector<Quat>& out) const;
  void WritePose();
  void DispatchEvents();

  std::shared_ptr<const AnimatorController> asset;
  Animation* module = nullptr;
  bool loadTried = false;
  std::vector<Value> values;
  Playing current;
  Playing source;
  bool blending = false;
  bool sourceFrozen = false;  // the blend starts from a pose caught mid-blend
  float blendElapsed = 0;
  float blendDuration = 0;
  std::vector<Ref<Transform>> boneTransforms;
  std::vector<Quat> restPose;
  std::vector<Quat> pose;
  std::vector<Quat> sourcePose;
  std::vector<Quat> frozenPose;
  std::vector<QueuedEvent> queuedEvents;
};

}  // namespace dash
