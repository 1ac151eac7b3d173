#include "engine/render/meshes.h"

#include <cmath>

namespace dash {
namespace {

constexpr int kSegments = 12;  // around the Y axis (a multiple of 4, so the extents are exact)
constexpr int kRings = 8;      // pole to pole of a sphere

// The face is a unit square half a unit out along the normal; u and v span it. Four corners of its
// own per face keep the normals flat, so cube edges stay sharp.
void AddFace(MeshData& mesh, Vec3 normal, Vec3 u, Vec3 v) {
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  const Vec3 centre = normal * 0.5f;
  for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
    mesh.vertices.push_back({centre + (u * c.x + v * c.y) * 0.5f, normal});
  }
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Rows of vertices around Y, joined into bands of triangles. `row(r, angle)` gives a vertex.
template <class Row>
void AddBands(MeshData& mesh, int rows, Row row) {
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  for (int r = 0; r < rows; ++r) {
    for (int s = 0; s <= kSegments; ++s) {
      mesh.vertices.push_back(row(r, glm::two_pi<float>() * static_cast<float>(s) / kSegments));
    }
  }
  const uint32_t stride = kSegments + 1;
  for (int r = 0; r + 1 < rows; ++r) {
    for (uint32_t s = 0; s < kSegments; ++s) {
      // Rows are 13 vertices apart because the first is repeated at the full turn. With base 0, r
      // = 1 and s = 2, a is 15 and b is 28, right below it.
      const uint32_t a = base + static_cast<uint32_t>(r) * stride + s, b = a + stride;
      mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
}

// A sphere of `radius` split at the equator, the halves `stretch` apart along Y (0: a sphere).
void AddRoundBody(MeshData& mesh, float radius, float stretch) {
  // The equator ring appears twice, as rows 4 and 5, each shifted its own way. For a stretch of 1
  // the band between them is the capsule's straight wall; for 0 it has no height.
  const int half = kRings / 2;
  // Rows 0..half are the upper hemisphere (pole to equator), half+1..kRings+1 the lower one.
  AddBands(mesh, kRings + 2, [&](int r, float angle) {
    const int ring = r <= half ? r : r - 1;
    const float polar = glm::pi<float>() * static_cast<float>(ring) / kRings;
    const Vec3 n(std::sin(polar) * std::cos(angle), std::cos(polar), std::sin(polar) * std::sin(angle));
    const float shift = (r <= half ? 0.5f : -0.5f) * stretch;
    return MeshVertex{n * radius + Vec3(0, shift, 0), n};
  });
}

MeshData Cube() {
  MeshData mesh;
  AddFace(mesh, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  AddFace(mesh, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
  AddFace(mesh, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
  AddFace(mesh, {0, -1, 0}, {1, 0, 0}, {0, 0, -1});
  AddFace(mesh, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
  AddFace(mesh, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
  return mesh;
}

MeshData Cylinder() {
  MeshData mesh;
  AddBands(mesh, 2, [](int r, float angle) {
    const Vec3 n(std::cos(angle), 0, std::sin(angle));
    return MeshVertex{n * 0.5f + Vec3(0, r == 0 ? 1.0f : -1.0f, 0), n};
  });
  for (const float y : {1.0f, -1.0f}) {
    const auto centre = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, {0, y, 0}});
    for (int s = 0; s <= kSegments; ++s) {
      const float angle = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
      mesh.vertices.push_back({{std::cos(angle) * 0.5f, y, std::sin(angle) * 0.5f}, {0, y, 0}});
    }
    for (uint32_t s = 0; s < kSegments; ++s) {
      // Both caps wind the same way seen from outside: the lower one faces the other way.
      const uint32_t a = centre + 1 + s, b = centre + 2 + s;
      mesh.indices.insert(mesh.indices.end(), {centre, y > 0 ? a : b, y > 0 ? b : a});
    }
  }
  return mesh;
}

}  // namespace

// The names must stay in the order of MeshKind, because the index is cast to it. An unknown name
// leaves kind untouched.
bool MeshKindFromName(std::string_view name, MeshKind& kind) {
  static constexpr std::string_view kNames[] = {"cube", "sphere", "capsule", "cylinder", "plane", "quad"};
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == name) {
      kind = static_cast<MeshKind>(i);
      return true;
    }
  }
  return false;
}

MeshData BuildMesh(MeshKind kind) {
  MeshData mesh;
  switch (kind) {
    case MeshKind::Cube:
      return Cube();
    case MeshKind::Sphere:
      AddRoundBody(mesh, 0.5f, 0);
      break;
    case MeshKind::Capsule:
      AddRoundBody(mesh, 0.5f, 1);
      break;
    case MeshKind::Cylinder:
      return Cylinder();
    case MeshKind::Plane:
      AddFace(mesh, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
      // AddFace places the square at y = 0.5; this brings it back to the origin.
      for (MeshVertex& v : mesh.vertices) v.position.y = 0;
      break;
    case MeshKind::Quad:
      AddFace(mesh, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
      for (MeshVertex& v : mesh.vertices) v.position.z = 0;
      break;
    case MeshKind::Count:
      break;
  }
  return mesh;
}

}  // namespace dash
