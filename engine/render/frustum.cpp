#include "engine/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace dash {

Frustum::Frustum(const Mat4& m) {
  // Each plane is the last row of the matrix plus or minus another (glm keeps columns).
  const auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    planes[static_cast<size_t>(axis * 2)] = w + row(axis);
    planes[static_cast<size_t>(axis * 2 + 1)] = w - row(axis);
  }
  for (Vec4& p : planes) {
    const float length = glm::length(Vec3(p));
    if (length > 0) p /= length;
  }
}

bool Frustum::Sees(Vec3 centre, float radius) const {
  return std::all_of(planes.begin(), planes.end(),
                     [&](const Vec4& p) { return glm::dot(Vec3(p), centre) + p.w >= -radius; });
}

float BoundingRadius(MeshKind kind, const Mat4& model) {
  // The unit mesh's half extents (meshes.h) and its farthest point from the origin.
  Vec3 half(0.5f);
  float reach = 0.5f * std::sqrt(3.0f);
  switch (kind) {
    case MeshKind::Sphere:
      reach = 0.5f;
      break;
    case MeshKind::Capsule:
      half.y = 1;
      reach = 1;
      break;
    case MeshKind::Cylinder:
      half.y = 1;
      reach = std::sqrt(0.25f + 1);
      break;
    case MeshKind::Plane:
      half.y = 0;
      reach = std::sqrt(0.5f);
      break;
    case MeshKind::Quad:
      half.z = 0;
      reach = std::sqrt(0.5f);
      break;
    default:
      break;
  }
  // Two bounds that hold under any scale, turn or shear (a turned child of a parent scaled
  // unevenly); the tighter one is kept: the box's scaled axes end to end, and the mesh's reach
  // times the matrix's Frobenius norm, which no stretch of it exceeds.
  const Vec3 axes(glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2])));
  return std::min(glm::dot(axes, half), reach * glm::length(axes));
}

}  // namespace dash
