// Physics queries for game code: ray casts against the colliders of the running engine's physics
// world, and from the main camera through a screen point (pixels from the bottom-left). Trigger
// colliders are skipped unless asked for. A query sees the world as of the last physics step.
#pragma once

#include <limits>

#include "engine/core/camera.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"

namespace dash {

class Collider;
class Engine;
class Rigidbody;
class Transform;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, or null
  Vec3 point{0};                   // world, metres
  Vec3 normal{0};                  // unit surface normal at the point
  float distance = 0;              // from the ray's origin, metres
  Transform* GetTransform() const;
};

namespace Physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The closest hit along the ray within maxDistance on the layers of the mask. Uses the physics
// world of Engine::Current(); false when there is none or nothing is hit.
bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit,
             QueryTriggers triggers = QueryTriggers::Ignore);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask layerMask = LayerMask::DefaultRaycastLayers());
// Casts from the main camera through `pixel` of the engine's screen; false without a camera.
bool RaycastFromScreen(const Engine& engine, const Vec2& pixel, RaycastHit& hit, float maxDistance = kInfinity,
                       LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
                       QueryTriggers triggers = QueryTriggers::Ignore);

}  // namespace Physics
}  // namespace dash
