// Our Bullet collision groups and masks (never Bullet's defaults, which drop static-kinematic
// pairs), and the tags that say what a collision object's user pointer is. Internal.
//
//   static solid    meets bodies and body triggers
//   static trigger  meets bodies (two triggers never report)
//   body            meets everything
//   body trigger    meets static solids and bodies
//   ragdoll bone    a let-go bone (not kinematic): meets static solids only
// A body without solid colliders is simulated with group and mask 0: it meets nothing, and so
// does a ragdoll bone while it is kinematic.
#pragma once

namespace dash::physics {

enum : int {
  kGroupStatic = 1 << 0,
  kGroupStaticTrigger = 1 << 1,
  kGroupBody = 1 << 2,
  kGroupBodyTrigger = 1 << 3,
  kGroupRagdoll = 1 << 4,
};

enum : int {
  kMaskStatic = kGroupBody | kGroupBodyTrigger | kGroupRagdoll,
  kMaskStaticTrigger = kGroupBody,
  kMaskBody = kGroupStatic | kGroupStaticTrigger | kGroupBody | kGroupBodyTrigger,
  kMaskBodyTrigger = kGroupStatic | kGroupBody,
  kMaskRagdoll = kGroupStatic,
};

// btCollisionObject::getUserIndex(): the user pointer is a Rigidbody or a Collider.
enum : int { kOwnerBody = 1, kOwnerCollider = 2 };

}  // namespace dash::physics
