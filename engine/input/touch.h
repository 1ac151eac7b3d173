// One finger on the screen as the frame sees it. A finger that is down and did not move this frame
// is stationary; an ended or canceled finger is reported for one frame, then it is gone. A finger
// pressed and lifted within one frame is two touches of that frame: Began, then Ended.
#pragma once

#include "engine/core/math.h"

namespace dash {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};       // screen pixels, origin at the bottom-left
  Vec2 deltaPosition{0};  // movement since the previous frame, pixels (0 in the began frame)
  TouchPhase phase = TouchPhase::Canceled;
};

const char* TouchPhaseName(TouchPhase phase);

}  // namespace dash
