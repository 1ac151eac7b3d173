// A camera: a perspective view along its object's +Z, with +X to the right of the screen and +Y up
// (a left-handed view of our right-handed world). The main camera is the active camera tagged
// "MainCamera". Screen points are pixels from the bottom-left.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace dash {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;   // metres
  float farClip = 500;     // metres
  Color background{0.45f, 0.7f, 0.95f, 1};

  // The active camera tagged "MainCamera", else the first active camera; null when there is none.
  static Camera* Main(const Engine& engine);

  Ray ScreenPointToRay(const Vec2& pixel, const Vec2& screenSize) const;
  // Pixel position (x, y) and depth along the view (z, metres) of a world point.
  Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
};

}  // namespace dash
