/*
 * Passes each frame's drawing to the renderer, with the window's viewport if set, and counts the
 * frames drawn.
 */
#include "engine/render/render_module.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace dash {

void RenderModule::Render(Engine& engine) {
  if (!renderer) return;
  if (viewportSet) {
    renderer->Render(engine, viewport, targetSize);
  } else {
    renderer->Render(engine, engine.ScreenSize());
  }
  ++framesDrawn;
}

}  // namespace dash
