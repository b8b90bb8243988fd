/*
 * Checks which movement handler a MovementManager publishes through the static instance pointer,
 * when that pointer is cleared, and how both handlers place a point on a circle. The fixture loads
 * an empty scene 0 and puts each manager on a node of its own, so several can live side by side
 * while the pointer names one handler. No test steps the engine, so installing and clearing must
 * happen within AddComponent, Destroy and LoadSceneImmediately themselves.
 */
#include "movement/movement_manager.hpp"

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "movement/eased_object_movement_handler.hpp"
#include "movement/simple_interpolation_object_movement_handler.hpp"

namespace tenstack {
namespace {

class MovementManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene(0, [](engine::Scene&) {});
    engine.LoadSceneImmediately(0);
  }
  // The pointer is static and outlasts the test object, so it is reset here; the engine member is
  // destroyed only afterwards.
  void TearDown() override { MovementManager::instance = nullptr; }
  MovementManager* Add(MovementType type) {
    return engine.activeScene()->CreateNode("MovementManager")->AddComponent<MovementManager>(type);
  }
  engine::Engine engine;
};

TEST_F(MovementManagerTest, TheAuthoredTypeChoosesTheHandlerAsSoonAsTheManagerIsMade) {
  Add(MovementType::SimpleInterpolation);
  EXPECT_NE(dynamic_cast<SimpleInterpolationObjectMovementHandler*>(MovementManager::instance), nullptr);
  Add(MovementType::EasedInterpolation);
  EXPECT_NE(dynamic_cast<EasedObjectMovementHandler*>(MovementManager::instance), nullptr);
}

TEST_F(MovementManagerTest, TheConstructionDefaultIsTheFrameInterpolatedHandler) {
  engine.activeScene()->CreateNode("MovementManager")->AddComponent<MovementManager>();
  EXPECT_NE(dynamic_cast<SimpleInterpolationObjectMovementHandler*>(MovementManager::instance), nullptr);
}

TEST_F(MovementManagerTest, ATypeOutsideTheEnumerationInstallsNothingAndClearsNothingWhenDestroyed) {
  Add(MovementType::EasedInterpolation);
  IObjectMovement* installed = MovementManager::instance;
  // This manager has no handler of its own. The eased one is installed first so that a wrongful
  // clear would show as a changed pointer.
  MovementManager* odd = Add(static_cast<MovementType>(7));
  EXPECT_EQ(MovementManager::instance, installed);
  engine.activeScene()->Destroy(odd);
  EXPECT_EQ(MovementManager::instance, installed);
}

TEST_F(MovementManagerTest, DestroyingTheManagerClearsOnlyItsOwnHandler) {
  MovementManager* older = Add(MovementType::SimpleInterpolation);
  MovementManager* newer = Add(MovementType::EasedInterpolation);
  IObjectMovement* newest = MovementManager::instance;
  // The pointer already names the newer manager's handler, so it must survive this.
  engine.activeScene()->Destroy(older);
  EXPECT_EQ(MovementManager::instance, newest);
  engine.activeScene()->Destroy(newer);
  EXPECT_EQ(MovementManager::instance, nullptr);
}

TEST_F(MovementManagerTest, ReloadingTheSceneLeavesNoHandlerOfTheOldScene) {
  Add(MovementType::SimpleInterpolation);
  engine.LoadSceneImmediately(0);
  EXPECT_EQ(MovementManager::instance, nullptr);
}

// The circle helper of both handlers.
TEST(GetPositionOnCircleTest, AngleZeroIsOnThePlusXSideAndPositiveAnglesTurnTowardsPlusZ) {
  const SimpleInterpolationObjectMovementHandler simple;
  const EasedObjectMovementHandler eased;
  const engine::Vec3 center{2, -1, 3};
  struct Case {
    float angle;
    engine::Vec3 expected;
  };
  // The x offset follows the cosine and the z offset the sine: with radius 2.5, angle 0 gives x =
  // 2 + 2.5 = 4.5 and a quarter turn gives z = 3 + 2.5 = 5.5.
  const Case cases[] = {
      {0.0f, {4.5f, -1, 3}},
      {engine::mathf::Pi / 2, {2, -1, 5.5f}},
      {engine::mathf::Pi, {-0.5f, -1, 3}},
      {-engine::mathf::Pi / 2, {2, -1, 0.5f}},
  };
  for (const Case& c : cases) {
    for (const engine::Vec3 p : {simple.GetPositionOnCircle(center, 2.5f, c.angle),
                                 eased.GetPositionOnCircle(center, 2.5f, c.angle)}) {
      EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.angle;
      // The height must come through unchanged, while x and z need a tolerance for the rounding of
      // Pi.
      EXPECT_EQ(p.y, center.y) << c.angle;
      EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.angle;
    }
  }
  // A negative radius is accepted: it mirrors the point through the center.
  EXPECT_NEAR(simple.GetPositionOnCircle(center, -1.0f, 0.0f).x, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace tenstack
