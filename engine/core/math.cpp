/*
 * Converts between Euler angles and quaternions and provides small interpolation helpers.
 * QuatFromEuler and EulerFromQuat share one rotation order, so a change to either must be matched
 * in the other.
 */
#include "engine/core/math.h"

#include <cmath>

namespace dash {

Quat QuatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  // The rightmost factor acts first, which gives Z, then X, then Y.
  return glm::normalize(qy * qx * qz);
}

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  // fmod keeps the sign: -90 becomes 270 here. A tiny negative such as -1e-6 rounds to exactly 360
  // when added, so the next line brings it to 0.
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

Vec3 EulerFromQuat(const Quat& rotation) {
  // For R = Ry * Rx * Rz: R12 = -sin x, R02 / R22 = tan y, R10 / R11 = tan z (row, column).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // glm indexes matrices by column first.
  auto at = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the value just past 1, where asin gives NaN.
  const float sinX = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  float x, y, z;
  // Near x = ±90 degrees, Y and Z turn about the same axis, so only their combination is known. Z
  // is set to 0 and Y carries the whole turn.
  if (std::fabs(sinX) > 0.99999f) {
    x = std::asin(sinX);
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  } else {
    x = std::asin(sinX);
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

float Clamp01(float value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Vec3 LerpClamped(const Vec3& a, const Vec3& b, float t) { return Lerp(a, b, Clamp01(t)); }

}  // namespace dash
