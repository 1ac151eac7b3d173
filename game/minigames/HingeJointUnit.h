// One swing ring: its trigger volume hands the runner to the swing (or, during the chase, to the
// chase) when the runner touches it, then switches itself off, so a ring is caught once until the
// swing re-arms the rings (ToggleHingeJointsCollider) or the level reloads. The ring's own rigid
// body is hinged to the course in the level data and turns about world X. PutAtRest hangs the ring
// back still where it started, so a runner reset after a fall meets a first ring that waits for it
// instead of one still swinging from the last try.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace dash {

class HingeJointUnit : public Component {
 public:
  Ref<Transform> PlayerPosition;  // where the runner hangs during the chase
  bool showPerfectUIOnGrab = false;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  void SetDefaults();
  void PutAtRest();
  void Behaviour(Collider& other);

 private:
  Vec3 restPosition;
  Quat restRotation;
  bool restKnown = false;
};

}  // namespace dash
