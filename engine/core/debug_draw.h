// Editor debug drawing: components describe helper shapes; tools draw them, play ignores them.
#pragma once

#include "engine/core/math.h"

namespace dash {

class DebugDraw {
 public:
  virtual ~DebugDraw() = default;
  virtual void SolidCube(const Vec3& center, const Vec3& size, const Color& color) = 0;
  virtual void WireCube(const Vec3& center, const Vec3& size, const Color& color) = 0;
  virtual void WireSphere(const Vec3& center, float radius, const Color& color) = 0;
  virtual void Line(const Vec3& from, const Vec3& to, const Color& color) = 0;
};

}  // namespace dash
