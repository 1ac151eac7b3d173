// Trigger and contact events: after each step the dispatcher's manifolds are scanned for touching
// collider pairs, the set is compared with the last step's (new: enter, kept: stay, gone: exit)
// and the calls are made. A collider that leaves the world ends its pairs at once with exit calls
// (queued while a dispatch is running, so that a handler's changes apply after it).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_filters.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace dash {

using physics::ToGlm;

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int part, int index) const {
  if (!object) return nullptr;
  if (object->getUserIndex() == physics::kOwnerCollider) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != physics::kOwnerBody) return nullptr;
  const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
  const auto& solids = body->solids;
  if (solids.empty()) return nullptr;
  if (solids.size() == 1) return solids[0];
  // Compound children report (-1, child index); a triangle mesh child reports its own part and
  // triangle instead, and then the first child stands in.
  if (part == -1 && index >= 0 && index < static_cast<int>(solids.size())) return solids[static_cast<size_t>(index)];
  return solids[0];
}

namespace {

size_t PairHash(uint64_t keyA, uint64_t keyB) {
  uint64_t h = keyA * 0x9E3779B97F4A7C15ull ^ (keyB + 0x632BE59BD9B4E019ull + (keyA << 6) + (keyA >> 2));
  h ^= h >> 29;
  return static_cast<size_t>(h * 0xBF58476D1CE4E5B9ull);
}

}  // namespace

bool PhysicsWorld::OneCollider(const btCollisionObject* object) {
  if (!object || object->getUserIndex() == physics::kOwnerCollider) return true;
  return object->getUserIndex() != physics::kOwnerBody ||
         static_cast<const Rigidbody*>(object->getUserPointer())->solids.size() <= 1;
}

bool PhysicsWorld::Reports(const Collider* c0, const Collider* c1, PairKind& kind) {
  if (!c0 || !c1 || c0 == c1) return false;
  if (c0->body && c0->body == c1->body) return false;
  if (c0->builtTrigger || c1->builtTrigger) {
    if (c0->builtTrigger && c1->builtTrigger) return false;  // two triggers do not report
    if (!c0->body && !c1->body) return false;                // a trigger needs a body on one side
    kind = PairKind::Trigger;
    return true;
  }
  const bool moving0 = c0->body && !c0->body->applied.isKinematic;
  const bool moving1 = c1->body && !c1->body->applied.isKinematic;
  if (!moving0 && !moving1) return false;  // contacts need one body that physics moves
  kind = PairKind::Contact;
  return true;
}

PhysicsWorld::Pair& PhysicsWorld::NewPair(Collider& a, Collider& b, PairKind kind, uint32_t contactSlot, int source) {
  scanSource.push_back(source);
  scanned.emplace_back();
  Pair& pair = scanned.back();
  pair.keyA = a.Serial();
  pair.keyB = b.Serial();
  pair.a = &a;
  pair.b = &b;
  pair.kind = kind;
  pair.contactSlot = contactSlot;
  return pair;
}

PhysicsWorld::ContactPoints& PhysicsWorld::PointsOf(const Pair& pair) {
  if (pair.contactSlot & kKeptPoints) return manifoldPoints[pair.contactSlot & ~kKeptPoints];
  return mergedPoints[pair.contactSlot];
}

PhysicsWorld::Pair& PhysicsWorld::ScannedPair(Collider& a, Collider& b, PairKind kind) {
  // Open addressing over the pairs of this scan: constant time per contact point, so the scan
  // is linear in the points however many pairs touch.
  if (!pairIndexReady) {
    // Every pair comes from at least one manifold: twice that many slots keep the table half empty.
    size_t slots = 64;
    while (slots < 2 * static_cast<size_t>(dispatcher->getNumManifolds())) slots *= 2;
    pairIndex.assign(slots, -1);  // within its capacity after the first busy step: no allocation
    pairIndexReady = true;
  }
  const size_t mask = pairIndex.size() - 1;
  for (size_t slot = PairHash(a.Serial(), b.Serial()) & mask;; slot = (slot + 1) & mask) {
    int32_t& entry = pairIndex[slot];
    if (entry < 0) {
      entry = static_cast<int32_t>(scanned.size());
      const auto merged = static_cast<uint32_t>(mergedCount++);
      if (mergedPoints.size() <= merged) mergedPoints.resize(std::max<size_t>(16, 2 * mergedPoints.size()));
      return NewPair(a, b, kind, merged, -1);
    }
    Pair& pair = scanned[static_cast<size_t>(entry)];
    if (pair.a == &a && pair.b == &b) return pair;
  }
}

