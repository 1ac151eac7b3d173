// The built-in meshes MeshRenderer names, as plain vertex data (no GL here, so tests can check the
// shapes). All are centred on the object's origin and unit sized, scaled by its transform:
//   cube      1 × 1 × 1
//   sphere    diameter 1
//   capsule   diameter 1, height 2 along Y (the usual primitive proportions)
//   cylinder  diameter 1, height 2 along Y
//   plane     1 × 1 in XZ, facing +Y
//   quad      1 × 1 in XY, facing -Z (towards a camera looking along +Z)
// Normals point outwards and have unit length. Every triangle winds clockwise seen from the side
// its normals face (in our +Y up, +Z forward, +X right world): the renderer's view is mirrored,
// which makes that counter-clockwise on the screen, GL's front face, so back faces can be culled.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace dash {

enum class MeshKind { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Count };

struct MeshVertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
};

// The mesh of a name, or false for a name that is none of the built-in ones.
bool MeshKindFromName(std::string_view name, MeshKind& kind);
MeshData BuildMesh(MeshKind kind);

}  // namespace dash
