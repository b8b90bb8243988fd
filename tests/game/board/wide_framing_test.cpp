/*
 * Checks FitPointsInArea by projecting the points back through a real engine camera. For each case
 * the screen size and rotation are set first, the lens is read from the camera, and the fitted
 * position is applied. The bounds of the projected points are then compared with the wanted area,
 * in fractions of the screen.
 */
#include "board/wide_framing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/screen.hpp"

namespace tenstack {
namespace {

using engine::Vec2;
using engine::Vec3;

// The camera the game projects with, placed where the fit says: the points must come out inside the area,
// filling it on one axis and centred in it on the other.
TEST(WideFraming, ThePointsFillTheAreaOnOneAxisAndAreCentredOnTheOther) {
  struct Case {
    const char* name;
    int width, height;
    Vec3 pitchYawRoll;
    ScreenArea area;
  };
  // The areas are fractions of the screen: on the 1280 wide screen, 0.05 to 0.6 runs from pixel 64
  // to pixel 768.
  const Case cases[] = {
      {"looking down, the middle of a wide screen", 1600, 900, {55, 0, 0}, {{0.25f, 0.05f}, {0.75f, 0.95f}}},
      {"an area off to one corner", 1280, 800, {55, 0, 0}, {{0.05f, 0.3f}, {0.6f, 0.9f}}},
      {"turned and tilted, a tall screen", 600, 1300, {30, 20, 5}, {{0.1f, 0.1f}, {0.9f, 0.5f}}},
      {"looking straight ahead, a thin strip", 2000, 500, {0, 0, 0}, {{0.4f, 0.0f}, {0.6f, 1.0f}}},
  };
  engine::Engine engine;
  engine.RegisterScene(0, [](engine::Scene&) {});
  engine.LoadSceneImmediately(0);
  engine::Node* node = engine.activeScene()->CreateNode("Camera");
  engine::Camera* camera = node->AddComponent<engine::Camera>();
  const std::vector<Vec3> points{{-3, 0, 1}, {3, 0, 1}, {-3, 2, 1}, {3, 2, 1}, {-3, 0, 9}, {3, 0, 9}, {0, 2, 9}, {1, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The resolution has to be set before the lens is built, because the lens copies the camera's
    // aspect.
    engine::Screen::SetResolution(c.width, c.height);
    node->SetEulerAngles(c.pitchYawRoll);
    const CameraLens lens{node->rotation(), camera->fieldOfView, camera->aspect(), camera->nearClipPlane};
    node->SetPosition(FitPointsInArea(points, lens, c.area));
    // The bounds start inside out, so the first point replaces both.
    Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (const Vec3& point : points) {
      const Vec3 p = camera->WorldToScreenPoint(point);
      // A point behind the camera can still project to a plausible place on the screen, so its
      // depth is checked too.
      EXPECT_GT(p.z, camera->nearClipPlane);
      const Vec2 at{p.x / static_cast<float>(c.width), p.y / static_cast<float>(c.height)};
      low = glm::min(low, at), high = glm::max(high, at);
    }
    // The tolerance is a fraction as well: 0.003 of 1600 pixels is 4.8 pixels.
    constexpr float kClose = 0.003f;
    EXPECT_GE(low.x, c.area.min.x - kClose);
    EXPECT_GE(low.y, c.area.min.y - kClose);
    EXPECT_LE(high.x, c.area.max.x + kClose);
    EXPECT_LE(high.y, c.area.max.y + kClose);
    // An axis counts as filled only when the points reach both of its edges, not just one.
    const bool fillsAcross = low.x - c.area.min.x < kClose && c.area.max.x - high.x < kClose;
    const bool fillsUp = low.y - c.area.min.y < kClose && c.area.max.y - high.y < kClose;
    EXPECT_TRUE(fillsAcross || fillsUp);
    // Whatever room is left on the other axis lies on both sides alike.
    if (!fillsAcross) {
      EXPECT_NEAR(low.x - c.area.min.x, c.area.max.x - high.x, 0.002f);
    }
    if (!fillsUp) {
      EXPECT_NEAR(low.y - c.area.min.y, c.area.max.y - high.y, 0.002f);
    }
  }
  // The resolution is static and would carry over into later tests.
  engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace
}  // namespace tenstack
