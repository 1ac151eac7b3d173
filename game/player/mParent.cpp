/*
 * Splits a parent switch into a request and its execution. Start, hand and back only store the
 * wanted mode in m_Mode; Update takes it, sets the mode back to Idle and writes the constraint's
 * weights, so frames without a request cost one comparison.
 */
#include "game/player/mParent.h"

#include <string>

#include "engine/anim/multi_parent_constraint.h"
#include "engine/core/log.h"

namespace dash {

void mParent::Start() {
  // Replaces any mode loaded from the level data, so the object begins on the ground parent.
  m_Mode = Mode::Ground;
  Log::Info("ground");
}

void mParent::hand() {
  m_Mode = Mode::Hand;
  Log::Info("hand");
}

void mParent::back() {
  m_Mode = Mode::Back;
  Log::Info("back");
}

void mParent::Update() {
  if (m_Mode == Mode::Idle) return;
  const Mode mode = m_Mode;
  // Cleared before the constraint is looked up, so a request that fails is logged once and not
  // again on every frame.
  m_Mode = Mode::Idle;
  MultiParentConstraint* constraint = mParentCon ? mParentCon->GetComponent<MultiParentConstraint>() : nullptr;
  if (!constraint) {
    Log::Error("mParent on " + GetGameObject().Name() + ": " +
               (mParentCon ? "mParentCon " + mParentCon->Name() + " has no MultiParentConstraint" : std::string("mParentCon")) +
               " is missing; the parent switch is dropped");
    return;
  }
  // The ground, hand and back parents are sources 0, 1 and 2; further sources keep their weights.
  const Mode parents[] = {Mode::Ground, Mode::Hand, Mode::Back};
  for (int source = 0; source < 3; ++source) {
    if (source >= constraint->SourceCount()) {
      Log::Error("mParent on " + GetGameObject().Name() + ": the constraint on " + mParentCon->Name() +
                 " has no source " + std::to_string(source) + "; its weight is not written");
      continue;
    }
    // Exactly one of the three gets full weight: Hand writes 0, 1, 0 to sources 0, 1, 2.
    constraint->SetWeight(source, mode == parents[source] ? 1.0f : 0.0f);
  }
}

using mParentMode = mParent::Mode;
REGISTER_ENUM(mParentMode, "mParent.Mode",
              {{"Idle", mParent::Mode::Idle}, {"Ground", mParent::Mode::Ground}, {"Hand", mParent::Mode::Hand},
               {"Back", mParent::Mode::Back}});

REGISTER_COMPONENT(mParent) {
  type.Field("mParentCon", &mParent::mParentCon)
      .Field("m_Mode", &mParent::m_Mode)
      .Operation("hand", &mParent::hand)
      .Operation("back", &mParent::back);
}

}  // namespace dash
