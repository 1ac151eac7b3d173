// A panel that shows at once but is seen a moment later: each time it is activated its canvas group
// starts invisible and ignores the pointer, waits `delay` seconds, then fades in over `fadeSeconds`
// and takes presses again. The try-again panel uses it, so that a fall is seen before the panel
// covers it. Without a canvas group on its object it logs that once and shows the panel as it is.
#pragma once

#include "engine/core/component.h"
#include "engine/sched/routine.h"

namespace dash {

class CanvasGroup;

class DelayedFadeIn : public Component {
 public:
  float delay = 0;        // seconds before the fade begins
  float fadeSeconds = 0;  // seconds of the fade

  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine FadeIn(CanvasGroup* group);
  static void SetShown(CanvasGroup& group, float alpha);
};

}  // namespace dash
