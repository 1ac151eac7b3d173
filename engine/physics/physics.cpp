// Ray casts, and the level-data form of layer masks.
#include "engine/physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <LinearMath/btAabbUtil2.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_filters.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace dash {

using physics::ToBt;
using physics::ToGlm;

namespace {

// Longest ray handed to Bullet: a course is well under this, and the hit fraction keeps
// millimetre resolution.
constexpr float kLongestRay = 10000;

// Filters in two stages. needsCollision rejects whole objects by box, trigger flag and layer;
// addSingleResult checks the layer of the collider actually struck, since one body can carry
// several. `world` and `resolve` must be set before the ray test, as addSingleResult uses both
// unchecked.
class ClosestHit : public btCollisionWorld::ClosestRayResultCallback {
 public:
  using Resolve = Collider* (*)(const PhysicsWorld&, const btCollisionObject*, int, int);
  ClosestHit(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {
    const btVector3 d = to - from;
    // The direction is not normalised, so box distances come out as fractions of the ray, directly
    // comparable with m_closestHitFraction. With d.x = 200 the inverse is 0.005, and a face 50 m
    // along x is met at 0.25. A zero component gets a huge value instead of a division by zero.
    inverse = btVector3(d.x() != 0 ? 1 / d.x() : BT_LARGE_FLOAT, d.y() != 0 ? 1 / d.y() : BT_LARGE_FLOAT,
                        d.z() != 0 ? 1 / d.z() : BT_LARGE_FLOAT);
    // Each sign picks the box corner that the ray meets first on that axis: 0 for the minimum, 1
    // for the maximum.
    sign[0] = inverse.x() < 0;
    sign[1] = inverse.y() < 0;
    sign[2] = inverse.z() < 0;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // The broadphase hands over every object (it keeps no ray tree, so that it never allocates):
    // boxes the ray misses, or meets beyond the closest hit so far, are skipped here.
    const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
    btScalar entry = 0;
    if (!btRayAabb2(m_rayFromWorld, inverse, sign, bounds, entry, 0, m_closestHitFraction)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The user index tells what the user pointer refers to, so it must be checked before the cast
    // to Collider.
    if (object->getUserIndex() == physics::kOwnerCollider) {
      const auto* collider = static_cast<const Collider*>(object->getUserPointer());
      if (collider->IsTrigger() && !triggers) return false;
      return mask.Contains(collider->GetGameObject().Layer());
    }
    // A body: its solid colliders are checked one by one as they are hit.
    return object->getUserIndex() == physics::kOwnerBody && proxy->m_collisionFilterGroup != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Both stay -1 when Bullet gives no local shape information.
    int part = -1, index = -1;
    if (result.m_localShapeInfo) {
      part = result.m_localShapeInfo->m_shapePart;
      index = result.m_localShapeInfo->m_triangleIndex;
    }
    Collider* collider = resolve(*world, result.m_collisionObject, part, index);
    // Returning the unchanged fraction discards this hit without shortening the ray. If the
    // closest hit is at 0.6 and a masked-out collider lies at 0.3, one at 0.5 can still be found
    // behind it.
    if (!collider || !mask.Contains(collider->GetGameObject().Layer())) return m_closestHitFraction;
    // Set together with the base class's fraction, point and normal, so `hit` is the collider they
    // belong to.
    hit = collider;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  LayerMask mask;
  bool triggers;
  btVector3 inverse;
  unsigned sign[3];
  const PhysicsWorld* world = nullptr;
  Resolve resolve = nullptr;
  Collider* hit = nullptr;
};

}  // namespace

Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }

// Returns the closest accepted hit; `hit` is written only on success.
bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                           QueryTriggers triggers) const {
  // An infinite or NaN distance becomes the longest ray.
  const float length = std::isfinite(maxDistance) ? std::min(maxDistance, kLongestRay) : kLongestRay;
  const float dirLength = glm::length(ray.direction);
  // Written as !(x > 0) so that a NaN direction length is rejected along with zero.
  if (!(length > 0) || !(dirLength > 0) || !std::isfinite(dirLength)) return false;
  const Vec3 direction = ray.direction / dirLength;
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + direction * length);
  // Static colliders added since the last step are found too (their proxies are made now).
  const_cast<PhysicsWorld*>(this)->AddPendingStatics();
  ClosestHit callback(from, to, layerMask, triggers == QueryTriggers::Collide);
  callback.world = this;
  callback.resolve = [](const PhysicsWorld& w, const btCollisionObject* o, int part, int index) {
    return w.ColliderOf(o, part, index);
  };
  world->rayTest(from, to, callback);
  if (!callback.hasHit() || !callback.hit) return false;
  hit.collider = callback.hit;
  hit.rigidbody = callback.hit->AttachedRigidbody();
  hit.point = ToGlm(callback.m_hitPointWorld);
  const Vec3 normal = ToGlm(callback.m_hitNormalWorld);
  // Normalising a zero vector would give NaN, so a missing normal is reported as zero.
  hit.normal = glm::dot(normal, normal) > 0 ? glm::normalize(normal) : Vec3(0);
  // The fraction is of the clamped length: 0.2 on a 50 m ray is 10 m, whatever the length of
  // ray.direction.
  hit.distance = callback.m_closestHitFraction * length;
  return true;
}

namespace Physics {

// Uses the current engine; without one, or without a physics world, it reports no hit.
bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit, QueryTriggers triggers) {
  const Engine* engine = Engine::Current();
  const PhysicsWorld* world = engine ? PhysicsWorld::Of(*engine) : nullptr;
  return world && world->Raycast(ray, maxDistance, layerMask, hit, triggers);
}

// Triggers are ignored here; callers that want them need the overload taking QueryTriggers.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
  return Raycast(ray, maxDistance, layerMask, hit, QueryTriggers::Ignore);
}

bool RaycastFromScreen(const Engine& engine, const Vec2& pixel, RaycastHit& hit, float maxDistance,
                       LayerMask layerMask, QueryTriggers triggers) {
  // The camera and the world both come from the engine passed in, not from the current one.
  const Camera* camera = Camera::Main(engine);
  const PhysicsWorld* world = PhysicsWorld::Of(engine);
  if (!camera || !world) return false;
  return world->Raycast(camera->ScreenPointToRay(pixel, engine.ScreenSize()), maxDistance, layerMask, hit, triggers);
}

}  // namespace Physics

// On bad input `out` keeps its previous value.
void FieldCodec<LayerMask>::Read(LayerMask& out, const nlohmann::json& v, ReadContext& c) {
  if (v.is_number_integer()) {
    const long long bits = v.get<long long>();
    // The range covers signed and unsigned spellings of the same bits: -1 and 4294967295 both mean
    // every layer, and -5 means every layer but 2.
    if (bits < INT32_MIN || bits > UINT32_MAX) return c.Fail("a layer mask is 32 bits, got " + v.dump());
    out.value = static_cast<uint32_t>(bits);
    return;
  }
  if (!v.is_array()) return c.Fail("expected a layer mask (bits, or a list of layers 0 to 31), got " + JsonKindName(v));
  // Collected in a local so that a bad item cannot leave `out` half filled. [3, 6, 7, 8] gives 8 +
  // 64 + 128 + 256 = 456; repeated layers change nothing, and an empty list gives an empty mask.
  LayerMask mask;
  for (const auto& item : v) {
    if (!item.is_number_integer() || item.get<long long>() < 0 || item.get<long long>() > 31) {
      return c.Fail("a layer is a number from 0 to 31, got " + JsonKindName(item));
    }
    mask.value |= 1u << item.get<int>();
  }
  out = mask;
}

}  // namespace dash
