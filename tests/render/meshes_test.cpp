// The built-in meshes: every name resolves, triangles index real vertices, normals are unit and
// point outwards, and each shape has the documented unit size.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/meshes.h"

namespace dash::test {
namespace {

// Looks each mesh up by name, builds it and measures the result. MeshShape runs once per row of
// kMeshes: the row's name becomes a MeshKind, the kind becomes vertices and indices, and the
// vertices give a bounding box to compare with the row's extent. Separate tests check that
// unlisted names are refused and which way the two open shapes face, because the outward check in
// MeshShape covers closed shapes only.
struct MeshCase {
  const char* name;
  Vec3 extent;  // size of the bounding box
  bool closed;  // a solid whose normals point away from its centre
};

const MeshCase kMeshes[] = {
    {"cube", {1, 1, 1}, true},    {"sphere", {1, 1, 1}, true}, {"capsule", {1, 2, 1}, true},
    {"cylinder", {1, 2, 1}, true}, {"plane", {1, 0, 1}, false}, {"quad", {1, 1, 0}, false},
};

class MeshShape : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshShape, HasItsSizeSoundTrianglesAndOutwardNormals) {
  const MeshCase& c = GetParam();
  MeshKind kind{};
  ASSERT_TRUE(MeshKindFromName(c.name, kind));
  const MeshData mesh = BuildMesh(kind);
  ASSERT_FALSE(mesh.vertices.empty());
  ASSERT_FALSE(mesh.indices.empty());
  EXPECT_EQ(mesh.indices.size() % 3, 0u);
  for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());

  // Starts inside out, so the first vertex replaces both corners.
  Vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    if (c.closed) {
      // Works as an outward test because the shape is centred on the origin: a cube face at x =
      // 0.5 with normal (1, 0, 0) gives 0.5, and turned inward it would give -0.5.
      EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << "inward normal at " << v.position.y;
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(hi[axis] - lo[axis], c.extent[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(hi[axis] + lo[axis], 0.0f, 1e-4f) << "centred, axis " << axis;
  }
}

// Culling keeps the faces that wind clockwise seen from their normals' side: every triangle of
// every mesh must, or a part of it would vanish (or show its inside).
TEST_P(MeshShape, EveryTriangleWindsClockwiseSeenFromOutside) {
  MeshKind kind{};
  ASSERT_TRUE(MeshKindFromName(GetParam().name, kind));
  const MeshData mesh = BuildMesh(kind);
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                     &c = mesh.vertices[mesh.indices[i + 2]];
    const Vec3 winding = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(winding) < 1e-7f) continue;  // a sliver at a pole
    const Vec3 facing = a.normal + b.normal + c.normal;
    EXPECT_LT(glm::dot(winding, facing), 0) << GetParam().name << " triangle " << i / 3 << " at " << a.position.x << ", "
                                            << a.position.y << ", " << a.position.z;
  }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, MeshShape, ::testing::ValuesIn(kMeshes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshNames, UnknownNamesAreRefused) {
  MeshKind kind = MeshKind::Sphere;
  for (const char* name : {"", "Cube", "box", "cube "}) {
    EXPECT_FALSE(MeshKindFromName(name, kind)) << name;
  }
  // A refused name must leave the caller's kind as it was.
  EXPECT_EQ(kind, MeshKind::Sphere);
}

TEST(MeshFacing, PlaneFacesUpAndQuadFacesTheCamera) {
  for (const MeshVertex& v : BuildMesh(MeshKind::Plane).vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  for (const MeshVertex& v : BuildMesh(MeshKind::Quad).vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}

}  // namespace
}  // namespace dash::test
