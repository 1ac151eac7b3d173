// The bones of a ragdoll shaped like the runner's, for tests and benchmarks that build one in
// code: pelvis, spine, head, two arms and two legs of two bones each, with ragdoll joints at the
// spine, head, shoulders and hips and limited hinges at the elbows and knees. Capsules of radius
// 0.08 m and 0.4 m long, along X for the arms and Y for the rest.
#pragma once

#include "engine/core/math.h"

namespace dash::test {

struct RagdollBone {
  const char* name;
  int parent;   // index in kRagdollBones, -1 for the pelvis
  Vec3 at;      // from the pelvis, metres
  Vec3 anchor;  // toward the parent, in the bone's local space
  bool hinge;   // a hinge (elbow, knee) rather than a ragdoll joint
};

inline const RagdollBone kRagdollBones[] = {
    {"Pelvis", -1, {0, 0, 0}, {0, 0, 0}, false},          {"Spine", 0, {0, 0.4f, 0}, {0, -0.2f, 0}, false},
    {"Head", 1, {0, 0.8f, 0}, {0, -0.2f, 0}, false},      {"ArmL", 1, {-0.4f, 0.5f, 0}, {0.2f, 0, 0}, false},
    {"ForearmL", 3, {-0.8f, 0.5f, 0}, {0.2f, 0, 0}, true}, {"ArmR", 1, {0.4f, 0.5f, 0}, {-0.2f, 0, 0}, false},
    {"ForearmR", 5, {0.8f, 0.5f, 0}, {-0.2f, 0, 0}, true}, {"ThighL", 0, {-0.2f, -0.4f, 0}, {0, 0.2f, 0}, false},
    {"ShinL", 7, {-0.2f, -0.8f, 0}, {0, 0.2f, 0}, true},   {"ThighR", 0, {0.2f, -0.4f, 0}, {0, 0.2f, 0}, false},
    {"ShinR", 9, {0.2f, -0.8f, 0}, {0, 0.2f, 0}, true},
};

}  // namespace dash::test
