// Bullet's 32-bit sweep and prune, with one addition: many proxies inserted at once. Bullet adds
// a proxy by sorting its six edges down from the end of the edge lists, which costs a pass over
// the proxies already there: a course of 20,000 boxes took seconds. Here the new edges are sorted
// among themselves and merged in, and the new pairs are found by one sweep along one axis.
// Internal to the physics world.
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

namespace dash::physics {

class SweepBroadphase : public bt32BitAxisSweep3 {
 public:
  struct NewProxy {
    btCollisionObject* object;
    btVector3 aabbMin, aabbMax;
    int group, mask;
  };

  SweepBroadphase(const btVector3& worldMin, const btVector3& worldMax, unsigned capacity)
      : bt32BitAxisSweep3(worldMin, worldMax, capacity, nullptr, true) {}

  unsigned Capacity() const { return m_maxHandles - 1; }  // Bullet keeps handle 0 for itself

  // Gives every object its proxy, with the pairs it overlaps (as createProxy and setAabb would).
  // The caller makes sure there is room.
  void AddMany(const std::vector<NewProxy>& proxies, btDispatcher* dispatcher);
};

}  // namespace dash::physics
