// The physics world: a Bullet dynamics world (single precision, gravity (0, -9.81, 0)) stepped
// once per fixed step, after the components' FixedUpdate calls. One step:
//   1. rebuild the shapes of colliders whose fields were set, re-home colliders whose parent
//      changed, sync static colliders moved through their transforms, make joints (a body's
//      settings are applied when they are set);
//   2. sync bodies (and their colliders) moved through their transforms (teleports), and apply
//      their queued forces in the same visit; then the joints' springs and limits;
//   4. stepSimulation(dt, 0, dt): exactly one Bullet substep, with the bodies' angular velocity
//      caps applied after the solver and before positions are integrated;
//   5. write dynamic bodies' poses back to their transforms;
//   6. scan the contact manifolds for touching pairs, compare with the last step and dispatch
//      enter / stay / exit calls (collected first, sorted by the colliders' creation order);
//      what a manifold between two sleeping or static objects gave is kept, not read again.
// Every collision object gets our own filter group and mask (never Bullet's defaults), so that
// static-kinematic and kinematic-kinematic pairs are found.
//
// Invariant: the world never holds a pointer to a component that is not registered; components
// register on enable and unregister on disable (destroy and deactivation disable first).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/tracked.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"

class btCollisionShape;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
class btRigidBody;

namespace dash {
namespace physics {
class SweepBroadphase;
}

class Collider;
class Component;
class GameObject;
class Joint;
class Rigidbody;
class Transform;

class PhysicsWorld : public EngineModule {
 public:
  // Two shapes count as touching when some contact point lies at most this far apart (metres).
  // Bullet keeps points up to about 0.02 apart; 5 mm leaves room for resting contacts that float
  // a hair above the surface without counting near misses.
  static constexpr float kTouchDistance = 0.005f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of an engine, or null when none was added.
  static PhysicsWorld* Of(const Engine& engine);

  void PhysicsStep(Engine& engine, float dt) override;

  Vec3 Gravity() const { return gravity; }
  void SetGravity(const Vec3& value);

  bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit,
               QueryTriggers triggers = QueryTriggers::Ignore) const;

  // Counts, for tests and benchmarks.
  int BodyCount() const { return static_cast<int>(bodies.size()); }
  int ColliderCount() const { return static_cast<int>(colliders.size()) - colliderGaps; }
  int TouchingPairCount() const { return static_cast<int>(touching.size()); }
  int StepCount() const { return steps; }
  // Whether the contact scan keeps what resting contacts gave (the default) or reads every
  // manifold and visits every pair again each step: the same calls either way (a test compares).
  void SetKeepsRestingContacts(bool keep) { keepsRestingContacts = keep; }

