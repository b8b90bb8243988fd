#include <gtest/gtest.h>

#include "engine/engine.hpp"

namespace engine {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EulerAngles, RoundTripKeepsAnglesNormalised) {
  const std::vector<Vec3> cases{{0, 0, 0},   {30, 0, 0},    {0, 45, 0},     {0, 0, 60},     {10, 20, 30},
                                {80, 170, 5}, {-30, -90, 0}, {0, 270, 180}, {45, 359, 359}};
  for (const Vec3& in : cases) {
    Vec3 out = mathf::QuatToEuler(mathf::EulerToQuat(in));
    // Compare rotations, since different angle triples can name the same rotation.
    Quat a = mathf::EulerToQuat(in), b = mathf::EulerToQuat(out);
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << in.x << "," << in.y << "," << in.z;
    for (float v : {out.x, out.y, out.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
  }
  // Angles already in range and away from the poles come back as they went in.
  ExpectNear(mathf::QuatToEuler(mathf::EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
  ExpectNear(mathf::QuatToEuler(mathf::EulerToQuat({-30, -90, 0})), {330, 270, 0}, 1e-3f);
}

TEST(EulerAngles, ZIsAppliedFirstThenXThenY) {
  Quat q = mathf::EulerToQuat({90, 90, 0});
  // X by 90 turns forward (+z) down to -y; then Y by 90 leaves -y alone.
  ExpectNear(q * Vec3(0, 0, 1), {0, -1, 0});
  // Z by 90 turns +x to +y, X by 90 turns +y to +z, Y by 90 turns +z to +x.
  ExpectNear(mathf::EulerToQuat({90, 90, 90}) * Vec3(1, 0, 0), {1, 0, 0});
}

TEST(NodeTransform, WorldPoseFollowsTheParentChain) {
  Engine engine;
  engine.RegisterScene(0, [](Scene&) {});
  engine.LoadSceneImmediately(0);
  Scene& scene = *engine.activeScene();
  Node* parent = scene.CreateNode("parent");
  parent->SetPosition({1, 2, 3});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  Node* child = scene.CreateNode("child", parent);
  child->SetLocalPosition({1, 0, 0});
  // Y by 90 turns +x into -z; scaled by 2.
  ExpectNear(child->position(), {1, 2, 1});
  child->SetPosition({5, 5, 5});
  ExpectNear(child->position(), {5, 5, 5});
  ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({0.5f, -1, 2})), {0.5f, -1, 2});
  // Re-parenting keeps the world pose by default.
  child->SetParent(nullptr);
  ExpectNear(child->position(), {5, 5, 5});
  ExpectNear(child->localScale(), {2, 2, 2});
}

}  // namespace
}  // namespace engine
