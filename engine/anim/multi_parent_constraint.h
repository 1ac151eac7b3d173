// The multi-parent constraint: the constrained object follows the weighted blend of several source
// transforms, position and rotation, keeping the offset it had to each source when the constraint
// started (its first frame). Weights may change at any time; they are shares of their total, so
// (1, 0, 0) follows source 0 alone and (1, 1) the midpoint. With every weight 0 the object is left
// where it is. Evaluated by the Animation module after all Animators (frame step 10), so the
// sources' animated poses of this frame count. Scale is not constrained.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/tracked.h"

namespace dash {

class Animation;

// One source of the constraint (a record in level data: {"transform": "@Path", "weight": 1}).
struct WeightedTransform {
  Ref<Transform> transform;
  float weight = 1;
};

class MultiParentConstraint : public Component {
 public:
  // Level data.
  Ref<Transform> constrainedObject;  // null: this object
  std::vector<WeightedTransform> sources;
  bool maintainOffset = true;  // false: snap onto the sources' blend

  int SourceCount() const { return static_cast<int>(sources.size()); }
  float GetWeight(int index) const;
  // Out-of-range indices are logged and ignored; negative weights count as 0.
  void SetWeight(int index, float weight);
  // Takes the offsets to the sources again at the next evaluation.
  void ResetOffsets() { offsets.clear(); }

  // Moves the constrained object onto the blend of the sources (called by the Animation module).
  void Evaluate();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Offset {
    Vec3 position{0};  // in the source's axes, metres
    Quat rotation{1, 0, 0, 0};
  };
  Transform& Target();
  void CaptureOffsets();

  std::vector<Offset> offsets;  // one per source once captured
  Animation* module = nullptr;
};

}  // namespace dash
