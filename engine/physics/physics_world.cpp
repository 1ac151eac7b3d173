// The physics world: registration of bodies, colliders and joints, and the fixed step. Contact
// and trigger events are in contact_events.cpp, queries in physics.cpp.
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_filters.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sweep_broadphase.h"

namespace dash {

using physics::ToBt;
using physics::ToGlm;

namespace {

// Bullet's damping is the fraction of velocity lost per second, applied as (1 - d)^dt; ours is a
// rate, applied per step as (1 - drag * dt). Converted so that one fixed step loses the same.
float BulletDamping(float drag, float dt) {
  if (drag <= 0) return 0;
  const float perStep = std::max(0.0f, 1 - drag * dt);
  return std::clamp(1 - std::pow(perStep, 1 / dt), 0.0f, 1.0f);
}

// The sweep-and-prune broadphase preallocates its handles and never allocates as objects move
// (the tree broadphase allocates nodes whenever an object starts or stops moving). Its bounds
// and its first capacity: objects outside the bounds are clamped to its edge (still found,
// slowly); a world that needs more handles gets a broadphase twice as large (ReserveProxies).
constexpr float kWorldExtent = 5000;  // metres from the origin
constexpr unsigned kFirstCapacity = 1024;
// Handles are 32-bit; Bullet keeps one for itself and the edges of a handle take 2 x 3 entries.
constexpr unsigned kLargestCapacity = 1u << 26;

// Below this many, proxies go in one by one; above, sorted in together.
constexpr size_t kBulkProxies = 32;

std::unique_ptr<physics::SweepBroadphase> MakeBroadphase(unsigned capacity) {
  return std::make_unique<physics::SweepBroadphase>(btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                                                    btVector3(kWorldExtent, kWorldExtent, kWorldExtent), capacity);
}

// The box Bullet gives a static object (updateSingleAabb): its shape's, padded for contacts.
void StaticBox(const btCollisionObject& object, btVector3& lo, btVector3& hi) {
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= pad;
  hi += pad;
}

float EffectiveMass(float mass) { return std::max(mass, 1e-4f); }

btVector3 LinearFactor(RigidbodyConstraints c) {
  using RC = RigidbodyConstraints;
  return btVector3(HasAll(c, RC::FreezePositionX) ? 0 : 1, HasAll(c, RC::FreezePositionY) ? 0 : 1,
                   HasAll(c, RC::FreezePositionZ) ? 0 : 1);
}

btVector3 AngularFactor(RigidbodyConstraints c) {
  using RC = RigidbodyConstraints;
  return btVector3(HasAll(c, RC::FreezeRotationX) ? 0 : 1, HasAll(c, RC::FreezeRotationY) ? 0 : 1,
                   HasAll(c, RC::FreezeRotationZ) ? 0 : 1);
}

btTransform ComOffset(const Vec3& centerOfMass) { return btTransform(btQuaternion::getIdentity(), ToBt(centerOfMass)); }

bool SamePose(const Vec3& p0, const Quat& q0, const Vec3& p1, const Quat& q1) {
  return p0 == p1 && q0.x == q1.x && q0.y == q1.y && q0.z == q1.z && q0.w == q1.w;
}

// Inertia about the shape's own origin; concave shapes report none, so their bounds stand in.
btVector3 ShapeInertia(btCollisionShape& shape, float mass) {
  btVector3 inertia(0, 0, 0);
  if (!shape.isConcave()) shape.calculateLocalInertia(mass, inertia);
  if (shape.isConcave() || !(inertia.x() > 0 || inertia.y() > 0 || inertia.z() > 0)) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    inertia = btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(), e.x() * e.x() + e.y() * e.y()) *
              (mass / 12);
  }
  return inertia;
}

// Bullet has no usable cap on angular velocity. This world applies ours where a solver would:
// after the constraints are solved and before positions are integrated, so that a joint sees the
// whole of an impulse (a hinged ring keeps its momentum about the pivot) and no body turns
// faster than its cap even for one step.
class CappedWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  // Bullet damps and predicts every body every step, asleep or not: a resting pile of crates paid
  // two powers and a matrix-to-quaternion round trip per crate. A sleeping body has no velocity
  // (Bullet zeroes it) and its predicted pose is read by nothing before it wakes, when it is
  // predicted again; the powers of a body's damping stay the same while its damping and the step
  // do. Otherwise this is Bullet's own, in its order.
  void predictUnconstraintMotion(btScalar timeStep) override {
    if (damping.size() < static_cast<size_t>(m_nonStaticRigidBodies.size())) {
      damping.resize(static_cast<size_t>(m_nonStaticRigidBodies.size()) * 2);
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody& r = *m_nonStaticRigidBodies[i];
      if (r.isStaticOrKinematicObject()) continue;
      const bool moving = !r.getLinearVelocity().isZero() || !r.getAngularVelocity().isZero();
      if (!moving && !r.isActive()) continue;
      if (moving) damping[static_cast<size_t>(i)].Apply(r, timeStep);
      r.predictIntegratedTransform(timeStep, r.getInterpolationWorldTransform());
    }
  }

  // Bullet predicts every awake body's next pose here to see whether it moves further than its
  // swept-collision threshold, and only such a body makes predictive contacts. No body here has a
  // threshold, so unless one does, what is left of Bullet's pass is the reset of the hit fractions.
  void createPredictiveContacts(btScalar timeStep) override {
    bool sweeps = m_predictiveManifolds.size() > 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody& r = *m_nonStaticRigidBodies[i];
      r.setHitFraction(1);
      sweeps = sweeps || r.getCcdSquareMotionThreshold() != 0;
    }
    if (sweeps) btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
  }

 private:
  // btRigidBody::applyDamping with its powers kept (its additional damping is never switched on).
  // An entry is checked against the values it was worked out from, whichever body is at its index.
  struct StepDamping {
    float step = -1, linear = -1, angular = -1;
    float keepLinear = 1, keepAngular = 1;
    void Apply(btRigidBody& r, btScalar timeStep) {
      if (step != timeStep || linear != r.getLinearDamping() || angular != r.getAngularDamping()) {
        step = timeStep;
        linear = r.getLinearDamping();
        angular = r.getAngularDamping();
        keepLinear = btPow(btScalar(1) - linear, timeStep);
        keepAngular = btPow(btScalar(1) - angular, timeStep);
      }
      r.setLinearVelocity(r.getLinearVelocity() * keepLinear);
      r.setAngularVelocity(r.getAngularVelocity() * keepAngular);
    }
  };
  std::vector<StepDamping> damping;

 protected:
  void integrateTransforms(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* r = m_nonStaticRigidBodies[i];
      // Bullet integrates awake bodies only, and zeroes a sleeping body's velocities after the step.
      if (!r->isActive() || r->getUserIndex() != physics::kOwnerBody || r->isStaticOrKinematicObject()) continue;
      const float limit = std::max(0.0f, static_cast<const Rigidbody*>(r->getUserPointer())->MaxAngularVelocity());
      const btVector3 w = r->getAngularVelocity();
      const float length2 = w.length2();
      if (length2 > limit * limit) r->setAngularVelocity(w * (limit / std::sqrt(length2)));
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  }
};

