#include "render/mesh_builder.hpp"

#include <gtest/gtest.h>

namespace render {
namespace {

using engine::Vec3;

struct ShapeCase {
  const char* name;
  MeshData mesh;
  // Where "outside" is: away from the middle for solids, towards -z for the flat quad.
  bool flat;
};

// The engine's world is left-handed and the GL's front face is counter-clockwise, so a triangle seen
// from outside must have its cross product pointing inward.
TEST(MeshBuilderTest, EveryTriangleFacesOutwardAndEveryNormalPointsOut) {
  ShapeCase cases[] = {
      {"cylinder", MeshBuilder::Cylinder(), false},
      {"box", MeshBuilder::Box(), false},
      {"quad", MeshBuilder::Quad(), true},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData& mesh = c.mesh;
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      const Vec3& a = mesh.vertices[mesh.indices[i]].position;
      const Vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
      const Vec3& d = mesh.vertices[mesh.indices[i + 2]].position;
      Vec3 outward = c.flat ? Vec3(0, 0, -1) : (a + b + d) / 3.0f;
      ASSERT_LT(glm::dot(glm::cross(b - a, d - a), outward), 0.0f) << "triangle " << i / 3;
    }
    for (const MeshVertex& v : mesh.vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      if (!c.flat) {
        EXPECT_GT(glm::dot(v.normal, v.position), 0.0f);
      }
    }
  }
}

TEST(MeshBuilderTest, TheCylinderIsOneUnitAcrossAndOneHigh) {
  MeshData mesh = MeshBuilder::Cylinder(32);
  float radius = 0, top = -1, bottom = 1;
  for (const MeshVertex& v : mesh.vertices) {
    radius = std::max(radius, glm::length(glm::vec2(v.position.x, v.position.z)));
    top = std::max(top, v.position.y);
    bottom = std::min(bottom, v.position.y);
    // Caps take the upper half of the texture, the side the lower half.
    if (v.uv.y < 0.5f) {
      EXPECT_NEAR(std::abs(v.position.y), 0.5f, 1e-5f);
    }
    if (glm::length(glm::vec2(v.position.x, v.position.z)) > 0.4999f) {
      EXPECT_GE(v.uv.y, 0.5f);
    }
  }
  EXPECT_NEAR(radius, 0.5f, 1e-5f);
  EXPECT_NEAR(top, 0.5f, 1e-5f);
  EXPECT_NEAR(bottom, -0.5f, 1e-5f);
}

}  // namespace
}  // namespace render
