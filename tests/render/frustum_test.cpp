// Frustum culling: a sphere is dropped only when it lies wholly outside the view, and the bounding
// radius of every built-in mesh holds all of its vertices however it is scaled and turned.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frustum.h"

namespace dash::test {
namespace {

TEST(Frustum, DropsOnlySpheresWhollyOutside) {
  // A camera at the origin looking along +Z, 60 degrees high, square, 0.1 to 100 m.
  const Mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) * Mat4(1);
  const Frustum view(viewProj);
  EXPECT_TRUE(view.Sees(Vec3(0, 0, 10), 0.5f));
  EXPECT_FALSE(view.Sees(Vec3(0, 0, -10), 0.5f));  // behind
  EXPECT_FALSE(view.Sees(Vec3(0, 0, 102), 1.0f));  // beyond the far plane
  EXPECT_TRUE(view.Sees(Vec3(0, 0, 100.5f), 1.0f));  // straddling it
  // At 10 m the side planes are tan(30) * 10 = 5.77 m out (and lean, so a sphere's reach across
  // them is its radius along their normals).
  EXPECT_TRUE(view.Sees(Vec3(6.0f, 0, 10), 0.5f));
  EXPECT_FALSE(view.Sees(Vec3(7.0f, 0, 10), 0.5f));
  EXPECT_FALSE(view.Sees(Vec3(0, -7.0f, 10), 0.5f));

  // An orthographic box, as the light's view is.
  const Frustum box(glm::ortho(-18.0f, 18.0f, -18.0f, 18.0f, -80.0f, 80.0f));
  EXPECT_TRUE(box.Sees(Vec3(17, 0, 0), 0.1f));
  EXPECT_TRUE(box.Sees(Vec3(18.5f, 0, 0), 1.0f));
  EXPECT_FALSE(box.Sees(Vec3(19.5f, 0, 0), 1.0f));
  EXPECT_FALSE(box.Sees(Vec3(0, 0, 85), 1.0f));
}

TEST(Frustum, BoundingRadiusHoldsEveryVertex) {
  const Mat4 model = glm::scale(glm::rotate(glm::translate(Mat4(1), Vec3(3, 1, -2)), 0.7f, glm::normalize(Vec3(1, 2, 3))),
                                Vec3(0.2f, 3.0f, 1.5f));
  const Vec3 centre(model[3]);
  for (int i = 0; i < static_cast<int>(MeshKind::Count); ++i) {
    const auto kind = static_cast<MeshKind>(i);
    const float radius = BoundingRadius(kind, model);
    float farthest = 0;
    for (const MeshVertex& v : BuildMesh(kind).vertices) {
      farthest = std::max(farthest, glm::length(Vec3(model * Vec4(v.position, 1)) - centre));
    }
    EXPECT_GE(radius, farthest - 1e-4f) << "mesh " << i;
    EXPECT_LE(radius, farthest * 1.8f) << "mesh " << i;  // and not absurdly loose
  }
}

}  // namespace
}  // namespace dash::test
