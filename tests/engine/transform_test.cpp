#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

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

// Bit for bit, so that a zero's sign counts; any NaN matches any NaN, since which operand's NaN an
// instruction passes on is up to the compiler's operand order.
bool SameBits(float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Vec3& a, const Vec3& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }
bool SameBits(const Quat& a, const Quat& b) {
  return SameBits(a.w, b.w) && SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// Values that tell the paths apart: zeros of both signs, ones, fractions, the very small and the very large,
// and the non-finite.
const std::vector<float>& Awkward() {
  static const std::vector<float> values{0.0f,   -0.0f, 1.0f,   -1.0f, 0.5f,
                                         -3.25f, 1e-30f, 7e20f, std::numeric_limits<float>::infinity(),
                                         std::numeric_limits<float>::quiet_NaN()};
  return values;
}

class TranslationOnlyNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene(0, [](Scene&) {});
    engine.LoadSceneImmediately(0);
  }
  Scene& scene() { return *engine.activeScene(); }
  Engine engine;
};

// Nodes without a turn or a scale move points and rotations as the general products would, to the last bit.
TEST_F(TranslationOnlyNodes, MovePointsBitForBitAsTheGeneralProducts) {
  const Quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  Node* node = scene().CreateNode("mover");
  for (const Vec3 offset : {Vec3(0.0f), Vec3(-0.0f, 0.0f, -0.0f), Vec3(1.0f, -2.5f, 0.0f)}) {
    node->SetLocalPosition(offset);
    for (float x : Awkward())
      for (float y : Awkward())
        for (float z : {0.0f, -0.0f, 2.0f, std::numeric_limits<float>::infinity()}) {
          const Vec3 point(x, y, z);
          const Vec3 there = identity * (Vec3(1.0f) * point) + offset;
          const Vec3 back = (glm::inverse(identity) * (point - offset)) / Vec3(1.0f);
          EXPECT_TRUE(SameBits(node->TransformPoint(point), there)) << x << " " << y << " " << z;
          EXPECT_TRUE(SameBits(node->InverseTransformPoint(point), back)) << x << " " << y << " " << z;
        }
  }
}

TEST_F(TranslationOnlyNodes, PassRotationsOnBitForBitAsTheGeneralProducts) {
  const Quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  Node* parent = scene().CreateNode("mover");
  parent->SetLocalPosition({1.0f, 2.0f, 3.0f});
  Node* child = scene().CreateNode("turner", parent);
  const std::vector<float> parts{0.0f, -0.0f, 1.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()};
  for (float w : parts)
    for (float x : parts)
      for (float y : parts)
        for (float z : parts) {
          const Quat q(w, x, y, z);
          child->SetLocalRotation(q);
          EXPECT_TRUE(SameBits(child->rotation(), identity * q)) << w << " " << x << " " << y << " " << z;
          child->SetRotation(q);
          EXPECT_TRUE(SameBits(child->localRotation(), glm::inverse(identity) * q))
              << w << " " << x << " " << y << " " << z;
        }
  // A parent that turns or scales takes the general path.
  parent->SetLocalScale({2.0f, 2.0f, 2.0f});
  EXPECT_TRUE(SameBits(parent->InverseTransformPoint({5.0f, 2.0f, 3.0f}), Vec3(2.0f, 0.0f, 0.0f)));
  parent->SetLocalScale({1.0f, 1.0f, 1.0f});
  parent->SetLocalRotation(mathf::EulerToQuat({0, 90, 0}));
  ExpectNear(parent->TransformPoint({1.0f, 0.0f, 0.0f}), {1.0f, 2.0f, 2.0f});
}

// World rotations are kept between reads: a turn anywhere up the chain after a read must show, as the
// product of the local rotations.
TEST_F(TranslationOnlyNodes, AWorldRotationReadBeforeAChangeFollowsTheChange) {
  struct Change {
    const char* name;
    std::function<void(Node& top, Node& middle, Node& leaf, Node& elsewhere)> apply;
  };
  const std::vector<Change> changes{
      {"top turned", [](Node& top, Node&, Node&, Node&) { top.SetLocalEulerAngles({0, 30, 0}); }},
      {"middle turned", [](Node&, Node& middle, Node&, Node&) { middle.SetLocalEulerAngles({45, 0, 0}); }},
      {"leaf turned", [](Node&, Node&, Node& leaf, Node&) { leaf.SetLocalEulerAngles({0, 0, 60}); }},
      {"middle moved under a turned node",
       [](Node&, Node& middle, Node&, Node& elsewhere) { middle.SetParent(&elsewhere, false); }},
      {"top turned back", [](Node& top, Node&, Node&, Node&) { top.SetLocalRotation(Quat(1, 0, 0, 0)); }},
  };
  Node* top = scene().CreateNode("top");
  Node* middle = scene().CreateNode("middle", top);
  Node* leaf = scene().CreateNode("leaf", middle);
  Node* elsewhere = scene().CreateNode("elsewhere");
  elsewhere->SetLocalEulerAngles({10, 20, 30});
  leaf->SetLocalEulerAngles({0, 90, 0});
  for (const Change& change : changes) {
    leaf->rotation();
    middle->rotation();
    change.apply(*top, *middle, *leaf, *elsewhere);
    Quat product = leaf->localRotation();
    for (const Node* n = leaf->parent(); n; n = n->parent()) product = n->localRotation() * product;
    const Quat actual = leaf->rotation();
    EXPECT_NEAR(std::fabs(glm::dot(actual, product)), 1.0f, 1e-6f) << change.name;
  }
}

}  // namespace
}  // namespace engine
