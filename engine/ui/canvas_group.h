// Settings for a whole branch of the interface: fades it (alpha multiplies the colours of every
// graphic below), and can make it ignore the pointer (blocksRaycasts) or turn off its buttons and
// sliders (interactable) without touching each element.
#pragma once

#include "engine/core/component.h"

namespace dash {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace dash
