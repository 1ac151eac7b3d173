// What a contact call tells a component about the other side of a contact: the other collider,
// its rigid body (null for a static collider), its scene object, the touching points and the
// relative velocity. A Collision is built on the stack for each call and is valid only during it.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace dash {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0};      // world position on the other collider's surface, metres
  Vec3 normal{0};     // unit, pointing from the other collider toward this one
  float separation = 0;  // metres; negative while the shapes overlap
};

struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;        // the other collider
  Rigidbody* rigidbody = nullptr;      // the other collider's body, or null
  GameObject* gameObject = nullptr;    // the other collider's scene object
  Vec3 relativeVelocity{0};  // other body's velocity minus this one's before the step, metres per second
  ContactPoint contacts[kMaxContacts];
  int contactCount = 0;  // 0 in OnCollisionExit

  const ContactPoint* begin() const { return contacts; }
  const ContactPoint* end() const { return contacts + contactCount; }
};

}  // namespace dash
