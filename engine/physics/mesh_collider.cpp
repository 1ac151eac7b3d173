/*
 * Builds a collider's Bullet shape from a built-in primitive, explicit triangles or both merged.
 * The setters store new data and call MarkChanged; the data is checked when CreateShape runs
 * Gather, which validates and merges it into one point list and one index list. CreateShape then
 * makes a convex hull or a triangle mesh and records the unscaled bounds. Volume reads those
 * bounds, so for an unshared shape it depends on CreateShape having run first.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/physics/bullet_convert.h"

namespace dash {

namespace {

struct Primitive {
  std::string_view name;
  std::vector<Vec3> points;
  std::vector<int> indices;
};

// Built on the first call; later calls return the same list, so Gather copies the points and
// indices it extends.
const std::vector<Primitive>& Primitives() {
  static const std::vector<Primitive> primitives = [] {
    std::vector<Primitive> list;
    // The unit cube about the origin.
    Primitive cube{"cube", {}, {}};
    // Bits 0, 1 and 2 of i choose the sign of x, y and z, so i = 5 gives (0.5, -0.5, 0.5). The
    // cube's index list relies on this numbering.
    for (int i = 0; i < 8; ++i) cube.points.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    // Triangles run counter-clockwise seen from outside: 0, 2, 1 lies on the z = -0.5 face and its
    // normal points along -Z.
    cube.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    list.push_back(cube);
    // A 10 x 10 m ground plane in XZ, facing +Y.
    list.push_back({"plane", {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}});
    // A 1 x 1 m quad in XY, facing -Z.
    list.push_back({"quad", {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, {0, 2, 1, 0, 3, 2}});
    return list;
  }();
  return primitives;
}

// A triangle-mesh shape that owns its triangles, so that colliders can share it.
struct TriangleStore {
  std::unique_ptr<btTriangleMesh> triangles;
};
// The order of the bases matters: TriangleStore comes first, so the triangles exist when Bullet's
// constructor builds its tree from them, and they outlive the shape, which keeps a plain pointer
// to them.
class OwnedTriangleMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
 public:
  explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : TriangleStore{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

// FNV-1a hash of the name, cut to its low 24 bits because larger whole numbers may be rounded in a
// float.
float NameCode(const std::string& text) {
  uint32_t h = 2166136261u;
  for (char ch : text) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
  return static_cast<float>(h & 0xffffffu);  // exact in a float
}

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetConvex(bool value) {
  if (convex == value) return;
  convex = value;
  MarkChanged();
}

void MeshCollider::SetMesh(std::string value) {
  if (mesh == value) return;
  mesh = std::move(value);
  MarkChanged();
}

void MeshCollider::SetVertices(std::vector<Vec3> value) {
  vertices = std::move(value);
  // A new list can have the same length as the old one; then only the version tells them apart in
  // ShapeParams.
  ++meshVersion;
  MarkChanged();
}

void MeshCollider::SetTriangles(std::vector<int> value) {
  triangles = std::move(value);
  ++meshVersion;
  MarkChanged();
}

// Writes five floats and returns that count, so `out` needs room for them.
int MeshCollider::ShapeParams(float* out) const {
  out[0] = convex ? 1.0f : 0.0f;
  out[1] = static_cast<float>(vertices.size());
  out[2] = static_cast<float>(triangles.size());
  out[3] = static_cast<float>(meshVersion);
  out[4] = NameCode(mesh);
  return 5;
}

// Expects both lists empty on entry. On false they may be partly filled and must not be used.
bool MeshCollider::Gather(std::vector<Vec3>& points, std::vector<int>& indices) const {
  const std::string& objectName = GetGameObject().Name();
  if (!mesh.empty()) {
    const auto& primitives = Primitives();
    auto it = std::find_if(primitives.begin(), primitives.end(), [&](const Primitive& p) { return p.name == mesh; });
    if (it == primitives.end()) {
      Log::Error("MeshCollider on \"" + objectName + "\": unknown mesh \"" + mesh +
                 "\" (built-in meshes: cube, plane, quad)");
      return false;
    }
    points = it->points;
    indices = it->indices;
  }
  if (triangles.size() % 3 != 0) {
    Log::Error("MeshCollider on \"" + objectName + "\": " + std::to_string(triangles.size()) +
               " triangle indices is not a whole number of triangles");
    return false;
  }
  // The primitive's points come first, so indices into `vertices` shift by their count: with
  // "cube" (8 points), index 0 becomes 8. The range check uses the index before the shift.
  const int offset = static_cast<int>(points.size());
  for (int index : triangles) {
    if (index < 0 || index >= static_cast<int>(vertices.size())) {
      Log::Error("MeshCollider on \"" + objectName + "\": triangle index " + std::to_string(index) +
                 " is outside the " + std::to_string(vertices.size()) + " vertices");
      return false;
    }
    indices.push_back(index + offset);
  }
  points.insert(points.end(), vertices.begin(), vertices.end());
  if (points.empty()) return false;  // no mesh yet (code that fills it after adding the collider)
  if (!convex && indices.empty()) {
    Log::Error("MeshCollider on \"" + objectName + "\": a mesh that is not convex needs triangles");
    return false;
  }
  return true;
}

// Any vertices or triangles of its own make the shape particular to this collider.
bool MeshCollider::SharesShape() const { return !mesh.empty() && vertices.empty() && triangles.empty(); }

// Scale is baked into the points, while boundsSize stays unscaled because Volume applies the scale
// itself. If Gather fails, the result is null and boundsSize stays zero.
std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) {
  boundsSize = Vec3(0);
  std::vector<Vec3> points;
  std::vector<int> indices;
  if (!Gather(points, indices)) return nullptr;
  Vec3 lo(points[0]), hi(points[0]);
  for (const Vec3& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  boundsSize = hi - lo;
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update for each point; recalcLocalAabb then does it once
    // for all of them.
    for (const Vec3& p : points) hull->addPoint(physics::ToBt(p * scale), false);
    hull->recalcLocalAabb();
    // Bullet pads a hull by its margin; keep the padding small so that hulls rest on surfaces.
    hull->setMargin(0.005f);
    hull->initializePolyhedralFeatures();
    return hull;
  }
  auto triangleMesh = std::make_unique<btTriangleMesh>();
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    triangleMesh->addTriangle(physics::ToBt(points[static_cast<size_t>(indices[i])] * scale),
                              physics::ToBt(points[static_cast<size_t>(indices[i + 1])] * scale),
                              physics::ToBt(points[static_cast<size_t>(indices[i + 2])] * scale));
  }
  return std::make_unique<OwnedTriangleMeshShape>(std::move(triangleMesh));
}

// This is the volume of the scaled bounding box, not of the mesh: "cube" at scale (2, 1, 3) gives
// 6, and the flat "plane" gives 0.
float MeshCollider::Volume(const Vec3& scale) const {
  Vec3 size = boundsSize;
  if (SharesShape()) {
    // A shared shape may have been built by another collider: the primitive's own bounds.
    std::vector<Vec3> points;
    std::vector<int> indices;
    size = Vec3(0);
    if (Gather(points, indices)) {
      Vec3 lo(points[0]), hi(points[0]);
      for (const Vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      size = hi - lo;
    }
  }
  const Vec3 s = size * scale;
  return s.x * s.y * s.z;
}

REGISTER_COMPONENT(MeshCollider) {
  type.Base<Collider>()
      .Field("convex", &MeshCollider::convex)
      .Field("mesh", &MeshCollider::mesh)
      .Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles);
}

}  // namespace dash
