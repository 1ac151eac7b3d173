// The physics test fixture: a test world with the physics module, an empty live scene, frames of
// exactly one physics step (0.02 s), helpers that build bodies and colliders, and a component
// that records the trigger and contact calls it receives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/test_world.h"

namespace dash::test {

// Records trigger and contact calls as "TriggerEnter Other" lines, with counters and optional
// handlers that run inside the call.
class ContactRecorder : public Component {
 public:
  std::vector<std::string> calls;
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  Collision lastCollision;
  std::function<void(Collider&)> onTriggerEnter;
  std::function<void(const Collision&)> onCollisionEnter;

  void OnTriggerEnter(Collider& other) override {
    ++triggerEnter;
    calls.push_back("TriggerEnter " + other.GetGameObject().Name());
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(Collider&) override { ++triggerStay; }
  void OnTriggerExit(Collider& other) override {
    ++triggerExit;
    calls.push_back("TriggerExit " + other.GetGameObject().Name());
  }
  void OnCollisionEnter(const Collision& c) override {
    ++collisionEnter;
    lastCollision = c;
    calls.push_back("CollisionEnter " + c.gameObject->Name());
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay(const Collision& c) override {
    ++collisionStay;
    lastCollision = c;
  }
  void OnCollisionExit(const Collision& c) override {
    ++collisionExit;
    lastCollision = c;
    calls.push_back("CollisionExit " + c.gameObject->Name());
  }
};

class PhysicsTest : public TestWorld {
 protected:
  static constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

  PhysicsTest() {
    physics = &engine.AddModule(std::make_unique<PhysicsWorld>());
    EnterEmpty();
  }

  void Steps(int count) { Step(count, kStep); }

  GameObject& Object(const std::string& name, const Vec3& position, Transform* parent = nullptr) {
    GameObject& object = engine.CreateObject(name, parent);
    object.GetTransform().SetPosition(position);
    return object;
  }
  // A static box; the default is a ground slab whose top is at y = 0.
  BoxCollider& StaticBox(const std::string& name, const Vec3& position = Vec3(0, -0.5f, 0),
                         const Vec3& size = Vec3(20, 1, 20), bool trigger = false) {
    GameObject& object = Object(name, position);
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
  }
  // A body with a box collider; fields are set before the body joins the world.
  Rigidbody& BoxBody(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1),
                     float mass = 1, bool kinematic = false) {
    GameObject& object = Object(name, position);
    object.SetActive(false);
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    auto& body = object.AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.SetKinematic(kinematic);
    object.SetActive(true);
    return body;
  }

  PhysicsWorld* physics = nullptr;
};

}  // namespace dash::test