class AwakeDispatcher : public btCollisionDispatcher {
 public:
  // Hears of every new manifold after it is added to the list (its place is its m_index1a), and
  // of every manifold to go before Bullet moves the last one into its place.
  struct Listener {
    std::function<void(const btPersistentManifold&)> made, releasing;
  };

  explicit AwakeDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {}
  void Listen(Listener value) { listener = std::move(value); }

  btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override {
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(b0, b1);
    if (listener.made) listener.made(*manifold);
    return manifold;
  }

  void releaseManifold(btPersistentManifold* manifold) override {
    if (listener.releasing) listener.releasing(*manifold);
    btCollisionDispatcher::releaseManifold(manifold);
  }

  // Bullet visits every overlapping pair every step and only then finds that two sleeping (or
  // static) objects need no collision test: a resting pile of crates paid a callback chain per
  // pair. Here such pairs are passed over first; every other pair goes to the near callback as in
  // Bullet, in the same order (the callback adds and removes no pairs).
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                 btDispatcher*) override {
    if (info.m_deterministicOverlappingPairs) {
      btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, this);
      return;
    }
    btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
    const btNearCallback nearCallback = getNearCallback();
    for (int i = 0; i < pairs.size(); ++i) {
      btBroadphasePair& pair = pairs[i];
      const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      if (!a->isActive() && !b->isActive()) continue;  // needsCollision's first answer
      nearCallback(pair, *this, info);
    }
  }

 private:
  Listener listener;
};

constexpr int kJointedSolverIterations = 20;
constexpr int kLooseSolverIterations = 10;
// Iterating stops once no row changed by more than about 3 mm/s (Bullet's least-squares residual
// of the iteration), or 0.3 mm/s in a jointed island.
constexpr float kLooseResidual = 1e-5f;
constexpr float kJointedResidual = 1e-7f;

// Bodies that touch are solved together, island by island. An island held together by joints gets
// 20 iterations: a ragdoll's chain stays joined when it lands and its limbs come to rest on the
// ground. Loose bodies (crates, props, piles of them) settle as well with 10, which halves the
// cost of a pile that is still awake. Both stop early once they have converged, except a jointed
// island that touches something: a ragdoll on the ground needs every iteration to come to rest
// (stopped early there, fewer lay still), while one in the air (falling, a ring hanging from its
// hinge) converges in a few.
class IslandSolver : public btSequentialImpulseConstraintSolver {
 public:
  btScalar solveGroup(btCollisionObject** objects, int objectCount, btPersistentManifold** manifolds, int manifoldCount,
                      btTypedConstraint** constraints, int constraintCount, const btContactSolverInfo& info,
                      btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override {
    btContactSolverInfo own = info;
    own.m_numIterations = constraintCount > 0 ? kJointedSolverIterations : kLooseSolverIterations;
    bool touches = false;
    for (int i = 0; i < manifoldCount && !touches; ++i) touches = manifolds[i]->getNumContacts() > 0;
    if (constraintCount == 0) {
      own.m_leastSquaresResidualThreshold = kLooseResidual;
    } else if (!touches) {
      own.m_leastSquaresResidualThreshold = kJointedResidual;
    }
    return btSequentialImpulseConstraintSolver::solveGroup(objects, objectCount, manifolds, manifoldCount, constraints,
                                                           constraintCount, own, debugDrawer, dispatcher);
  }
};

template <class T>
void Erase(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  // What the contact scan keeps of each manifold follows Bullet's list of them.
  auto awake = std::make_unique<AwakeDispatcher>(configuration.get());
  awake->Listen({[this](const btPersistentManifold& m) { ManifoldMade(m); },
                 [this](const btPersistentManifold& m) { ManifoldReleasing(m); }});
  dispatcher = std::move(awake);
  broadphaseCapacity = kFirstCapacity;
  broadphase = MakeBroadphase(broadphaseCapacity);
  solver = std::make_unique<IslandSolver>();
  world = std::make_unique<CappedWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                    configuration.get());
  world->setGravity(ToBt(gravity));
  // Polyhedra (boxes, hulls) against polyhedra and triangles are clipped face against face, which
  // rests flat things flat; GJK alone gives one or two points and makes them creep.
  world->getDispatchInfo().m_enableSatConvex = true;
  world->getSolverInfo().m_numIterations = kJointedSolverIterations;
  world->getSolverInfo().m_minimumSolverBatchSize = 1;
  // Static objects sleep and are re-boxed only when moved (SyncPoses), not every step.
  world->setForceUpdateAllAabbs(false);
  bodies.reserve(64);
  colliders.reserve(256);
  joints.reserve(32);
  touching.reserve(256);
  scanned.reserve(256);
  sortedScratch.reserve(256);
  pairOrder.reserve(256);
  packedOrder.reserve(256);
  lastScanKeys.reserve(256);
  pendingExits.reserve(32);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave on disable; whatever is still here is unlinked without calls.
  for (Joint* j : joints) {
    ReleaseJoint(*j);
    j->world = nullptr;
  }
  joints.clear();
  // The whole broadphase goes: static colliders are not taken out of it one by one.
  for (Collider* c : colliders) {
    if (!c) continue;
    if (!c->body && c->object) {
      c->object->setBroadphaseHandle(nullptr);
      c->object.reset();
    } else {
      Detach(*c);
    }
    c->world = nullptr;
    c->changedIndex = -1;
  }
  colliders.clear();
  changedColliders.clear();
  retired.clear();
  pendingStatics.clear();
  for (Rigidbody* b : bodies) {
    if (b->body->getBroadphaseHandle()) world->removeRigidBody(b->body.get());
    b->body.reset();
    b->compound.reset();
    b->emptyShape.reset();
    b->world = nullptr;
  }
  bodies.clear();
  touching.clear();
  // What is left goes with Bullet's world, after this world's lists.
  static_cast<AwakeDispatcher*>(dispatcher.get())->Listen({});
}

