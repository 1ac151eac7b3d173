// What a view can see: the six planes of a view-projection's clip volume, and the bounding sphere
// of a built-in mesh placed by its model matrix. Objects wholly outside are not drawn: outside the
// camera's view they cost the driver their vertices for nothing, outside the light's box they cast
// no shadow into the map. No GL here.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/render/meshes.h"

namespace dash {

class Frustum {
 public:
  // The clip volume of `viewProj` (GL's, depth from -w to w); planes face inwards.
  explicit Frustum(const Mat4& viewProj);
  // False only when the sphere lies wholly outside one of the planes.
  bool Sees(Vec3 centre, float radius) const;

 private:
  std::array<Vec4, 6> planes;
};

// The radius of a sphere about the object's origin that holds the whole mesh as `model` scales it.
float BoundingRadius(MeshKind kind, const Mat4& model);

}  // namespace dash