void PhysicsWorld::ScanManifold(const btPersistentManifold& manifold, int index, bool single) {
  ManifoldScan& keep = manifoldScans[static_cast<size_t>(index)];
  keep.manifold = single ? &manifold : nullptr;
  keep.fresh = false;
  keep.body0 = WakingSide(manifold.getBody0());
  keep.body1 = WakingSide(manifold.getBody1());
  keep.hasPair = false;
  const int points = manifold.getNumContacts();
  if (points == 0) return;
  bool resolved = false;
  Pair* current = nullptr;
  Collider *a = nullptr, *b = nullptr;
  PairKind kind = PairKind::Contact;
  bool swapped = false;
  for (int k = 0; k < points; ++k) {
    const btManifoldPoint& point = manifold.getContactPoint(k);
    if (point.getDistance() > kTouchDistance) continue;
    if (!resolved || !single) {
      resolved = true;
      Collider* c0 = ColliderOf(manifold.getBody0(), point.m_partId0, point.m_index0);
      Collider* c1 = ColliderOf(manifold.getBody1(), point.m_partId1, point.m_index1);
      a = nullptr;
      if (!Reports(c0, c1, kind)) {
        if (single) break;
        continue;
      }
      swapped = c1->Serial() < c0->Serial();
      a = swapped ? c1 : c0;
      b = swapped ? c0 : c1;
    }
    if (!a) continue;
    if (!current || current->a != a || current->b != b) {
      current = single ? &NewPair(*a, *b, kind, static_cast<uint32_t>(index) | kKeptPoints, index) : &ScannedPair(*a, *b, kind);
    }
    if (kind == PairKind::Contact && current->contactCount < Collision::kMaxContacts) {
      // Bullet's normal points from body 1 toward body 0; ours from b toward a.
      ContactPoint& out = PointsOf(*current)[current->contactCount++];
      const btVector3 normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
      out.point = ToGlm(swapped ? point.getPositionWorldOnA() : point.getPositionWorldOnB());
      out.normal = ToGlm(normal);
      out.separation = point.getDistance();
    }
  }
  if (single && current) {
    keep.hasPair = true;
    keep.pair = *current;
  }
}

bool PhysicsWorld::Unchanged(const btCollisionObject* object) const {
  // Null for a static collider's object: never awake. A body's user index 2 is the last step it
  // was awake after.
  return !object || (!object->isActive() && (object->getUserIndex() != physics::kOwnerBody ||
                                             scanSerial - object->getUserIndex2() >= 2));
}

const btCollisionObject* PhysicsWorld::WakingSide(const btCollisionObject* object) {
  return object->isStaticObject() && object->getUserIndex() == physics::kOwnerCollider ? nullptr : object;
}

void PhysicsWorld::ManifoldMade(const btPersistentManifold& manifold) {
  const auto at = static_cast<size_t>(manifold.m_index1a);
  if (at >= manifoldScans.size()) {
    manifoldScans.resize(2 * (at + 1));
    manifoldPoints.resize(manifoldScans.size());
  }
  manifoldScans[at] = ManifoldScan{};
  manifoldScans[at].fresh = true;
}