PhysicsWorld* PhysicsWorld::Of(const Engine& engine) { return engine.GetModule<PhysicsWorld>(); }

void PhysicsWorld::SetGravity(const Vec3& value) {
  gravity = value;
  world->setGravity(ToBt(value));
  for (Rigidbody* b : bodies) {
    const bool pulled = b->applied.useGravity && !b->applied.isKinematic;
    b->body->setGravity(pulled ? ToBt(gravity) : btVector3(0, 0, 0));
    b->body->activate();
  }
}

// --- registration --------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindOwner(Collider& collider, const Rigidbody* excluded) const {
  for (Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
    for (const auto& component : t->GetGameObject().Components()) {
      auto* body = ComponentAs<Rigidbody>(component.get());
      if (body && body != excluded && body->world == this && body->body) return body;
    }
  }
  return nullptr;
}

bool PhysicsWorld::BuildShape(Collider& c) {
  float params[Collider::kMaxShapeParams];
  const int count = c.ShapeParams(params);
  const Transform& t = c.GetTransform();
  const Vec3 scale = glm::abs(t.LossyScale());
  c.shape.reset();
  if (c.SharesShape() && count <= Collider::kMaxShapeParams) {
    ShapeKey key{};
    key[0] = c.TypeId();
    std::memcpy(&key[1], &scale, sizeof(float) * 3);
    std::memcpy(&key[4], params, sizeof(float) * static_cast<size_t>(count));
    std::weak_ptr<btCollisionShape>& cached = sharedShapes[key];
    c.shape = cached.lock();
    if (!c.shape) {
      c.shape = c.CreateShape(scale);
      cached = c.shape;
      // Forget the shapes nobody uses any more once they are as many as those in use.
      if (sharedShapes.size() > 64 && ++expiredShapeChecks > sharedShapes.size()) {
        expiredShapeChecks = 0;
        std::erase_if(sharedShapes, [](const auto& entry) { return entry.second.expired(); });
      }
    }
  } else {
    c.shape = c.CreateShape(scale);
  }
  std::copy(params, params + count, c.builtParams);
  c.builtParamCount = count;
  c.builtScale = scale;
  c.builtTrigger = c.isTrigger;
  c.builtCenter = c.center;
  return c.shape != nullptr;
}

void PhysicsWorld::PoseInBody(const Collider& c, const Rigidbody& b, Vec3& position, Quat& rotation) const {
  const Transform& bt = b.GetTransform();
  const Quat inverse = glm::conjugate(bt.Rotation());
  const Transform& ct = c.GetTransform();
  position = inverse * (ct.TransformPoint(c.center) - bt.Position()) - b.centerOfMass;
  rotation = glm::normalize(inverse * ct.Rotation());
}

void PhysicsWorld::Attach(Collider& c, Rigidbody* owner) {
  ++attachments;
  c.body = owner;
  c.childIndex = -1;
  if (!c.shape) return;  // unusable data: the collider stays out of the simulation
  if (owner && !c.isTrigger) {
    owner->solids.push_back(&c);
    return;  // the caller rebuilds the body
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.shape.get());
  object->setUserIndex(physics::kOwnerCollider);
  object->setUserPointer(&c);
  int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  int group = 0, mask = 0;
  if (owner) {
    // A trigger riding on a body: moved with it every step, never asleep.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    group = physics::kGroupBodyTrigger;
    mask = physics::kMaskBodyTrigger;
    owner->triggers.push_back(&c);
    object->setIgnoreCollisionCheck(owner->body.get(), true);
    owner->body->setIgnoreCollisionCheck(object.get(), true);
    object->setCollisionFlags(flags);
    object->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    group = c.isTrigger ? physics::kGroupStaticTrigger : physics::kGroupStatic;
    mask = c.isTrigger ? physics::kMaskStaticTrigger : physics::kMaskStatic;
    object->setCollisionFlags(flags);
    const Transform& t = c.GetTransform();
    c.syncedPosition = t.TransformPoint(c.center);
    c.syncedRotation = t.Rotation();
    object->setWorldTransform(ToBt(c.syncedPosition, c.syncedRotation));
  }
  if (!ReserveProxies(1)) {
    if (owner) {
      owner->body->setIgnoreCollisionCheck(object.get(), false);
      Erase(owner->triggers, &c);
    }
    return;
  }
  c.object = std::move(object);
  if (owner) {
    world->addCollisionObject(c.object.get(), group, mask);
    // The sweep-and-prune broadphase records a proxy's box only from setAabb; ray casts read it.
    world->updateSingleAabb(c.object.get());
  } else {
    // Static colliders get their proxies together before the next step or query (a scene's
    // worth at once), and are no part of Bullet's list of objects, which the world walks several
    // times every step (boxes, islands, activation): what stands still costs nothing per step.
    c.object->forceActivationState(ISLAND_SLEEPING);
    c.pendingIndex = static_cast<int>(pendingStatics.size());
    pendingStatics.push_back(PendingStatic{&c, group, mask});
  }
}

