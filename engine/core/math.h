// Vector maths for the whole engine (glm), and the game's conventions of space:
// metres, +Y up, +Z forward, Euler angles in degrees applied Z, then X, then Y,
// read back in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dash {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Rotation from Euler angles in degrees: Z first, then X, then Y.
Quat QuatFromEuler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 EulerFromQuat(const Quat& rotation);

float Clamp01(float value);
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// Moves from a to b by the fraction t, clamped to [0, 1].
Vec3 LerpClamped(const Vec3& a, const Vec3& b, float t);
// Angle in degrees wrapped into [0, 360).
float WrapDegrees(float degrees);

}  // namespace dash
