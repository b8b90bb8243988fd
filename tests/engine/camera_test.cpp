/*
 * Checks the camera's conversions between world and screen against each other, against
 * hand-computed view edges and against its matrices. The round-trip tests run once for each listed
 * pose, while the rest use the plain fixture. All of them depend on the static Screen size, which
 * the fixture sets to 1080 x 1920 before each test and puts back afterwards. A last test follows
 * the static main-camera slot as cameras come and go.
 */
#include "engine/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/engine.hpp"
#include "engine/screen.hpp"

namespace engine {
namespace {

// Screen results are compared in pixels and world results in units, so each needs its own
// tolerance.
constexpr float kPixelTolerance = 0.05f;
constexpr float kWorldTolerance = 1e-3f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // A scene must be registered and loaded before a node can be made in it. The camera belongs to
  // that scene, and the fixture only keeps a pointer.
  void SetUp() override {
    Screen::SetResolution(1080, 1920);
    engine.RegisterScene(0, [](Scene&) {});
    engine.LoadSceneImmediately(0);
    camera = engine.activeScene()->CreateNode("camera")->AddComponent<Camera>();
  }
  // The resolution is static and would otherwise leak into later tests.
  void TearDown() override { Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  void Pose(const Vec3& position, const Vec3& eulerDegrees) {
    camera->node()->SetPosition(position);
    camera->node()->SetEulerAngles(eulerDegrees);
  }

  Engine engine;
  Camera* camera = nullptr;
};

struct CameraPose {
  std::string name;
  Vec3 position;
  Vec3 euler;
  float fieldOfView;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const CameraPose& c, std::ostream* os) { *os << c.name; }

class CameraRoundTripTest : public CameraTest, public ::testing::WithParamInterface<CameraPose> {};

// Starts from pixels: the corners, the centre and two points near the edges. The z of a screen
// point is its depth in front of the camera, and it must come back along with x and y.
TEST_P(CameraRoundTripTest, ScreenPointsComeBackThroughTheWorldAtEveryDepth) {
  const CameraPose& pose = GetParam();
  Pose(pose.position, pose.euler);
  camera->fieldOfView = pose.fieldOfView;
  const Vec2 screenPoints[] = {{0, 0}, {540, 960}, {1080, 1920}, {100, 1700}, {1000, 30}};
  for (float depth : {0.5f, 4.0f, 15.8f, 90.0f})
    for (const Vec2& point : screenPoints) {
      Vec3 world = camera->ScreenToWorldPoint({point.x, point.y, depth});
      ExpectNear(camera->WorldToScreenPoint(world), {point.x, point.y, depth}, kPixelTolerance);
    }
}

TEST_P(CameraRoundTripTest, WorldPointsInFrontComeBackThroughTheScreen) {
  const CameraPose& pose = GetParam();
  Pose(pose.position, pose.euler);
  camera->fieldOfView = pose.fieldOfView;
  Node* n = camera->node();
  for (const Vec3& offset : {Vec3(0.3f, -0.2f, 2.0f), Vec3(-3, 1, 10), Vec3(5, 4, 40)}) {
    // The offset is laid out along the camera's own axes, so its z is the distance along forward,
    // which is what the screen point's z has to equal whatever the rotation.
    Vec3 world = n->position() + n->right() * offset.x + n->up() * offset.y + n->forward() * offset.z;
    Vec3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, offset.z, kWorldTolerance);
    ExpectNear(camera->ScreenToWorldPoint(screen), world, kWorldTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, CameraRoundTripTest,
    ::testing::Values(CameraPose{"AtOrigin", {0, 0, 0}, {0, 0, 0}, 60},
                      CameraPose{"AboveTheBoardLookingDown", {0, 10.5f, -7.4f}, {55, 0, 0}, 40},
                      CameraPose{"TurnedAndRolled", {3, -2, 5}, {20, 135, 10}, 75},
                      CameraPose{"LookingBack", {-1, 2, 30}, {0, 180, 0}, 60}),
    [](const auto& info) { return info.param.name; });

TEST_F(CameraTest, ScreenCentreLiesOnTheForwardAxis) {
  // The depth is measured along forward, so the centre pixel (540, 960) must land exactly that far
  // along the axis even with the camera tilted and turned.
  Pose({1, 8, -6}, {50, 30, 0});
  Node* n = camera->node();
  for (float depth : {1.0f, 12.0f}) {
    ExpectNear(camera->ScreenToWorldPoint({540, 960, depth}), n->position() + n->forward() * depth, kWorldTolerance);
    ExpectNear(camera->WorldToScreenPoint(n->position() + n->forward() * depth), {540, 960, depth}, kPixelTolerance);
  }
}

TEST_F(CameraTest, ViewEdgesFollowFieldOfViewAndAspect) {
  camera->fieldOfView = 60;
  float depth = 10;
  // The field of view is vertical, half of it above the axis: tan 30° x 10 is about 5.77. The
  // width follows from the aspect, 5.77 x 0.5625, or about 3.25.
  float halfHeight = std::tan(30 * mathf::Deg2Rad) * depth;
  float halfWidth = halfHeight * 1080.0f / 1920.0f;
  // Left-handed: +x is to the right of the screen, +y to its top, the origin at the bottom-left.
  ExpectNear(camera->WorldToScreenPoint({halfWidth, halfHeight, depth}), {1080, 1920, depth}, kPixelTolerance);
  ExpectNear(camera->WorldToScreenPoint({-halfWidth, -halfHeight, depth}), {0, 0, depth}, kPixelTolerance);
}

TEST_F(CameraTest, AspectComesFromTheScreenSize) {
  struct Case {
    int width, height;
    float aspect;
  };
  // Only the screen changes between the cases while the camera is left alone, so a value cached
  // when the camera was created would fail.
  for (Case c : {Case{1080, 1920, 0.5625f}, Case{1536, 2048, 0.75f}, Case{1080, 2400, 0.45f}, Case{1920, 1080, 16.0f / 9}}) {
    Screen::SetResolution(c.width, c.height);
    EXPECT_FLOAT_EQ(camera->aspect(), c.aspect) << c.width << "x" << c.height;
    EXPECT_EQ(camera->pixelWidth(), c.width);
  }
}

TEST_F(CameraTest, MatricesProjectWhereWorldToScreenPointDoes) {
  Pose({2, 9, -8}, {48, -15, 0});
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 200;
  // The view matrix is applied first, then the projection, since the matrices multiply column
  // vectors from the left.
  Mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
  for (const Vec3& world : {Vec3(0, 0, 0), Vec3(3, 0.5f, 4), Vec3(-2, 1, 1)}) {
    Vec4 clip = viewProjection * Vec4(world, 1);
    Vec3 ndc = Vec3(clip) / clip.w;
    Vec3 screen = camera->WorldToScreenPoint(world);
    // Maps -1..1 to 0..1 and then to pixels, so an x of 0 gives 540.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080, screen.x, kPixelTolerance);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 1920, screen.y, kPixelTolerance);
    // With a perspective projection w carries the view depth, the same value WorldToScreenPoint
    // returns as z.
    EXPECT_NEAR(clip.w, screen.z, kWorldTolerance);
  }
  // Depth runs from -1 at the near plane to +1 at the far plane.
  Vec4 nearClip = camera->ProjectionMatrix() * Vec4(0, 0, 0.5f, 1);
  Vec4 farClip = camera->ProjectionMatrix() * Vec4(0, 0, 200, 1);
  EXPECT_NEAR(nearClip.z / nearClip.w, -1, 1e-4);
  EXPECT_NEAR(farClip.z / farClip.w, 1, 1e-4);
}

TEST_F(CameraTest, MainSlotTakesTheNewestCameraAndClearsWhenItIsDestroyed) {
  EXPECT_EQ(Camera::main, camera);
  auto* second = engine.activeScene()->CreateNode("second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main, second);
  engine.activeScene()->Destroy(camera->node());
  // The older camera no longer holds the slot, so its destruction must leave the newer one in
  // place; clearing the slot unconditionally would fail here.
  EXPECT_EQ(Camera::main, second);
  engine.activeScene()->Destroy(second->node());
  EXPECT_EQ(Camera::main, nullptr);
}

}  // namespace
}  // namespace engine
