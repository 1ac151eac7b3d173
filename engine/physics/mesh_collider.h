// A mesh collider: a built-in primitive ("cube": the unit cube; "plane": 10 x 10 metres in XZ
// facing +Y; "quad": 1 x 1 metre in XY facing -Z), and/or an explicit mesh given as vertices and
// triangle indices (three per triangle, into `vertices`). Both may be given; they are merged.
// Convex: the convex hull of the points (any body may carry it). Not convex: the triangles
// themselves, meant for static and kinematic colliders.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace dash {

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  bool IsConvex() const { return convex; }
  void SetConvex(bool value);
  // A built-in primitive's name, or empty.
  const std::string& Mesh() const { return mesh; }
  void SetMesh(std::string value);
  // Local space, before scale.
  const std::vector<Vec3>& Vertices() const { return vertices; }
  void SetVertices(std::vector<Vec3> value);
  // Three indices per triangle.
  const std::vector<int>& Triangles() const { return triangles; }
  void SetTriangles(std::vector<int> value);

 protected:
  int ShapeParams(float* out) const override;
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) override;
  float Volume(const Vec3& scale) const override;
  // A built-in primitive alone is shared by every collider that names it at the same scale.
  bool SharesShape() const override;

 private:
  REGISTRY_FRIEND(MeshCollider);
  // The merged, unscaled mesh; false with a logged error when the data is unusable.
  bool Gather(std::vector<Vec3>& points, std::vector<int>& indices) const;

  bool convex = false;
  std::string mesh;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  int meshVersion = 0;  // counts new vertex and triangle lists, which the shape is built from
  Vec3 boundsSize{0};   // unscaled, of the last built mesh
};

}  // namespace dash
