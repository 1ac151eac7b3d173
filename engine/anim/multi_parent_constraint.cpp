/*
 * Moves one transform to the weighted average of several sources. While enabled, the component is
 * registered with the Animation module, which calls Evaluate. Evaluate works from offsets that
 * CaptureOffsets stored relative to each source, and captures again when their number differs from
 * the number of sources, which is also how ResetOffsets takes effect.
 */
#include "engine/anim/multi_parent_constraint.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace dash {

Transform& MultiParentConstraint::Target() {
  Transform* target = constrainedObject.Get();
  return target ? *target : GetTransform();
}

float MultiParentConstraint::GetWeight(int index) const {
  if (index < 0 || index >= SourceCount()) return 0;
  return sources[static_cast<size_t>(index)].weight;
}

void MultiParentConstraint::SetWeight(int index, float weight) {
  if (index < 0 || index >= SourceCount()) {
    Log::Error("MultiParentConstraint on \"" + GetGameObject().Name() + "\": no source " + std::to_string(index) +
               " (it has " + std::to_string(SourceCount()) + ")");
    return;
  }
  sources[static_cast<size_t>(index)].weight = weight;
}

void MultiParentConstraint::OnEnable() {
  if (!module) module = GetEngine().GetModule<Animation>();
  if (module) module->Add(*this);
}

void MultiParentConstraint::OnDisable() {
  if (module) module->Remove(*this);
}

void MultiParentConstraint::Start() {
  // The offsets are those of the scene as built, before any frame has moved the sources.
  if (offsets.size() != sources.size()) CaptureOffsets();
}

// Offsets are matched to sources by index alone, so a different source put in an old slot uses the
// old offset until ResetOffsets is called.
void MultiParentConstraint::CaptureOffsets() {
  const Transform& target = Target();
  const Vec3 position = target.Position();
  const Quat rotation = target.Rotation();
  // Sources added since the last capture get theirs now; the others keep the offsets they had.
  const size_t kept = std::min(offsets.size(), sources.size());
  offsets.resize(sources.size());
  for (size_t i = kept; i < sources.size(); ++i) {
    Offset& o = offsets[i];
    o = Offset{};
    const Transform* source = sources[i].transform.Get();
    if (!source || !maintainOffset) continue;
    const Quat inverse = glm::inverse(source->Rotation());
    // With the source at (1, 0, 0) unrotated and the target at (1, 2, 0), the offset is (0, 2, 0).
    // Once the source turns 90 degrees about Z, Evaluate puts the target at (-1, 0, 0).
    o.position = inverse * (position - source->Position());
    o.rotation = glm::normalize(inverse * rotation);
  }
}

void MultiParentConstraint::Evaluate() {
  if (offsets.size() != sources.size()) CaptureOffsets();
  float total = 0;
  Vec3 position(0);
  Quat sum(0, 0, 0, 0);
  Quat first(1, 0, 0, 0);
  bool haveFirst = false;
  for (size_t i = 0; i < sources.size(); ++i) {
    const Transform* source = sources[i].transform.Get();
    const float w = sources[i].weight;
    // Written as !(w > 0) so that a NaN weight is skipped along with zero and negative ones.
    if (!source || !(w > 0)) continue;
    const Quat sourceRotation = source->Rotation();
    position += (source->Position() + sourceRotation * offsets[i].position) * w;
    Quat q = sourceRotation * offsets[i].rotation;
    // Quaternions q and -q are one rotation: add them all on the same side.
    if (!haveFirst) {
      first = q;
      haveFirst = true;
    } else if (glm::dot(first, q) < 0) {
      q = -q;
    }
    // The sum is brought back to unit length below. As the signs agree with first, the terms
    // cannot cancel, and only tiny weights lead to the fallback.
    sum = Quat(sum.w + q.w * w, sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w);
    total += w;
  }
  if (total <= 0) return;
  const float length = glm::length(sum);
  const Quat rotation = length > 1e-6f ? sum / length : first;
  // Without offsets, sources at x = 0 and x = 4 with weights 1 and 3 sum to 12, and 12 / 4 puts
  // the target at 3.
  Target().SetPositionAndRotation(position / total, rotation);
}

REGISTER_RECORD(WeightedTransform) {
  type.Field("transform", &WeightedTransform::transform).Field("weight", &WeightedTransform::weight);
}

REGISTER_COMPONENT(MultiParentConstraint) {
  type.Field("constrainedObject", &MultiParentConstraint::constrainedObject)
      .Field("sources", &MultiParentConstraint::sources)
      .Field("maintainOffset", &MultiParentConstraint::maintainOffset);
}

}  // namespace dash