void PhysicsWorld::AddPendingStatics() {
  if (pendingStatics.empty()) return;
  std::vector<physics::SweepBroadphase::NewProxy> proxies;
  proxies.reserve(pendingStatics.size());
  for (const PendingStatic& p : pendingStatics) {
    if (!p.collider) continue;
    p.collider->pendingIndex = -1;
    physics::SweepBroadphase::NewProxy proxy{p.collider->object.get(), {}, {}, p.group, p.mask};
    StaticBox(*proxy.object, proxy.aabbMin, proxy.aabbMax);
    proxies.push_back(proxy);
  }
  pendingStatics.clear();
  if (!ReserveProxies(static_cast<unsigned>(proxies.size()))) {
    for (auto& p : proxies) static_cast<Collider*>(p.object->getUserPointer())->object.reset();
    return;
  }
  if (proxies.size() >= kBulkProxies) {
    broadphase->AddMany(proxies, dispatcher.get());
    return;
  }
  for (const auto& p : proxies) {
    p.object->setBroadphaseHandle(broadphase->createProxy(p.aabbMin, p.aabbMax, p.object->getCollisionShape()->getShapeType(),
                                                          p.object, p.group, p.mask, dispatcher.get()));
    world->updateSingleAabb(p.object);
  }
}

void PhysicsWorld::RetireStaticObject(std::unique_ptr<btCollisionObject> object, std::shared_ptr<btCollisionShape> shape) {
  // Out of every pair now, and never paired or hit again; the handle itself is given back with
  // the others at the next step (many at once, as at a scene change, rebuild the broadphase).
  btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  object->setUserIndex(0);
  object->setUserPointer(nullptr);
  if (proxy) {
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
  }
  retired.push_back(Retired{std::move(object), std::move(shape)});
}

void PhysicsWorld::ReleaseRetired() {
  if (retired.empty()) return;
  const unsigned live = broadphase->getNumHandles() - static_cast<unsigned>(retired.size());
  if (retired.size() >= kBulkProxies && retired.size() > live) {
    RebuildBroadphase(broadphaseCapacity);
    return;
  }
  for (Retired& r : retired) {
    if (btBroadphaseProxy* proxy = r.object->getBroadphaseHandle()) broadphase->destroyProxy(proxy, dispatcher.get());
    r.object->setBroadphaseHandle(nullptr);
  }
  retired.clear();
}

bool PhysicsWorld::ReserveProxies(unsigned count) {
  const unsigned wanted = broadphase->getNumHandles() + count;
  if (wanted <= broadphaseCapacity) return true;
  unsigned capacity = broadphaseCapacity;
  while (capacity < wanted && capacity < kLargestCapacity) capacity *= 2;
  if (capacity < wanted) {
    Log::Error("the physics world is full (" + std::to_string(kLargestCapacity) +
               " colliders and bodies): this one stays out of the simulation");
    return false;
  }
  RebuildBroadphase(capacity);
  return true;
}

void PhysicsWorld::RebuildBroadphase(unsigned capacity) {
  struct Entry {
    btCollisionObject* object;
    int group, mask;
    bool inWorld;
  };
  std::vector<Entry> entries;
  entries.reserve(broadphase->getNumHandles());
  btCollisionObjectArray& inWorld = world->getCollisionObjectArray();
  for (int i = 0; i < inWorld.size(); ++i) {
    const btBroadphaseProxy* proxy = inWorld[i]->getBroadphaseHandle();
    if (proxy) entries.push_back({inWorld[i], proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask, true});
  }
  for (Collider* c : colliders) {
    if (!c || c->body || !c->object || !c->object->getBroadphaseHandle()) continue;
    const btBroadphaseProxy* proxy = c->object->getBroadphaseHandle();
    entries.push_back({c->object.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask, false});
  }
  // Pairs (and their contact points) go with the old broadphase; the next step finds them again.
  btOverlappingPairCache* pairs = broadphase->getOverlappingPairCache();
  btBroadphasePairArray& pairArray = pairs->getOverlappingPairArray();
  for (int i = 0; i < pairArray.size(); ++i) pairs->cleanOverlappingPair(pairArray[i], dispatcher.get());
  for (Entry& e : entries) e.object->setBroadphaseHandle(nullptr);
  for (Retired& r : retired) r.object->setBroadphaseHandle(nullptr);
  retired.clear();
  broadphase = MakeBroadphase(capacity);
  broadphaseCapacity = capacity;
  world->setBroadphase(broadphase.get());
  std::vector<physics::SweepBroadphase::NewProxy> proxies;
  proxies.reserve(entries.size());
  for (Entry& e : entries) {
    physics::SweepBroadphase::NewProxy proxy{e.object, {}, {}, e.group, e.mask};
    StaticBox(*e.object, proxy.aabbMin, proxy.aabbMax);
    proxies.push_back(proxy);
  }
  broadphase->AddMany(proxies, dispatcher.get());
  // Bodies get Bullet's own box (swept for fast ones).
  for (Entry& e : entries) {
    if (e.inWorld) world->updateSingleAabb(e.object);
  }
}

void PhysicsWorld::Detach(Collider& c) {
  Rigidbody* owner = c.body;
  if (c.object) {
    if (owner) {
      owner->body->setIgnoreCollisionCheck(c.object.get(), false);
      Erase(owner->triggers, &c);
    }
    if (owner) {
      world->removeCollisionObject(c.object.get());
      c.object.reset();
    } else if (c.pendingIndex >= 0) {
      pendingStatics[static_cast<size_t>(c.pendingIndex)].collider = nullptr;
      c.pendingIndex = -1;
      c.object.reset();
    } else {
      RetireStaticObject(std::move(c.object), c.shape);
    }
  } else if (owner) {
    Erase(owner->solids, &c);
  }
  c.body = nullptr;
  c.childIndex = -1;
}

