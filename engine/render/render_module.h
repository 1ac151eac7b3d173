// The renderer's place in the frame: an engine module whose Render stage (frame step 12) draws the
// frame at the engine's screen size. The renderer is owned by the windowed program, which shuts
// it down (with its GL context) before the engine goes; the module only points at it.
#pragma once

#include "engine/core/module.h"

namespace dash {

class Renderer;

class RenderModule : public EngineModule {
 public:
  explicit RenderModule(Renderer* renderer) : renderer(renderer) {}
  // Null stops drawing (the renderer was shut down).
  void SetRenderer(Renderer* value) { renderer = value; }
  int FramesDrawn() const { return framesDrawn; }

  void Render(Engine& engine) override;

 private:
  Renderer* renderer;
  int framesDrawn = 0;
};

}  // namespace dash
