// A prepared camera view of the rig's blend lists. While its object is active the main camera
// blends towards this object's pose, reaching it after blendIn seconds; once the object is switched
// off the camera blends back over blendOut seconds, so a shot that is on for a moment gives a swing
// towards the view and a calmer return. An orbiting shot turns about the world's vertical axis
// through orbitCentre while it is on, and starts from its placed pose each time it is switched on.
// The shot's pose is its own transform's; placed below the rig's view mount it travels with the
// rig and with the view the mount holds, and the salmon-ladder re-basing leaves it in place.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace dash {

class CameraShot : public Component {
 public:
  float blendIn = 0.3f;   // seconds from none to the full view
  float blendOut = 0.8f;  // seconds from the full view back to none
  float orbitSpeed = 0;   // degrees per second about the world's vertical axis through orbitCentre
  Vec3 orbitCentre{0};    // in the parent's space

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Advances the blend by `seconds`, up while the object is active, down while it is not, and
  // returns the eased weight (0 none, 1 the full view).
  float AdvanceBlend(float seconds);
  float Weight() const;

 private:
  float blend = 0;  // 0..1, linear in time
  Vec3 placedPosition{0};
  Quat placedRotation{1, 0, 0, 0};
};

}  // namespace dash
