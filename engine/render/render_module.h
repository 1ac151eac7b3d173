// The renderer's place in the frame: an engine module whose Render stage (frame step 12) draws the
// frame at the engine's screen size, into the viewport the window gives it (the whole target when
// none is set). The renderer is owned by the windowed program, which shuts
// it down (with its GL context) before the engine goes; the module only points at it.
#pragma once

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/ui/rect.h"

namespace dash {

class Renderer;

class RenderModule : public EngineModule {
 public:
  explicit RenderModule(Renderer* renderer) : renderer(renderer) {}
  // Null stops drawing (the renderer was shut down).
  void SetRenderer(Renderer* value) { renderer = value; }
  int FramesDrawn() const { return framesDrawn; }
  // Where the picture goes in the window's drawable of `target` pixels.
  void SetViewport(const Rect& value, Vec2 target) {
    viewport = value;
    targetSize = target;
    viewportSet = true;
  }

  void Render(Engine& engine) override;

 private:
  Renderer* renderer;
  int framesDrawn = 0;
  Rect viewport;
  Vec2 targetSize{0};
  bool viewportSet = false;
};

}  // namespace dash
