/*
 * Moves a bar between its original parent and whatever carries it, and keeps the support state
 * that goes with it. A grab parents it to the player and records the place in startPos, which
 * positiontoOg and removeCollider later return it to. Collision reports drive connectedToSupport,
 * while supportNum picks the one support collider that EnableCollider switches back on.
 */
#include "game/minigames/Bar.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

namespace dash {

Ref<Bar> Bar::instance;

void Bar::Missing(const char* reference) const {
  Log::Error("Bar on " + GetGameObject().Name() + ": " + reference + " is missing; that step is skipped");
}

void Bar::ParentTo(Transform* parent) { GetTransform().SetParent(parent, true); }

// Overwrites any level data given for connectedToSupport, originalParent and startPos, so the bar
// must begin the scene resting on its support and under the parent it should return to.
void Bar::Start() {
  instance = this;
  connectedToSupport = true;
  originalParent = GetTransform().Parent();
  startPos = GetTransform().Position();
  loadPos = startPos;
}

// The bar is parented to the player object, not to the hand, which is only remembered in Hand.
// Without a player the grab still counts: the error is logged, and startPos and havePlayer are set
// all the same.
void Bar::OnTriggerEnter(Collider& other) {
  if (playerDead || !other.GetGameObject().CompareTag("playerHand")) return;
  if (player) {
    ParentTo(&player->GetTransform());
  } else {
    Missing("player");
  }
  Hand = &other.GetGameObject();
  startPos = GetTransform().Position();
  if (Rigidbody* body = other.GetTransform().Root().GetGameObject().GetComponent<Rigidbody>()) {
    body->SetKinematic(false);
  }
  havePlayer = true;
}

void Bar::OnCollisionStay(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("ladderSupport")) connectedToSupport = true;
}

void Bar::OnCollisionExit(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("ladderSupport")) connectedToSupport = false;
}

// Follows the given object itself and, unlike a grab, leaves startPos and havePlayer alone.
void Bar::MakeChild(GameObject* obj) {
  if (!obj) {
    Missing("the object to follow");
    return;
  }
  ParentTo(&obj->GetTransform());
  Hand = obj;
}

// Changes the parent only; removeFromHand also clears havePlayer and goes back to support 1.
void Bar::GoToOriginalParent() {
  Log::Info("go to original");
  ParentTo(originalParent.Get());
}

void Bar::removeFromHand() {
  ParentTo(originalParent.Get());
  supportNum = 1;
  havePlayer = false;
}

void Bar::positiontoOg() {
  GetTransform().SetPosition(startPos);
  // Back where it was grabbed, the bar rests on that support again. Let go of, it has no body of
  // its own, so no contact would ever say so, and the runner's next hang would open no view.
  connectedToSupport = true;
}

// Unlike positiontoOg, this leaves connectedToSupport as it was.
void Bar::removeCollider() {
  for (const Ref<MeshCollider>& support : supportBarCollider) {
    if (MeshCollider* collider = support.Get()) collider->SetEnabled(false);
  }
  GetTransform().SetPosition(startPos);
}

void Bar::DisableCollider() {
  for (const Ref<MeshCollider>& support : supportBarCollider) {
    if (MeshCollider* collider = support.Get()) {
      collider->SetEnabled(false);
      collider->SetConvex(false);
    }
  }
}

// Switches on one support after 0.2 seconds. supportNum is read when the wait ends, so a change
// made meanwhile decides which: 2 enables entry 1, while 0 gives index -1, which is logged and
// enables nothing.
void Bar::EnableCollider() {
  StartRoutine(delay(0.2f, [this] {
    const int index = supportNum - 1;
    MeshCollider* collider = index >= 0 && index < static_cast<int>(supportBarCollider.size())
                                 ? supportBarCollider[static_cast<size_t>(index)].Get()
                                 : nullptr;
    if (collider) {
      collider->SetEnabled(true);
    } else {
      Missing(("supportBarCollider entry " + std::to_string(index) + " (support " + std::to_string(supportNum) + ")")
                  .c_str());
    }
  }));
}

// Both parameters are taken by value because the coroutine keeps its own copies across the wait; a
// reference to the caller's temporary function would dangle by then.
Routine Bar::delay(float time, std::function<void()> OnComplete) {
  co_await WaitSeconds{time};
  if (OnComplete) OnComplete();
}

void Bar::addRigi() {
  // A bar that has a body already keeps it: a second body on one object would split its colliders.
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!body) body = &GetGameObject().AddComponent<Rigidbody>();
  // Applied to an existing body as well, so after this call the bar is moved by its transform and
  // not by gravity or forces.
  body->SetKinematic(true);
}

REGISTER_COMPONENT(Bar) {
  type.Field("connectedToSupport", &Bar::connectedToSupport)
      .Field("havePlayer", &Bar::havePlayer)
      .Field("supportNum", &Bar::supportNum)
      .Field("Hand", &Bar::Hand)
      .Field("originalParent", &Bar::originalParent)
      .Field("supportBarCollider", &Bar::supportBarCollider)
      .Field("startPos", &Bar::startPos)
      .Field("player", &Bar::player)
      .Required()
      .Field("playerDead", &Bar::playerDead)
      .Operation("MakeChild", &Bar::MakeChild)
      .Operation("GoToOriginalParent", &Bar::GoToOriginalParent)
      .Operation("removeFromHand", &Bar::removeFromHand)
      .Operation("positiontoOg", &Bar::positiontoOg)
      .Operation("removeCollider", &Bar::removeCollider)
      .Operation("DisableCollider", &Bar::DisableCollider)
      .Operation("EnableCollider", &Bar::EnableCollider)
      .Operation("addRigi", &Bar::addRigi);
}

}  // namespace dash
