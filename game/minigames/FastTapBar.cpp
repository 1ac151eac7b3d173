/*
 * Lowers a tapping bar by one frame's drain and places a touch feedback copy at the pointer.
 */
#include "game/minigames/FastTapBar.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_pool.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"

namespace dash::FastTapBar {

// With decreaseDelta 0.2, a 0.02 s frame takes 0.004 off the fill, or 0.012 once the taps have
// paused.
void Drain(Image& bar, float decreaseDelta, bool tapDelayEnded, float frameTime) {
  const float rate = tapDelayEnded ? decreaseDelta * 3 : decreaseDelta;
  bar.SetFillAmount(bar.FillAmount() - rate * frameTime);
}

GameObject* SpawnFeedback(const Component& owner, ObjectPool& copies, GameObject* feedback, Transform* parent) {
  if (!feedback) {
    Log::Error(owner.GetGameObject().Name() + ": touchFeedback is not set; the tap shows no feedback");
    return nullptr;
  }
  Engine& engine = owner.GetEngine();
  GameObject& copy = copies.Take(engine, *feedback, parent);
  copy.SetActive(true);
  Vec2 at{0};
  if (const Input* input = engine.GetModule<Input>()) at = input->MousePosition();
  // The copy keeps its own depth; without an Input module it goes to screen position (0, 0).
  const Vec3 p = copy.GetTransform().Position();
  copy.GetTransform().SetPosition({at.x, at.y, p.z});
  return &copy;
}

}  // namespace dash::FastTapBar
