// What the two fast-tapping controls (the ramp's and the board task's) share: the bar's drain, three
// times faster once the taps have paused, and the touch feedback copied to the finger at each tap.
#pragma once

#include "engine/core/game_object.h"

namespace dash {

class Component;
class Image;
class ObjectPool;

namespace FastTapBar {

// Seconds, fill per second: one frame of drain, clamped to 0–1.
void Drain(Image& bar, float decreaseDelta, bool tapDelayEnded, float frameTime);
// Copies `feedback` under `parent` and puts it at the pointer's screen position (the parent is a
// screen-space panel, whose world positions are screen pixels). The copy comes from `copies`: one
// that removed itself earlier, put back as new, when there is one. Returns the copy, or null when
// the level data gave no template.
GameObject* SpawnFeedback(const Component& owner, ObjectPool& copies, GameObject* feedback, Transform* parent);

}  // namespace FastTapBar
}  // namespace dash
