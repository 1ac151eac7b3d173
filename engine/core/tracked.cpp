#include "engine/core/tracked.h"

namespace dash {
namespace {

struct SlotTable {
  std::vector<uint32_t> generations;
  std::vector<uint32_t> freeSlots;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Tracked::Tracked() {
  SlotTable& table = Table();
  if (table.freeSlots.empty()) {
    slot = static_cast<uint32_t>(table.generations.size());
    table.generations.push_back(1);
  } else {
    slot = table.freeSlots.back();
    table.freeSlots.pop_back();
  }
  generation = table.generations[slot];
}

Tracked::~Tracked() {
  SlotTable& table = Table();
  ++table.generations[slot];
  table.freeSlots.push_back(slot);
}

bool Tracked::IsAlive(uint32_t slot, uint32_t generation) {
  const SlotTable& table = Table();
  return slot < table.generations.size() && table.generations[slot] == generation;
}

}  // namespace dash