void PhysicsWorld::ComputeMassProperties(Rigidbody& b) {
  struct Part {
    Vec3 position;
    Quat rotation;
    float volume;
    btCollisionShape* shape;
  };
  // At most a handful of colliders per body; a small fixed buffer keeps this allocation-free.
  constexpr int kMaxParts = 32;
  Part parts[kMaxParts];
  int count = 0;
  float totalVolume = 0;
  b.centerOfMass = Vec3(0);
  for (const std::vector<Collider*>* list : {&b.solids, &b.triggers}) {
    for (Collider* c : *list) {
      if (count == kMaxParts || !c->shape) continue;
      Part& p = parts[count++];
      PoseInBody(*c, b, p.position, p.rotation);  // centre of mass still 0: object frame
      p.volume = std::max(0.0f, c->Volume(c->builtScale));
      p.shape = c->shape.get();
      totalVolume += p.volume;
    }
  }
  const float mass = EffectiveMass(b.mass);
  if (count == 0) {
    b.localInertia = Vec3(0.1f * mass);  // a solid ball of radius 0.5 m
    return;
  }
  Vec3 com(0);
  for (int i = 0; i < count; ++i) {
    com += parts[i].position * (totalVolume > 0 ? parts[i].volume / totalVolume : 1.0f / count);
  }
  Vec3 inertia(0);
  for (int i = 0; i < count; ++i) {
    const float share = totalVolume > 0 ? parts[i].volume / totalVolume : 1.0f / count;
    const float m = mass * share;
    const btVector3 own = ShapeInertia(*parts[i].shape, m);
    // Diagonal of R * diag(own) * R^T, plus the parallel-axis term.
    const glm::mat3 r = glm::mat3_cast(parts[i].rotation);
    for (int k = 0; k < 3; ++k) {
      for (int j = 0; j < 3; ++j) inertia[k] += r[j][k] * r[j][k] * own[j];
    }
    const Vec3 d = parts[i].position - com;
    const float d2 = glm::dot(d, d);
    inertia += m * (Vec3(d2) - d * d);
  }
  b.centerOfMass = com;
  b.localInertia = glm::max(inertia, Vec3(1e-6f * mass));
}

void PhysicsWorld::AddBodyToWorld(Rigidbody& b) {
  btRigidBody& r = *b.body;
  const Rigidbody::Applied& s = b.applied;
  int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (s.isKinematic) {
    r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    r.setMassProps(0, btVector3(0, 0, 0));
  } else {
    r.setCollisionFlags(flags);
    r.setMassProps(EffectiveMass(s.mass), ToBt(b.localInertia));
  }
  r.updateInertiaTensor();
  r.setGravity(s.useGravity && !s.isKinematic ? ToBt(gravity) : btVector3(0, 0, 0));
  r.setDamping(BulletDamping(s.drag, fixedDelta), BulletDamping(s.angularDrag, fixedDelta));
  r.setLinearFactor(LinearFactor(s.constraints));
  r.setAngularFactor(AngularFactor(s.constraints));
  r.setSleepingThresholds(std::max(0.0f, s.sleepVelocity), std::max(0.0f, s.sleepAngularVelocity));
  int group = 0, mask = 0;
  if (b.solids.empty() || (s.isRagdollBone && s.isKinematic)) {
    // Meets nothing.
  } else if (s.isRagdollBone) {
    group = physics::kGroupRagdoll;
    mask = physics::kMaskRagdoll;
  } else {
    group = physics::kGroupBody;
    mask = physics::kMaskBody;
  }
  if (!ReserveProxies(1)) return;
  world->addRigidBody(&r, group, mask);
  world->updateSingleAabb(&r);
  if (s.isKinematic) {
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    r.forceActivationState(ACTIVE_TAG);
    r.activate(true);
  }
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
  btRigidBody& r = *b.body;
  const bool inWorld = r.getBroadphaseHandle() != nullptr;
  // The object's pose: Bullet's when the body is simulated, else the transform's.
  btTransform objectPose = ToBt(b.GetTransform().Position(), b.GetTransform().Rotation());
  if (inWorld) {
    objectPose = r.getWorldTransform() * ComOffset(b.centerOfMass).inverse();
    world->removeRigidBody(&r);
  }
  const btVector3 linear = r.getLinearVelocity();
  const btVector3 angular = r.getAngularVelocity();
  const Vec3 oldCom = b.centerOfMass;

  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  ComputeMassProperties(b);
  for (size_t i = 0; i < b.solids.size(); ++i) {
    Collider& c = *b.solids[i];
    c.childIndex = static_cast<int>(i);
    PoseInBody(c, b, c.syncedPosition, c.syncedRotation);
    b.compound->addChildShape(ToBt(c.syncedPosition, c.syncedRotation), c.shape.get());
  }
  b.compound->recalculateLocalAabb();
  // One collider sitting on the centre of mass (the usual case) is used as it is: Bullet's compound
  // algorithm costs more and allocates a manifold list every step while it touches anything.
  b.direct = b.solids.size() == 1 && glm::dot(b.solids[0]->syncedPosition, b.solids[0]->syncedPosition) < 1e-12f &&
             std::abs(std::abs(b.solids[0]->syncedRotation.w) - 1) < 1e-7f;
  if (b.solids.empty()) {
    r.setCollisionShape(b.emptyShape.get());
  } else if (b.direct) {
    r.setCollisionShape(b.solids[0]->shape.get());
  } else {
    r.setCollisionShape(b.compound.get());
  }
  const btTransform pose = objectPose * ComOffset(b.centerOfMass);
  r.setWorldTransform(pose);
  r.setInterpolationWorldTransform(pose);
  AddBodyToWorld(b);
  if (!b.applied.isKinematic) {
    r.setLinearVelocity(linear);
    r.setAngularVelocity(angular);
  }
  PlaceBodyTriggers(b);
  // Joints hold pivots in the centre-of-mass frame: remake them when it moved.
  if (oldCom != b.centerOfMass) ReleaseJoints(b);
}

