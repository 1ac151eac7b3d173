#include "engine/ui/ui_rect.h"

#include "engine/core/transform.h"
#include "engine/data/registry.h"

namespace dash {

void UiRect::Stretch(float left, float bottom, float right, float top) {
  anchorMin = Vec2(0);
  anchorMax = Vec2(1);
  sizeDelta = Vec2(-(left + right), -(bottom + top));
  anchoredPosition = Vec2(left - (left + right) * pivot.x, bottom - (bottom + top) * pivot.y);
}

void UiRect::Awake() {
  placedLocal = GetTransform().LocalPosition();
  placed = true;
}

Rect UiRect::Place(const Rect& parent, Vec2 unit) {
  Transform& t = GetTransform();
  const Vec2 low = parent.min + parent.size * anchorMin;
  const Vec2 high = parent.min + parent.size * anchorMax;
  const Vec2 reference = low + (high - low) * pivot;

  // A transform moved by code since the last layout: its new place becomes the anchored position.
  const Vec3 now = t.Position();
  if (placed) {
    const Vec3 expected = t.Parent() ? t.Parent()->TransformPoint(placedLocal) : placedLocal;
    // (Under a parent scaled to nothing there is no reference pixel to convert to: keep the old one.)
    if (glm::length(Vec2(now) - Vec2(expected)) > 0.01f && unit.x != 0 && unit.y != 0) {
      anchoredPosition = (Vec2(now) - reference) / unit;
    }
  }

  const Vec2 scale(t.LocalScale());
  const Vec2 size = ((high - low) + sizeDelta * unit) * scale;
  const Vec2 pivotPoint = reference + anchoredPosition * unit;
  rect = Rect{pivotPoint - size * pivot, size};

  if (!placed || glm::length(Vec2(now) - pivotPoint) > 0.001f) t.SetPosition(Vec3(pivotPoint, now.z));
  placedLocal = t.LocalPosition();
  placed = true;
  return rect;
}

REGISTER_COMPONENT(UiRect) {
  type.Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("anchoredPosition", &UiRect::anchoredPosition)
      .Field("sizeDelta", &UiRect::sizeDelta);
}

}  // namespace dash
