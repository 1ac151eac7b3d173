// The salmon ladder's bar: grabbed by the runner's hand it follows the runner; its contacts with the
// ladder supports (tagged "ladderSupport") say whether it rests on one, and supportNum counts the
// rung it is on. The timing-arrow views hop it up and let it go; the runner reads it to open the
// next view and puts it back on a death. One bar per ladder scene, reachable through Bar::instance.
//
// Support contacts follow the physics reports as they come: the first contact that ends clears
// connectedToSupport even while the bar still touches another support, until that support's next
// contact-stay report sets it again.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"

namespace dash {

class MeshCollider;

class Bar : public Component {
 public:
  static Ref<Bar> instance;  // the bar whose set-up ran last

  bool connectedToSupport = false;
  bool havePlayer = false;  // status only: the runner's hand holds the bar
  int supportNum = 0;       // the rung the bar is on; level data gives the first
  Ref<GameObject> Hand;
  Ref<Transform> originalParent;
  std::vector<Ref<MeshCollider>> supportBarCollider;  // support n uses index n - 1
  Vec3 startPos{0};  // world position at set-up and at every grab
  // Where the bar rested at set-up, on the first support. startPos climbs with the bar: each hop's
  // landing grabs it again, as its collider comes back on around the hand.
  Vec3 loadPos{0};
  Ref<GameObject> player;  // what a grab parents the bar to
  bool playerDead = false;  // while true, grabs are refused

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionStay(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

  void MakeChild(GameObject* obj);
  void GoToOriginalParent();
  void removeFromHand();
  void positiontoOg();
  void removeCollider();
  void DisableCollider();
  void EnableCollider();
  Routine delay(float time, std::function<void()> OnComplete);
  void addRigi();

 private:
  void ParentTo(Transform* parent);
  void Missing(const char* reference) const;
};

}  // namespace dash