void PhysicsWorld::Add(Rigidbody& b) {
  if (b.world) return;
  b.world = this;
  b.applied = b.Wanted();
  b.compound = std::make_unique<btCompoundShape>(false);
  b.emptyShape = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(EffectiveMass(b.mass), nullptr, b.emptyShape.get(), btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(physics::kOwnerBody);
  b.body->setUserPointer(&b);
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  const Transform& t = b.GetTransform();
  b.syncedPosition = t.Position();
  b.syncedRotation = t.Rotation();
  b.centerOfMass = Vec3(0);
  b.body->setWorldTransform(ToBt(b.syncedPosition, b.syncedRotation));
  b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  b.hasMoveTarget = false;

  // Take over the colliders that now belong to this body, from the static world or an outer body:
  // those on its object and below, in the order they came into the world.
  std::vector<Collider*> below;
  CollidersBelow(b.GetTransform(), below);
  std::sort(below.begin(), below.end(), [](const Collider* x, const Collider* y) { return x->listIndex < y->listIndex; });
  std::vector<Rigidbody*> previousOwners;
  for (Collider* c : below) {
    if (FindOwner(*c, nullptr) != &b) continue;
    if (c->body && std::find(previousOwners.begin(), previousOwners.end(), c->body) == previousOwners.end()) {
      previousOwners.push_back(c->body);
    }
    Detach(*c);
    Attach(*c, &b);
  }
  for (Rigidbody* previous : previousOwners) RebuildBody(*previous);
  RebuildBody(b);
  bodies.push_back(&b);
  if (!b.applied.isKinematic) {
    const btVector3 lf = LinearFactor(b.applied.constraints), af = AngularFactor(b.applied.constraints);
    b.body->setLinearVelocity(ToBt(b.velocity) * lf);
    b.body->setAngularVelocity(ToBt(b.angularVelocity) * af);
  }
}

void PhysicsWorld::Remove(Rigidbody& b) {
  if (b.world != this) return;
  ReleaseJoints(b);
  b.velocity = ToGlm(b.body->getLinearVelocity());
  b.angularVelocity = ToGlm(b.body->getAngularVelocity());
  // Its colliders go to the next body up, or become static again.
  std::vector<Collider*> members(b.solids);
  members.insert(members.end(), b.triggers.begin(), b.triggers.end());
  std::vector<Rigidbody*> newOwners;
  for (Collider* c : members) {
    Detach(*c);
    Rigidbody* owner = FindOwner(*c, &b);
    Attach(*c, owner);
    if (owner && std::find(newOwners.begin(), newOwners.end(), owner) == newOwners.end()) newOwners.push_back(owner);
  }
  for (Rigidbody* owner : newOwners) RebuildBody(*owner);
  if (b.body->getBroadphaseHandle()) world->removeRigidBody(b.body.get());
  b.body.reset();
  b.compound.reset();
  b.emptyShape.reset();
  b.solids.clear();
  b.triggers.clear();
  b.world = nullptr;
  b.hasPending = false;
  b.hasMoveTarget = false;
  Erase(bodies, &b);
}

void PhysicsWorld::CollidersBelow(Transform& root, std::vector<Collider*>& out) const {
  for (const auto& component : root.GetGameObject().Components()) {
    if (auto* c = ComponentAs<Collider>(component.get()); c && c->world == this) out.push_back(c);
  }
  for (Transform* child : root.Children()) CollidersBelow(*child, out);
}

void PhysicsWorld::CloseColliderGaps() {
  if (colliderGaps == 0) return;
  std::erase(colliders, nullptr);
  for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->listIndex = static_cast<int>(i);
  colliderGaps = 0;
}

void PhysicsWorld::Add(Collider& c) {
  if (c.world) return;
  c.world = this;
  BuildShape(c);
  Rigidbody* owner = FindOwner(c, nullptr);
  Attach(c, owner);
  if (owner) RebuildBody(*owner);
  c.GetTransform().ClearChanged();
  c.listIndex = static_cast<int>(colliders.size());
  colliders.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
  if (c.world != this) return;
  EndPairsOf(c);
  Rigidbody* owner = c.body;
  Detach(c);
  if (owner) RebuildBody(*owner);
  c.world = nullptr;
  if (c.changedIndex >= 0) {
    changedColliders[static_cast<size_t>(c.changedIndex)] = nullptr;
    c.changedIndex = -1;
  }
  // Left as a gap, closed at the next step: a scene of thousands leaves without a search each.
  colliders[static_cast<size_t>(c.listIndex)] = nullptr;
  c.listIndex = -1;
  ++colliderGaps;
  DrainPendingExits();
}

void PhysicsWorld::Add(Joint& j) {
  if (j.world) return;
  j.world = this;
  joints.push_back(&j);
}

void PhysicsWorld::Remove(Joint& j) {
  if (j.world != this) return;
  ReleaseJoint(j);
  j.world = nullptr;
  Erase(joints, &j);
}

void PhysicsWorld::ReleaseJoint(Joint& j) {
  if (!j.constraint) return;
  world->removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.madeWithA = j.madeWithB = nullptr;
}

void PhysicsWorld::ReleaseJoints(const Rigidbody& b) {
  for (Joint* j : joints) {
    if (j->constraint && (j->madeWithA == &b || j->madeWithB == &b)) ReleaseJoint(*j);
  }
}

bool PhysicsWorld::MakeJoint(Joint& j) {
  Rigidbody* a = j.GetComponent<Rigidbody>();
  if (!a || a->world != this || !a->body) return false;
  Rigidbody* b = j.connectedBody.Get();
  if (b == a) b = nullptr;
  if (b && (b->world != this || !b->body)) return false;  // wait until it is in the world

  const Transform& t = j.GetTransform();
  const Vec3 anchorWorld = t.TransformPoint(j.anchor);
  Vec3 axis = t.TransformDirection(j.axis);
  if (glm::dot(axis, axis) < 1e-12f) axis = t.TransformDirection(Vec3(1, 0, 0));
  axis = glm::normalize(axis);
  Vec3 secondary = t.TransformDirection(j.SecondaryAxis());
  secondary -= axis * glm::dot(axis, secondary);
  if (glm::dot(secondary, secondary) < 1e-8f) {
    secondary = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    secondary = secondary - axis * glm::dot(axis, secondary);
  }
  secondary = glm::normalize(secondary);

  // The pivots are taken from the objects' poses, as the anchor is: a kinematic body that the
  // animation carries may not have been synced yet this step, and its Bullet pose would put the
  // pivot where the bone was (a forearm joined a whole forearm away from its elbow).
  auto toBody = [](const Rigidbody* body, const Vec3& point, const Vec3& dir, const Vec3& dir2, Vec3& localPoint,
                   Vec3& localDir, Vec3& localDir2) {
    if (!body) {
      localPoint = point;
      localDir = dir;
      localDir2 = dir2;
      return;
    }
    const Transform& bt = body->GetTransform();
    const btTransform inverse = (ToBt(bt.Position(), bt.Rotation()) * ComOffset(body->centerOfMass)).inverse();
    localPoint = ToGlm(inverse * ToBt(point));
    localDir = ToGlm(inverse.getBasis() * ToBt(dir));
    localDir2 = ToGlm(inverse.getBasis() * ToBt(dir2));
  };
  Joint::Frames frames{};
  frames.a = a->body.get();
  frames.b = b ? b->body.get() : nullptr;
  toBody(a, anchorWorld, axis, secondary, frames.pivotA, frames.axisA, frames.secondaryA);
  toBody(b, anchorWorld, axis, secondary, frames.pivotB, frames.axisB, frames.secondaryB);
  j.constraint = j.Create(frames);
  if (!j.constraint) return false;
  world->addConstraint(j.constraint.get(), true);
  j.madeWithA = a;
  j.madeWithB = b;
  j.pivotInB = frames.pivotB;
  return true;
}

void PhysicsWorld::ApplySettings(Rigidbody& b) {
  if (b.world != this || !b.body) return;
  const Rigidbody::Applied wanted = b.Wanted();
  if (wanted == b.applied) return;
  const bool kinematicChanged = wanted.isKinematic != b.applied.isKinematic;
  btRigidBody& r = *b.body;
  btVector3 linear = r.getLinearVelocity();
  btVector3 angular = r.getAngularVelocity();
  if (kinematicChanged) {
    // Either way the body starts from rest: a kinematic body's velocity is only its last move.
    linear.setZero();
    angular.setZero();
    b.hasMoveTarget = false;
    r.setInterpolationWorldTransform(r.getWorldTransform());
  }
  b.applied = wanted;
  // Bullet only takes a change of kind (and of filters) through removal and re-adding.
  if (r.getBroadphaseHandle()) world->removeRigidBody(&r);
  r.clearForces();
  AddBodyToWorld(b);
  if (!wanted.isKinematic) {
    r.setLinearVelocity(linear * LinearFactor(wanted.constraints));
    r.setAngularVelocity(angular * AngularFactor(wanted.constraints));
  } else {
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Teleport(Rigidbody& b, const Vec3& position, const Quat& rotation) {
  b.syncedPosition = position;
  b.syncedRotation = rotation;
  b.hasMoveTarget = false;
  if (b.world != this || !b.body) return;
  btRigidBody& r = *b.body;
  const btTransform pose = ToBt(position, rotation) * ComOffset(b.centerOfMass);
  r.setWorldTransform(pose);
  r.setInterpolationWorldTransform(pose);  // no velocity from the jump, no snap back
  if (!b.applied.isKinematic) r.activate(true);
  if (r.getBroadphaseHandle()) world->updateSingleAabb(&r);
  PlaceBodyTriggers(b);
}

// --- the step ------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(Engine&, float dt) {
  if (dt <= 0) return;
  fixedDelta = dt;
  inStep = true;
  ReleaseRetired();
  CloseColliderGaps();
  SyncSettingsAndShapes();
  SyncPoses();  // and the queued forces
  AddPendingStatics();
  PrepareJoints();
  world->stepSimulation(dt, 0, dt);  // the angular cap is applied inside (CappedWorld)
  WriteBack();
  ++steps;
  inStep = false;
  ScanPairs();
  DiffPairs();
  Dispatch();
}

void PhysicsWorld::MarkChanged(Collider& c) {
  if (c.world != this || c.changedIndex >= 0) return;
  c.changedIndex = static_cast<int>(changedColliders.size());
  changedColliders.push_back(&c);
}

void PhysicsWorld::SyncSettingsAndShapes() {
  // The colliders whose fields were set, then those whose transforms changed: the fields of the
  // others are as they were built.
  for (size_t i = 0; i < changedColliders.size(); ++i) {
    Collider* c = changedColliders[i];
    if (!c) continue;
    c->changedIndex = -1;
    SyncCollider(*c, true);
  }
  changedColliders.clear();
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider* c = colliders[i];
    if (c && c->GetTransform().HasChanged()) SyncCollider(*c, false);
  }
  for (Joint* j : joints) {
    if (!j->constraint) MakeJoint(*j);
  }
}

void PhysicsWorld::SyncCollider(Collider& c, bool marked) {
  bool rebuild = false, rehome = false;
  if (marked) {
    float params[Collider::kMaxShapeParams];
    const int count = c.ShapeParams(params);
    rebuild = count != c.builtParamCount || !std::equal(params, params + count, c.builtParams);
    // A new centre moves the collider in its body, or a static one in the world.
    rehome = c.isTrigger != c.builtTrigger || c.center != c.builtCenter;
  }
  Rigidbody* owner = c.body;
  const Transform& t = c.GetTransform();
  const bool moved = t.HasChanged();
  if (moved) {
    // A change of parent (or of scale) shows as a changed transform.
    if (glm::abs(t.LossyScale()) != c.builtScale) rebuild = true;
    owner = FindOwner(c, nullptr);
    if (owner != c.body) rehome = true;
  }
  if (rebuild || rehome) {
    Rigidbody* previous = c.body;
    Detach(c);
    if (rebuild || !c.shape) BuildShape(c);
    c.builtTrigger = c.isTrigger;
    c.builtCenter = c.center;
    Attach(c, owner);
    if (previous && previous != owner) RebuildBody(*previous);
    if (owner) RebuildBody(*owner);
  }
  // A static collider's pose in the same pass: one visit per collider and step.
  if (moved && !c.body && c.object) SyncStaticPose(c);
}

void PhysicsWorld::PlaceBodyTriggers(Rigidbody& b) {
  if (b.triggers.empty() || !b.body) return;
  const btTransform& bodyPose = b.body->getWorldTransform();
  for (Collider* c : b.triggers) {
    PoseInBody(*c, b, c->syncedPosition, c->syncedRotation);
    const btTransform pose = bodyPose * ToBt(c->syncedPosition, c->syncedRotation);
    c->object->setWorldTransform(pose);
    c->object->setInterpolationWorldTransform(pose);
    world->updateSingleAabb(c->object.get());
  }
}

void PhysicsWorld::SyncPoses() {
  for (Rigidbody* b : bodies) {
    btRigidBody& r = *b->body;
    Transform& t = b->GetTransform();
    if (b->hasMoveTarget && b->applied.isKinematic) {
      // Only the current pose moves: Bullet derives the velocity of the move from the step.
      r.setWorldTransform(ToBt(b->movePosition, b->moveRotation) * ComOffset(b->centerOfMass));
    } else if (t.HasChanged()) {
      const Vec3 p = t.Position();
      const Quat q = t.Rotation();
      if (!SamePose(p, q, b->syncedPosition, b->syncedRotation)) Teleport(*b, p, q);
    }
    t.ClearChanged();
    bool moved = false;
    for (Collider* c : b->solids) {
      Transform& ct = c->GetTransform();
      if (&ct == &t || !ct.HasChanged()) continue;
      ct.ClearChanged();
      Vec3 p;
      Quat q;
      PoseInBody(*c, *b, p, q);
      if (SamePose(p, q, c->syncedPosition, c->syncedRotation)) continue;
      c->syncedPosition = p;
      c->syncedRotation = q;
      b->compound->updateChildTransform(c->childIndex, ToBt(p, q), false);
      moved = true;
    }
    if (moved) {
      b->compound->recalculateLocalAabb();
      if (b->direct) RebuildBody(*b);  // the one collider moved off the centre: a compound now
      r.activate();
    }
    for (Collider* c : b->triggers) c->GetTransform().ClearChanged();
    PlaceBodyTriggers(*b);
    // In the same visit: what was queued for the step, and the velocity it starts from.
    ApplyPending(*b);
    b->velocityBeforeStep = ToGlm(r.getLinearVelocity());
  }
}

void PhysicsWorld::SyncStaticPose(Collider& c) {
  Transform& t = c.GetTransform();
  if (!t.HasChanged()) return;
  t.ClearChanged();
  const Vec3 p = t.TransformPoint(c.center);
  const Quat q = t.Rotation();
  if (SamePose(p, q, c.syncedPosition, c.syncedRotation)) return;
  c.syncedPosition = p;
  c.syncedRotation = q;
  c.object->setWorldTransform(ToBt(p, q));
  if (c.object->getBroadphaseHandle()) world->updateSingleAabb(c.object.get());
}

void PhysicsWorld::PrepareJoints() {
  for (Joint* j : joints) {
    if (j->constraint) j->BeforeStep(fixedDelta);
  }
}

void PhysicsWorld::ApplyPending(Rigidbody& b) {
  if (!b.hasPending) return;
  b.hasPending = false;
  btRigidBody& r = *b.body;
  if (!b.applied.isKinematic) {
    r.applyCentralForce(ToBt(b.pendingForce));
    r.applyTorque(ToBt(b.pendingTorque));
    r.applyCentralImpulse(ToBt(b.pendingImpulse));
    r.applyTorqueImpulse(ToBt(b.pendingTorqueImpulse));
    r.setAngularVelocity(r.getAngularVelocity() + ToBt(b.pendingAngularChange) * r.getAngularFactor());
    r.activate();
  }
  b.pendingForce = b.pendingTorque = b.pendingImpulse = b.pendingTorqueImpulse = b.pendingAngularChange = Vec3(0);
}

void PhysicsWorld::WriteBack() {
  // The contact scan that follows tells a sleeping object by this count (Unchanged).
  if (++scanSerial == std::numeric_limits<int>::max()) {
    // Years of steps: start the count again, forgetting what the scan kept.
    scanSerial = 2;
    for (Rigidbody* b : bodies) b->body->setUserIndex2(0);
    manifoldScans.clear();
    manifoldPoints.clear();
  }
  for (Rigidbody* b : bodies) {
    btRigidBody& r = *b->body;
    Transform& t = b->GetTransform();
    if (b->applied.isKinematic) {
      if (!b->hasMoveTarget) continue;
      b->hasMoveTarget = false;
      t.SetPositionAndRotation(b->movePosition, b->moveRotation);
    } else {
      if (!r.isActive()) continue;  // asleep: nothing moved
      r.setUserIndex2(scanSerial);
      const btTransform pose = r.getWorldTransform() * ComOffset(b->centerOfMass).inverse();
      t.SetPositionAndRotation(ToGlm(pose.getOrigin()), glm::normalize(ToGlm(pose.getRotation())));
    }
    // Read back: what the transform will report from now on is what counts as synced.
    b->syncedPosition = t.Position();
    b->syncedRotation = t.Rotation();
    t.ClearChanged();
    for (Collider* c : b->solids) c->GetTransform().ClearChanged();
    for (Collider* c : b->triggers) c->GetTransform().ClearChanged();
  }
}

}  // namespace dash
