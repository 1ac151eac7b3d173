#include "engine/physics/sweep_broadphase.h"

#include <algorithm>

namespace dash::physics {

void SweepBroadphase::AddMany(const std::vector<NewProxy>& proxies, btDispatcher*) {
  if (proxies.empty()) return;
  const unsigned oldEdges = 2u * m_numHandles;
  const unsigned newEdges = 2u * static_cast<unsigned>(proxies.size());
  std::vector<char> isNew(m_maxHandles, 0);
  std::vector<unsigned> handles;
  handles.reserve(proxies.size());
  for (const NewProxy& p : proxies) {
    const unsigned h = allocHandle();
    Handle* handle = getHandle(h);
    handle->m_uniqueId = static_cast<int>(h);
    handle->m_clientObject = p.object;
    handle->m_collisionFilterGroup = p.group;
    handle->m_collisionFilterMask = p.mask;
    handle->m_aabbMin = p.aabbMin;
    handle->m_aabbMax = p.aabbMax;
    handle->m_dbvtProxy = nullptr;
    p.object->setBroadphaseHandle(handle);
    isNew[h] = 1;
    handles.push_back(h);
  }
  const auto byPosition = [](const Edge& a, const Edge& b) { return a.m_pos < b.m_pos; };
  for (int axis = 0; axis < 3; ++axis) {
    Edge* edges = m_pEdges[axis];
    // edges[0] is the lower sentinel, edges[1 .. oldEdges] the proxies, then the upper sentinel.
    const Edge upper = edges[oldEdges + 1];
    for (size_t i = 0; i < proxies.size(); ++i) {
      unsigned low[3], high[3];
      quantize(low, proxies[i].aabbMin, 0);
      quantize(high, proxies[i].aabbMax, 1);
      edges[oldEdges + 1 + 2 * i] = Edge{low[axis], handles[i]};
      edges[oldEdges + 2 + 2 * i] = Edge{high[axis], handles[i]};
    }
    edges[oldEdges + newEdges + 1] = upper;
    std::sort(edges + oldEdges + 1, edges + oldEdges + newEdges + 1, byPosition);
    // Stable: a new edge goes after old ones of the same position, as one inserted alone would.
    std::inplace_merge(edges + 1, edges + oldEdges + 1, edges + oldEdges + newEdges + 1, byPosition);
    m_pHandles[0].m_maxEdges[axis] = oldEdges + newEdges + 1;
    for (unsigned i = 1; i <= oldEdges + newEdges; ++i) {
      Handle* handle = getHandle(edges[i].m_handle);
      (edges[i].IsMax() ? handle->m_maxEdges : handle->m_minEdges)[axis] = i;
    }
  }

  // The sweep runs along the axis where the proxies spread most. Proxies wait in one list per
  // filter group, so a new proxy is tested only against the groups its mask takes (a static box
  // never against the other static boxes).
  int sweep = 0;
  {
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    btVector3 sizes(0, 0, 0);
    for (const NewProxy& p : proxies) {
      lo.setMin(p.aabbMin);
      hi.setMax(p.aabbMax);
      sizes += p.aabbMax - p.aabbMin;
    }
    btScalar best = -1;
    for (int axis = 0; axis < 3; ++axis) {
      const btScalar spread = (hi[axis] - lo[axis]) / std::max(sizes[axis], btScalar(1e-6));
      if (spread > best) {
        best = spread;
        sweep = axis;
      }
    }
  }
  const int other1 = (sweep + 1) % 3, other2 = (sweep + 2) % 3;
  struct Waiting {
    int group;
    std::vector<unsigned> handles;
  };
  std::vector<Waiting> waiting;
  std::vector<unsigned> slot(m_maxHandles, 0);
  const Edge* edges = m_pEdges[sweep];
  for (unsigned i = 1; i <= oldEdges + newEdges; ++i) {
    const unsigned h = edges[i].m_handle;
    Handle* handle = getHandle(h);
    auto list = std::find_if(waiting.begin(), waiting.end(),
                             [&](const Waiting& w) { return w.group == handle->m_collisionFilterGroup; });
    if (edges[i].IsMax()) {
      // Leaves its list (swap with the last).
      std::vector<unsigned>& members = list->handles;
      const unsigned at = slot[h];
      members[at] = members.back();
      slot[members[at]] = at;
      members.pop_back();
      continue;
    }
    for (Waiting& w : waiting) {
      if (!(w.group & handle->m_collisionFilterMask)) continue;
      for (unsigned other : w.handles) {
        if (!isNew[h] && !isNew[other]) continue;
        Handle* o = getHandle(other);
        if (!(handle->m_collisionFilterGroup & o->m_collisionFilterMask)) continue;
        if (testOverlap2D(handle, o, other1, other2)) m_pairCache->addOverlappingPair(handle, o);
      }
    }
    if (list == waiting.end()) {
      waiting.push_back(Waiting{handle->m_collisionFilterGroup, {}});
      list = waiting.end() - 1;
    }
    slot[h] = static_cast<unsigned>(list->handles.size());
    list->handles.push_back(h);
  }
}

}  // namespace dash::physics