void PhysicsWorld::ManifoldReleasing(const btPersistentManifold& manifold) {
  const auto at = static_cast<size_t>(manifold.m_index1a);
  const auto last = static_cast<size_t>(dispatcher->getNumManifolds() - 1);
  if (last >= manifoldScans.size()) {  // not followed (cannot happen: every new one is)
    manifoldsMoved = true;
    return;
  }
  ManifoldScan& gone = manifoldScans[at];
  if (dispatching || gone.hasPair || (gone.manifold != &manifold && !gone.fresh)) {
    // Its pair leaves `touching`, or points are being read (a handler's change): made anew.
    manifoldsMoved = true;
  }
  if (at != last && !dispatching) {
    // Bullet moves the last manifold here: what was kept of it moves along.
    gone = manifoldScans[last];
    manifoldPoints[at] = manifoldPoints[last];
    const uint32_t slot = static_cast<uint32_t>(at) | kKeptPoints;
    if (gone.hasPair) {
      if (positionsKnown && gone.touchingIndex < touching.size() && touching[gone.touchingIndex].contactSlot == gone.pair.contactSlot) {
        touching[gone.touchingIndex].contactSlot = slot;
      } else {
        manifoldsMoved = true;
      }
      gone.pair.contactSlot = slot;
    }
  } else if (at != last) {
    gone = ManifoldScan{};  // scanned again
  }
  manifoldScans[last] = ManifoldScan{};
}

bool PhysicsWorld::ScanInPlace(int manifolds) {
  // A step that kept the manifolds with pairs where they were (a pile at rest, and whatever moves
  // touching nothing new: new manifolds that give no pair, and such manifolds going) changes at
  // most the points of the pairs whose objects were awake: those are worked out again where they
  // are in `touching`. Any other change takes the whole scan.
  if (!positionsKnown || touchingDropped || manifoldsMoved) return false;
  awakeManifolds.clear();
  for (int m = 0; m < manifolds; ++m) {
    const ManifoldScan& kept = manifoldScans[static_cast<size_t>(m)];
    if (kept.fresh) {
      awakeManifolds.push_back(static_cast<uint32_t>(m));
      continue;
    }
    if (kept.manifold != dispatcher->getManifoldByIndexInternal(m)) return false;
    if (!Unchanged(kept.body0) || !Unchanged(kept.body1)) awakeManifolds.push_back(static_cast<uint32_t>(m));
  }
  scanned.clear();  // scratch here: ScanManifold adds its pair to it
  scanSource.clear();
  for (const uint32_t m : awakeManifolds) {
    ManifoldScan& kept = manifoldScans[m];
    const btPersistentManifold& manifold = *dispatcher->getManifoldByIndexInternal(static_cast<int>(m));
    if (kept.fresh && !(OneCollider(manifold.getBody0()) && OneCollider(manifold.getBody1()))) return false;
    const bool had = kept.hasPair;
    const ScanKey before{kept.pair.keyA, kept.pair.keyB, kept.pair.kind};
    ScanManifold(manifold, static_cast<int>(m), true);
    if (had != kept.hasPair) return false;
    if (!had) continue;
    if (!(before == ScanKey{kept.pair.keyA, kept.pair.keyB, kept.pair.kind})) return false;
    touching[kept.touchingIndex].contactCount = kept.pair.contactCount;
  }
  return true;
}

