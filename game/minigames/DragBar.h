// The drag-balance panel's two fill bars: the bar on the side of the latest drag fills, the other
// empties, both kept between 0.2 and 1. They start at 0.2 each time the panel is shown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace dash {

class Image;

class DragBar : public Component {
 public:
  static constexpr float kMinimumFill = 0.2f;

  bool checkDrag = false;
  Ref<Image> leftDragBar;
  Ref<Image> rightDragBar;
  float barFillSpeed = 0;   // fill per second
  float barEmptySpeed = 0;  // fill per second
  bool isleft = false;

  void OnEnable() override;
  void Update() override;

  void leftDrag() { isleft = true; }
  void RightDrag() { isleft = false; }

 private:
  REGISTRY_FRIEND(DragBar);
};

}  // namespace dash
