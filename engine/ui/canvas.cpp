/*
 * Turns a screen size into a canvas's scale, tells the interface system when a canvas is enabled
 * or disabled, and registers the fields of Canvas and CanvasGroup.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"

namespace dash {

float Canvas::ScaleFor(Vec2 screen) const {
  // A reference with a zero or negative side is replaced as a whole, which keeps the divisions and
  // logarithms below defined.
  const Vec2 reference = referenceResolution.x > 0 && referenceResolution.y > 0 ? referenceResolution : Vec2(1080, 1920);
  const float w = std::log2(std::max(screen.x, 1.0f) / reference.x);
  const float h = std::log2(std::max(screen.y, 1.0f) / reference.y);
  // With a 1080 × 1920 reference, a 2160 × 1920 screen and a match of 0.5, the logarithms 1 and 0
  // blend to 0.5: scale 1.41.
  return std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight)));
}

// The interface finds its canvases again only when one comes or goes.
void Canvas::OnEnable() {
  if (UiSystem* ui = GetEngine().GetModule<UiSystem>()) ui->CanvasesChanged();
}

void Canvas::OnDisable() {
  if (UiSystem* ui = GetEngine().GetModule<UiSystem>()) ui->CanvasesChanged();
}

REGISTER_COMPONENT(Canvas) {
  type.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortOrder", &Canvas::sortOrder);
}

REGISTER_COMPONENT(CanvasGroup) {
  type.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace dash