void PhysicsWorld::ScanPairs() {
  const int manifolds = dispatcher->getNumManifolds();
  if (manifoldScans.size() < static_cast<size_t>(manifolds)) {
    manifoldScans.resize(static_cast<size_t>(manifolds) * 2);
    manifoldPoints.resize(manifoldScans.size());
  }
  keptTouching = keepsRestingContacts && ScanInPlace(manifolds);
  if (keptTouching) {
    sameAsLast = true;
    return;
  }
  scanned.clear();
  scanSource.clear();
  pairIndexReady = false;
  mergedCount = 0;
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    const ManifoldScan& kept = manifoldScans[static_cast<size_t>(m)];
    if (keepsRestingContacts && kept.manifold == manifold && Unchanged(kept.body0) && Unchanged(kept.body1)) {
      if (kept.hasPair) {  // its points are where they were
        scanned.push_back(kept.pair);
        scanSource.push_back(m);
      }
      continue;
    }
    // Most manifolds join two single colliders: then the pair is worked out once, not per point,
    // and no other manifold joins the same two (each such collider has an object of its own).
    // Bodies of several colliders can meet another collider in several manifolds (one per child):
    // those are merged through the index, and worked out again every scan.
    ScanManifold(*manifold, m, OneCollider(manifold->getBody0()) && OneCollider(manifold->getBody1()));
  }
  // Each pair is in the list once (the index merged the manifolds that join the same colliders).
  // Sorted by the colliders' creation order, then moved once. Serials below 2^24 and scans of
  // fewer than 2^16 pairs (every run but one that makes millions of colliders) sort as one number
  // each: both serials and the place in the scan.
  // Most steps find the same pairs in the same manifold order as the step before (a resting pile):
  // then the order the sort gave last time is the order again (the keys are unique), unsorted.
  bool same = scanned.size() == lastScanKeys.size();
  for (size_t i = 0; same && i < scanned.size(); ++i) {
    same = lastScanKeys[i] == ScanKey{scanned[i].keyA, scanned[i].keyB, scanned[i].kind};
  }
  sameAsLast = same && !touchingDropped;
  touchingDropped = false;
  if (!same) {
    constexpr uint64_t kSerialLimit = 1ull << 24;
    bool packed = scanned.size() < (1u << 16);
    lastScanKeys.clear();
    packedOrder.clear();
    for (size_t i = 0; i < scanned.size(); ++i) {
      const Pair& p = scanned[i];
      packed = packed && p.keyB < kSerialLimit;  // keyA < keyB
      packedOrder.push_back((p.keyA << 40) | (p.keyB << 16) | i);
      lastScanKeys.push_back(ScanKey{p.keyA, p.keyB, p.kind});
    }
    pairOrder.clear();
    if (packed) {
      std::sort(packedOrder.begin(), packedOrder.end());
      for (const uint64_t k : packedOrder) pairOrder.push_back(static_cast<uint32_t>(k & 0xFFFF));
    } else {
      for (size_t i = 0; i < scanned.size(); ++i) pairOrder.push_back(static_cast<uint32_t>(i));
      std::sort(pairOrder.begin(), pairOrder.end(), [this](uint32_t x, uint32_t y) { return scanned[x] < scanned[y]; });
    }
  }
  sortedScratch.clear();
  positionsKnown = true;
  for (const uint32_t index : pairOrder) {
    const int source = scanSource[index];
    if (source < 0) {
      positionsKnown = false;
    } else {
      manifoldScans[static_cast<size_t>(source)].touchingIndex = static_cast<uint32_t>(sortedScratch.size());
    }
    sortedScratch.push_back(scanned[index]);
  }
  scanned.swap(sortedScratch);
  manifoldsMoved = false;
}

void PhysicsWorld::DiffPairs() {
  // This step's pairs become the touching ones; the last step's stay in `scanned` until the
  // dispatch has compared the two.
  if (!keptTouching) touching.swap(scanned);
}

void PhysicsWorld::Dispatch() {
  // The calls come in the order of the merged lists (new: enter, kept: stay, gone: exit). Both
  // stay put while handlers run: a pair that a handler ends is marked and dropped afterwards.
  dispatching = true;
  const std::vector<Pair>& before = scanned;
  if (sameAsLast && keepsRestingContacts) {
    DispatchStays();
    dispatching = false;
    DropEndedPairs();
    DrainPendingExits();
    return;
  }
  listenedKnown = false;
  size_t i = 0, j = 0;
  while (i < before.size() || j < touching.size()) {
    if (j == touching.size() || (i < before.size() && before[i] < touching[j])) {
      DispatchPair(Phase::Exit, before[i++]);
    } else if (i == before.size() || touching[j] < before[i]) {
      DispatchPair(Phase::Enter, touching[j++]);
    } else {
      if (before[i].kind == touching[j].kind) {
        DispatchPair(Phase::Stay, touching[j]);
      } else {  // a trigger became solid or the other way round: a new pair
        DispatchPair(Phase::Exit, before[i]);
        DispatchPair(Phase::Enter, touching[j]);
      }
      ++i;
      ++j;
    }
  }
  dispatching = false;
  DropEndedPairs();
  DrainPendingExits();
}

