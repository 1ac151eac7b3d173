// Our Bullet collision groups and masks (never Bullet's defaults, which drop static-kinematic
// pairs), and the tags that say what a collision object's user pointer is. Internal.
//
//   static solid    meets bodies and body triggers
//   static trigger  meets bodies (two triggers never report)
//   body            meets everything
//   body trigger    meets static solids and bodies
// A body without solid colliders is simulated with group and mask 0: it meets nothing.
#pragma once

namespace dash::physics {

enum : int {
  kGroupStatic = 1 << 0,
  kGroupStaticTrigger = 1 << 1,
  kGroupBody = 1 << 2,
  kGroupBodyTrigger = 1 << 3,
};

enum : int {
  kMaskStatic = kGroupBody | kGroupBodyTrigger,
  kMaskStaticTrigger = kGroupBody,
  kMaskBody = kGroupStatic | kGroupStaticTrigger | kGroupBody | kGroupBodyTrigger,
  kMaskBodyTrigger = kGroupStatic | kGroupBody,
};

// btCollisionObject::getUserIndex(): the user pointer is a Rigidbody or a Collider.
enum : int { kOwnerBody = 1, kOwnerCollider = 2 };

}  // namespace dash::physics
