/*
 * Gives each object a table slot, the last freed first; raising the slot's generation at death or
 * renewal outdates earlier Refs.
 */
#include "engine/core/tracked.h"

namespace dash {

Tracked::Tracked() {
  if (freeSlots.empty()) {
    slot = static_cast<uint32_t>(generations.size());
    generations.push_back(1);
  } else {
    slot = freeSlots.back();
    freeSlots.pop_back();
  }
  generation = generations[slot];
}

void Tracked::Renew() { generation = ++generations[slot]; }

Tracked::~Tracked() {
  ++generations[slot];
  freeSlots.push_back(slot);
}

}  // namespace dash