PhysicsWorld::ListenState PhysicsWorld::ListeningNow() const {
  return ListenState{Component::LiveChanges(), component_type::HookMarks(), attachments};
}

void PhysicsWorld::DispatchStays() {
  // The same pairs as the last step's, in the same order: each is kept. Only the pairs some side
  // listens to are visited; if a call changes who listens, every later pair is, as in a merge.
  const ListenState now = ListeningNow();
  if (!listenedKnown || !(listenedUnder == now)) {
    listenedStays.clear();
    for (size_t i = 0; i < touching.size(); ++i) {
      const component_type::Hook hook = HookOf(touching[i].kind, Phase::Stay);
      if (Takes(*touching[i].a, hook) || Takes(*touching[i].b, hook)) listenedStays.push_back(static_cast<uint32_t>(i));
    }
    listenedUnder = now;
    listenedKnown = true;
  }
  for (const uint32_t index : listenedStays) {
    DispatchPair(Phase::Stay, touching[index]);
    if (ListeningNow() == listenedUnder) continue;
    listenedKnown = false;
    for (size_t j = index + 1; j < touching.size(); ++j) DispatchPair(Phase::Stay, touching[j]);
    return;
  }
}

void PhysicsWorld::DispatchPair(Phase phase, const Pair& pair) {
  // Most pairs have no side that takes the call (a pile of crates on the course): nothing to make.
  const component_type::Hook hook = HookOf(pair.kind, phase);
  if (!Takes(*pair.a, hook) && !Takes(*pair.b, hook)) return;
  // Entries and stays read their contacts from this step's pair, which stays where it is.
  DispatchEvent(Event{phase, pair.kind, pair.a, pair.b, phase == Phase::Exit ? nullptr : &pair});
}

void PhysicsWorld::DropEndedPairs() {
  if (!pairsEnded) return;
  pairsEnded = false;
  touching.erase(std::remove_if(touching.begin(), touching.end(), [](const Pair& p) { return p.ended; }),
                 touching.end());
  touchingDropped = true;
}

void PhysicsWorld::EndPairsOf(const Collider& collider) {
  const size_t before = pendingExits.size();
  for (Pair& pair : touching) {
    if (pair.ended || (pair.a != &collider && pair.b != &collider)) continue;
    pendingExits.emplace_back();
    Event& e = pendingExits.back();
    e.phase = Phase::Exit;
    e.kind = pair.kind;
    e.a = pair.a;
    e.b = pair.b;
    e.pair = nullptr;
    // Marked, not erased: the events being dispatched point into the list.
    pair.ended = true;
  }
  if (pendingExits.size() == before) return;
  pairsEnded = true;
  if (!dispatching) DropEndedPairs();
}

void PhysicsWorld::DrainPendingExits() {
  if (dispatching || pendingExits.empty()) return;
  dispatching = true;
  // Handlers may end more pairs: the list grows while it is walked.
  for (size_t i = 0; i < pendingExits.size(); ++i) {
    const Event e = pendingExits[i];
    DispatchEvent(e);
  }
  pendingExits.clear();
  dispatching = false;
  DropEndedPairs();
}

void PhysicsWorld::DispatchEvent(const Event& e) {
  Collider* a = e.a.Get();
  Collider* b = e.b.Get();
  if (!a || !b) return;
  DeliverSide(e.phase, e.kind, *a, *b, e, true);
  DeliverSide(e.phase, e.kind, *b, *a, e, false);
}

namespace {

template <class Call>
void DeliverTo(GameObject& object, component_type::Hook hook, Call call) {
  if (object.IsDestroyRequested() || object.GetScene().IsUnloading()) return;
  // Index loop: a handler may add components.
  const auto& components = object.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.IsActiveAndEnabled() && !component_type::LacksHook(c.TypeId(), hook)) call(c);
  }
}

