#include "engine/render/render_module.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace dash {

void RenderModule::Render(Engine& engine) {
  if (!renderer) return;
  renderer->Render(engine, engine.ScreenSize());
  ++framesDrawn;
}

}  // namespace dash