  // Registration, called by the components themselves.
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Joint& joint);
  void Remove(Joint& joint);
  // Applies a rigid body's changed fields now (its setters call this).
  void ApplySettings(Rigidbody& body);
  // A collider's fields were set: it is looked at again at the next step (its setters call this).
  void MarkChanged(Collider& collider);
  // Teleports a body to a pose of its object, keeping its velocities.
  void Teleport(Rigidbody& body, const Vec3& position, const Quat& rotation);

 private:
  enum class PairKind : uint8_t { Trigger, Contact };
  // A pair's points are kept beside the pairs (by the pair's place in its scan), so that sorting
  // and comparing the pairs moves a few words each.
  using ContactPoints = std::array<ContactPoint, Collision::kMaxContacts>;  // as seen by a: points on b, normals b -> a
  struct Pair {
    uint64_t keyA = 0, keyB = 0;  // serials, keyA < keyB
    Collider* a = nullptr;
    Collider* b = nullptr;
    PairKind kind = PairKind::Trigger;
    uint8_t contactCount = 0;
    bool ended = false;  // ended by a removal while events were dispatched; dropped afterwards
    uint32_t contactSlot = 0;  // where its points are (PointsOf)
    bool operator<(const Pair& other) const {
      return keyA != other.keyA ? keyA < other.keyA : keyB < other.keyB;
    }
  };
  enum class Phase : uint8_t { Enter, Stay, Exit };
  struct Event {
    Phase phase;
    PairKind kind;
    Ref<Collider> a, b;
    const Pair* pair;  // its contacts (entry and stay): in `touching`, which stays put while dispatching
  };
  // A pair seen by a scan, in scan order: what the next scan compares itself with.
  struct ScanKey {
    uint64_t keyA, keyB;
    PairKind kind;
    bool operator==(const ScanKey&) const = default;
  };

  // Registration helpers.
  Rigidbody* FindOwner(Collider& collider, const Rigidbody* excluded) const;
  bool BuildShape(Collider& collider);
  // The collider type, its shape numbers and its scale, as bits: equal keys build equal shapes.
  using ShapeKey = std::array<uint32_t, 4 + 8>;
  void Attach(Collider& collider, Rigidbody* owner);
  void Detach(Collider& collider);
  void AddPendingStatics();
  void CollidersBelow(Transform& root, std::vector<Collider*>& out) const;
  void CloseColliderGaps();
  void RetireStaticObject(std::unique_ptr<btCollisionObject> object, std::shared_ptr<btCollisionShape> shape);
  void ReleaseRetired();
  // Makes room for `count` more proxies, moving everything into a larger broadphase if needed;
  // false (logged) in the one case that cannot be: more handles than the broadphase can number.
  bool ReserveProxies(unsigned count);
  void RebuildBroadphase(unsigned capacity);
  void RebuildBody(Rigidbody& body);
  void AddBodyToWorld(Rigidbody& body);
  void ComputeMassProperties(Rigidbody& body);
  void ReleaseJoints(const Rigidbody& body);
  void ReleaseJoint(Joint& joint);
  bool MakeJoint(Joint& joint);

  // Step helpers.
  void SyncSettingsAndShapes();
  // Rebuilds the shape, or moves the collider to the body it now belongs to, when its fields
  // (marked) or its transform changed; and syncs a static one's pose.
  void SyncCollider(Collider& collider, bool marked);
  void SyncPoses();  // and ApplyPending, body by body
  void SyncStaticPose(Collider& collider);
  void PrepareJoints();
  void ApplyPending(Rigidbody& body);  // the forces and impulses queued since the last step
  void WriteBack();
  void PlaceBodyTriggers(Rigidbody& body);
  void PoseInBody(const Collider& collider, const Rigidbody& body, Vec3& position, Quat& rotation) const;

  // Events (contact_events.cpp).
  Collider* ColliderOf(const btCollisionObject* object, int part, int index) const;
  // Whether every point of the object is one collider's (a static collider, a one-collider body).
  static bool OneCollider(const btCollisionObject* object);
  // Whether two colliders report to each other, and how.
  static bool Reports(const Collider* c0, const Collider* c1, PairKind& kind);
  Pair& NewPair(Collider& a, Collider& b, PairKind kind, uint32_t contactSlot, int source);
  Pair& ScannedPair(Collider& a, Collider& b, PairKind kind);
  void ScanPairs();
  void DiffPairs();
  void Dispatch();
  void DispatchPair(Phase phase, const Pair& pair);
  void DispatchEvent(const Event& event);
  static component_type::Hook HookOf(PairKind kind, Phase phase);
  // Whether a collider's objects take a contact or trigger call (worked out again when needed).
  static bool Takes(Collider& collider, component_type::Hook hook);
  void DeliverSide(Phase phase, PairKind kind, Collider& self, Collider& other, const Event& event, bool selfIsA);
  void EndPairsOf(const Collider& collider);
  void DrainPendingExits();
  void DropEndedPairs();

  Vec3 gravity{0, -9.81f, 0};
  float fixedDelta = 0.02f;
  std::unique_ptr<btCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<physics::SweepBroadphase> broadphase;
  unsigned broadphaseCapacity = 0;  // handles; grows by doubling
  std::unique_ptr<btConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  // Shapes in use, by what they were built from: a course of a thousand equal boxes builds one box
  // (and its faces and edges for the clipping contact generator) instead of a thousand.
  std::map<ShapeKey, std::weak_ptr<btCollisionShape>> sharedShapes;
  size_t expiredShapeChecks = 0;

  // Static collision objects that left, kept until their broadphase handles are given back.
  struct Retired {
    std::unique_ptr<btCollisionObject> object;
    std::shared_ptr<btCollisionShape> shape;  // what the object still points to
  };
  std::vector<Retired> retired;
  // Static colliders waiting for their proxies (null: left before they got one).
  struct PendingStatic {
    Collider* collider;
    int group, mask;
  };
  std::vector<PendingStatic> pendingStatics;

  std::vector<Rigidbody*> bodies;    // registration order
  std::vector<Collider*> colliders;  // registration order; null where one left since the last step
  int colliderGaps = 0;
  std::vector<Collider*> changedColliders;  // marked since the last step; null where one left
  std::vector<Joint*> joints;        // registration order
  std::vector<Pair> touching;        // sorted; the pairs touching after the last scan
  std::vector<Pair> scanned;         // scratch of the current scan; the last step's pairs while dispatching
  // The points of the last scan's pairs, read while its calls are made: those of a pair of one
  // manifold beside what the scan kept of the manifold, those of a merged pair here.
  std::vector<ContactPoints> mergedPoints;
  size_t mergedCount = 0;  // merged pairs in this scan
  static constexpr uint32_t kKeptPoints = 1u << 31;  // contactSlot: a manifold's place, not a merged pair's
  ContactPoints& PointsOf(const Pair& pair);
  std::vector<int32_t> pairIndex;    // open-addressing index into `scanned` (-1: empty)
  // What the last scan made of each manifold of one collider on each side, by its place in the
  // dispatcher's list, which it follows as manifolds come (a new one, which Bullet may make in the
  // memory of an old one, starts afresh) and go (the last one takes the place of the one that
  // went): taken again while neither object was awake at this scan or the last (then Bullet did
  // not touch its points in between).
  struct ManifoldScan {
    const btPersistentManifold* manifold = nullptr;
    const btCollisionObject* body0 = nullptr;  // its objects that may wake (null: a static collider's)
    const btCollisionObject* body1 = nullptr;
    bool hasPair = false;
    bool fresh = false;          // a new manifold, not yet scanned
    uint32_t touchingIndex = 0;  // its pair's place in `touching` (while positionsKnown)
    Pair pair;
  };
  std::vector<ContactPoints> manifoldPoints;  // the points of each kept manifold's pair, by its place
  std::vector<uint32_t> awakeManifolds;       // scratch of ScanInPlace
  // Where each pair of the scan came from: the manifold's place, or -1 for a merged pair.
  std::vector<int32_t> scanSource;
  // A manifold with a pair went, or one went while calls were made: `touching` is made anew.
  bool manifoldsMoved = false;
  void ManifoldMade(const btPersistentManifold& manifold);
  void ManifoldReleasing(const btPersistentManifold& manifold);
  bool positionsKnown = false;  // every pair of `touching` came from one manifold, whose touchingIndex says where
  bool keptTouching = false;    // this scan updated `touching` in place (ScanInPlace)
  bool ScanInPlace(int manifolds);
  std::vector<ManifoldScan> manifoldScans;
  int scanSerial = 0;  // counts steps; a body object's user index 2 is the last step it was awake after
  bool Unchanged(const btCollisionObject* object) const;
  static const btCollisionObject* WakingSide(const btCollisionObject* object);
  void ScanManifold(const btPersistentManifold& manifold, int index, bool single);
  bool pairIndexReady = false;       // cleared for this scan (only pairs of bodies of several colliders use it)
  // This scan found the pairs and kinds of the last, in the same order, and no pair was dropped
  // from `touching` since: every pair is kept (a stay), no merge needed.
  bool sameAsLast = false;
  bool keepsRestingContacts = true;
  // While the pairs stay the same and no component anywhere came or went, the pairs of which some
  // side takes a stay call stay the same too: their places in `touching`, and what they were
  // worked out under (component changes, hook marks, colliders attached).
  std::vector<uint32_t> listenedStays;
  struct ListenState {
    uint32_t liveChanges = 0, hookMarks = 0, attachments = 0;
    bool operator==(const ListenState&) const = default;
  };
  ListenState ListeningNow() const;
  ListenState listenedUnder;
  bool listenedKnown = false;
  uint32_t attachments = 0;  // counts colliders attached (a collider's calls follow its body)
  void DispatchStays();
  std::vector<uint32_t> pairOrder;      // the last sort: places in the scan, in order
  std::vector<uint64_t> packedOrder;    // scratch of the sort: serials and place in one number
  std::vector<ScanKey> lastScanKeys;  // the pairs of the last sorted scan, in scan order
  bool touchingDropped = false;      // pairs left `touching` (removals) since the last scan
  std::vector<Pair> sortedScratch;   // scratch: the scan in order
  std::vector<Event> pendingExits;   // pairs ended by removals, not yet dispatched
  bool dispatching = false;
  bool pairsEnded = false;  // some pair of `touching` is marked ended
  bool inStep = false;
  int steps = 0;
};

}  // namespace dash