// Whether some component of the object may take the call (most take no contact calls at all).
bool AnyTakes(const GameObject* object, component_type::Hook hook) {
  if (!object) return false;
  for (const auto& c : object->Components()) {
    if (c->IsActiveAndEnabled() && !component_type::LacksHook(c->TypeId(), hook)) return true;
  }
  return false;
}

}  // namespace

component_type::Hook PhysicsWorld::HookOf(PairKind kind, Phase phase) {
  const int first = kind == PairKind::Trigger ? component_type::kTriggerEnter : component_type::kCollisionEnter;
  return static_cast<component_type::Hook>(first + static_cast<int>(phase));
}

bool PhysicsWorld::Takes(Collider& self, component_type::Hook hook) {
  // Most colliders take no calls at all; what they take is worked out again only when some
  // component came or went, a class was found to leave a hook to the base, or the body changed.
  if (self.takesLiveChanges != Component::LiveChanges() || self.takesHookMarks != component_type::HookMarks() ||
      self.takesBody != self.body) {
    GameObject& own = self.GetGameObject();
    GameObject* bodyObject = self.body ? &self.body->GetGameObject() : nullptr;
    if (bodyObject == &own) bodyObject = nullptr;
    self.takesHooks = 0;
    for (int h = component_type::kTriggerEnter; h <= component_type::kCollisionExit; ++h) {
      const auto each = static_cast<component_type::Hook>(h);
      if (AnyTakes(&own, each) || AnyTakes(bodyObject, each)) {
        self.takesHooks |= static_cast<uint8_t>(1u << (h - component_type::kTriggerEnter));
      }
    }
    self.takesLiveChanges = Component::LiveChanges();
    self.takesHookMarks = component_type::HookMarks();
    self.takesBody = self.body;
  }
  return self.takesHooks & (1u << (hook - component_type::kTriggerEnter));
}

void PhysicsWorld::DeliverSide(Phase phase, PairKind kind, Collider& self, Collider& other, const Event& e,
                               bool selfIsA) {
  const component_type::Hook hook = HookOf(kind, phase);
  if (!Takes(self, hook)) return;
  GameObject& own = self.GetGameObject();
  GameObject* bodyObject = self.body ? &self.body->GetGameObject() : nullptr;
  if (bodyObject == &own) bodyObject = nullptr;

  if (kind == PairKind::Trigger) {
    auto call = [&](Component& c) {
      switch (phase) {
        case Phase::Enter: c.OnTriggerEnter(other); break;
        case Phase::Stay: c.OnTriggerStay(other); break;
        case Phase::Exit: c.OnTriggerExit(other); break;
      }
    };
    DeliverTo(own, hook, call);
    if (bodyObject) DeliverTo(*bodyObject, hook, call);
    return;
  }

  Collision collision;
  collision.collider = &other;
  collision.rigidbody = other.body;
  collision.gameObject = &other.GetGameObject();
  // Velocities from before the step: at an impact that is the speed of the impact, not what is
  // left after the solver stopped it.
  const Vec3 selfVelocity = self.body ? self.body->velocityBeforeStep : Vec3(0);
  const Vec3 otherVelocity = other.body ? other.body->velocityBeforeStep : Vec3(0);
  collision.relativeVelocity = otherVelocity - selfVelocity;
  collision.contactCount = e.pair ? e.pair->contactCount : 0;
  for (int k = 0; k < collision.contactCount; ++k) {
    const ContactPoint& p = PointsOf(*e.pair)[static_cast<size_t>(k)];
    if (selfIsA) {
      collision.contacts[k] = p;
    } else {  // the point on a's surface, the normal toward b
      collision.contacts[k] = ContactPoint{p.point + p.normal * p.separation, -p.normal, p.separation};
    }
  }
  auto call = [&](Component& c) {
    switch (phase) {
      case Phase::Enter: c.OnCollisionEnter(collision); break;
      case Phase::Stay: c.OnCollisionStay(collision); break;
      case Phase::Exit: c.OnCollisionExit(collision); break;
    }
  };
  DeliverTo(own, hook, call);
  if (bodyObject) DeliverTo(*bodyObject, hook, call);
}

}  // namespace dash
