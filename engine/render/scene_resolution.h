// The 3D scene's internal resolution, a fraction of the window's: most of a frame's cost grows with
// the pixels shaded, so a slow device draws the scene smaller and the renderer stretches it to the
// window, with the interface still drawn at full size on top.
//
// The scale steps between 1, 3/4 and 1/2 by measured frame time (the frame's work, not the pacer's
// sleep): a window of frames whose median is over the budget takes a step down at once; a step up
// needs several windows in a row well under it (a step up shades up to 2.25 times the pixels), and
// none comes for some seconds after a slow window, so that a scale that was too slow is not tried
// again at once. A ceiling bounds the steps up (a software renderer, which shades on the CPU the
// game shares: a half); Force fixes the scale (--render-scale).
#pragma once

#include "engine/render/frame_stats.h"

namespace dash {

class SceneResolution {
 public:
  static constexpr float kSteps[] = {1.0f, 0.75f, 0.5f};
  static constexpr double kSlowShare = 0.85;  // of the budget: a window over it steps down
  static constexpr double kFastShare = 0.4;   // a window under it counts towards a step up
  static constexpr int kFastWindows = 4;      // in a row, for a step up
  static constexpr int kCalmWindows = 20;     // after a slow window: the windows a step up waits for

  // `budgetSeconds`: the time a frame may take (1/60 s at 60 fps); `ceiling`: the largest scale.
  explicit SceneResolution(double budgetSeconds = 1.0 / 60, float ceiling = 1);

  // The scale from now on, whatever the frames take; 0 chooses by frame time again.
  void Force(float scale);
  // One frame's work in seconds; returns the scale for the next frame.
  float Add(double workSeconds);
  float Scale() const { return forced > 0 ? forced : kSteps[step]; }
  bool Forced() const { return forced > 0; }

 private:
  double budget;
  int top = 0;   // the step of the ceiling
  int step = 0;  // into kSteps
  int fastWindows = 0, calmWindows = 0;
  float forced = 0;
  FrameTimeWindow window;
};

}  // namespace dash
