#include "board/camera_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "board/environment_manager.hpp"
#include "engine/camera.hpp"
#include "engine/screen.hpp"
#include "game/spine_test_support.hpp"

namespace tenstack {
namespace {

using engine::Vec2;
using engine::Vec3;

Level Board(int lanes, int depth) { return testing_support::MakeLevel(lanes, depth, {{ItemType::Red, 1}}, 10); }

struct ScreenSize {
  const char* name;
  int width;
  int height;
};

class ScreenFixture : public ::testing::Test {
 protected:
  void TearDown() override { engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }
};

// A camera and a manager whose positions say which shape and row variant they are for.
class CameraChoiceTest : public ScreenFixture {
 protected:
  void SetUp() override {
    engine.RegisterScene(0, [](engine::Scene&) {});
    engine.LoadSceneImmediately(0);
    camera = engine.activeScene()->CreateNode("Main Camera");
    camera->AddComponent<engine::Camera>();
    manager = engine.activeScene()->CreateNode("CameraManager")->AddComponent<CameraManager>();
    Vec3* fields[] = {&manager->PositionOfDefaultRow7, &manager->PositionOfDefaultRow6,
                      &manager->PositionOfDefaultRow5, &manager->PositionOf2x3Row7,
                      &manager->PositionOf2x3Row6,     &manager->PositionOf2x3Row5,
                      &manager->PositionOf3x4Row7,     &manager->PositionOf3x4Row6,
                      &manager->PositionOf3x4Row5,     &manager->PositionOf9x20Row7,
                      &manager->PositionOf9x20Row6,    &manager->PositionOf9x20Row5};
    // High above and far in front of the board, looking down at it, so that each shows the whole board
    // and is taken as it is.
    camera->SetEulerAngles({55, 0, 0});
    for (int i = 0; i < 12; ++i)
      *fields[i] = Vec3(static_cast<float>(i / 3), kHigh + static_cast<float>(7 - i % 3), -kHigh);
  }
  // Shape index (0 default, 1 2:3, 2 3:4, 3 9:20) and the row variant's lane count, read off the camera.
  std::pair<int, int> Chosen() const {
    return {static_cast<int>(std::lround(camera->position().x)), static_cast<int>(std::lround(camera->position().y - kHigh))};
  }
  static constexpr float kHigh = 100.0f;

  engine::Engine engine;
  engine::Node* camera = nullptr;
  CameraManager* manager = nullptr;
};

TEST_F(CameraChoiceTest, TheShapeIsChosenByTheAspectRoundedToTwoDecimals) {
  struct Case {
    ScreenSize screen;
    int shape;
  };
  const Case cases[] = {
      {{"3:4", 1536, 2048}, 2},     {{"0.7519", 1000, 1330}, 2}, {{"2:3", 1280, 1920}, 1},
      {{"0.66", 660, 1000}, 1},     {{"9:16", 1080, 1920}, 0},   {{"9:20", 1080, 2400}, 3},
      {{"19.5:9", 1170, 2532}, 0},  {{"18:9", 1080, 2160}, 0},   {{"0.70", 700, 1000}, 0},
      {{"square", 1000, 1000}, 0},  {{"0.78", 780, 1000}, 0},
  };
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.screen.width, c.screen.height);
    camera->SetPosition({-9, -9, -9});
    manager->SetCameraPos(Board(5, 6));
    EXPECT_EQ(Chosen(), std::make_pair(c.shape, 5)) << c.screen.name;
  }
}

TEST_F(CameraChoiceTest, TheRowVariantFollowsTheLaneCountAndMoreThanSevenLanesLeaveTheCamera) {
  engine::Screen::SetResolution(1536, 2048);
  const engine::Quat authored = camera->rotation();
  for (int lanes = 1; lanes <= 7; ++lanes) {
    manager->SetCameraPos(Board(lanes, 4));
    EXPECT_EQ(Chosen(), std::make_pair(2, std::max(lanes, 5))) << lanes << " lanes";
    EXPECT_EQ(camera->rotation(), authored);
  }
  for (int lanes : {8, 12}) {
    camera->SetPosition({1, 2, 3});
    manager->SetCameraPos(Board(lanes, 4));
    EXPECT_EQ(camera->position(), Vec3(1, 2, 3)) << lanes << " lanes";
  }
}

TEST(CameraManagerRoundingTest, HalvesGoToTheEvenNeighbour) {
  // Exact halves in binary, where rounding half up would differ.
  EXPECT_EQ(CameraManager::RoundedAspect(0.625f), 0.62f);
  EXPECT_EQ(CameraManager::RoundedAspect(0.375f), 0.38f);
  EXPECT_EQ(CameraManager::RoundedAspect(9.0f / 16.0f), 0.56f);
  EXPECT_EQ(CameraManager::RoundedAspect(2.0f / 3.0f), 0.67f);
}

// The authored positions with the game camera: every board the levels may have, with its side frame and
// the current cell waiting in front, stays on screen below the header.
class CameraFramingTest : public ScreenFixture {
 protected:
  void SetUp() override { game.Open(); }
  testing_support::SpineGame game{1};
};

// Share of the screen kept free at the sides and the bottom, and under the header band at the top.
constexpr float kSideMargin = 0.03f;
constexpr float kHeaderLine = 0.80f;
constexpr float kTopMargin = 0.03f;
constexpr float kBottomMargin = 0.03f;

TEST_F(CameraFramingTest, EveryBoardFitsOnEveryScreenShapeBelowTheHeader) {
  const ScreenSize screens[] = {{"3:4", 1536, 2048},    {"2:3", 1280, 1920},  {"9:16", 1080, 1920},
                                {"9:20", 1080, 2400},   {"18:9", 1080, 2160}, {"19.5:9", 1170, 2532},
                                {"0.66", 1320, 2000},   {"0.74", 1480, 2000}, {"0.44", 880, 2000}};
  engine::Camera* camera = engine::Camera::main;
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(CameraManager::Instance, nullptr);
  for (const ScreenSize& screen : screens) {
    engine::Screen::SetResolution(screen.width, screen.height);
    for (int lanes = 1; lanes <= 7; ++lanes) {
      for (int depth = 3; depth <= 8; ++depth) {
        CameraManager::Instance->SetCameraPos(Board(lanes, depth));
        // The outer edge of the side frame, the current cell's area in front of the front row and the
        // back row behind the last one, on the ground and half a unit up.
        const float frame = static_cast<float>(lanes - 1) / 2.0f + 1.2f;
        for (float x : {-frame, frame}) {
          for (float z : {-0.5f, static_cast<float>(depth) + 1.0f}) {
            for (float y : {0.0f, 0.5f}) {
              const Vec3 p = camera->WorldToScreenPoint({x, y, z});
              const float sx = p.x / static_cast<float>(screen.width);
              const float sy = p.y / static_cast<float>(screen.height);
              SCOPED_TRACE(std::string(screen.name) + " " + std::to_string(lanes) + "x" + std::to_string(depth));
              EXPECT_GT(p.z, camera->nearClipPlane);
              EXPECT_GE(sx, kSideMargin);
              EXPECT_LE(sx, 1.0f - kSideMargin);
              EXPECT_GE(sy, kBottomMargin);
              EXPECT_LE(sy, kHeaderLine - kTopMargin);
            }
          }
        }
      }
    }
  }
}

// Wide screens and tablets: the board between the HUD's columns, as large as they let it be. What must
// show is the floor of every lane from the current cell's place to the back row; the side frame may run
// on under the columns.
TEST_F(CameraFramingTest, WideScreensGiveTheBoardTheRoomBetweenTheHudColumns) {
  struct Case {
    ScreenSize screen;
    // The least share of the screen's short side that the outer lanes of a five-lane board span at the
    // current cell's place.
    float laneSpan;
  };
  const Case cases[] = {{{"phone turned", 844, 390}, 0.5f},   {{"16:10", 1280, 800}, 0.5f},
                        {{"16:9", 1920, 1080}, 0.5f},         {{"4:3 tablet", 1024, 768}, 0.5f},
                        {{"3:4 tablet", 768, 1024}, 0.5f},    {{"21:9", 2520, 1080}, 0.5f},
                        {{"barely wide", 1001, 1000}, 0.4f}};
  engine::Camera* camera = engine::Camera::main;
  ASSERT_NE(camera, nullptr);
  CameraManager& framing = *CameraManager::Instance;
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.screen.width, c.screen.height);
    const bool wide = c.screen.width > c.screen.height;
    const ScreenArea area = wide ? framing.WideBoardArea(c.screen.width, c.screen.height) : ScreenArea{};
    const float shortSide = static_cast<float>(std::min(c.screen.width, c.screen.height));
    for (int lanes = 1; lanes <= 7; ++lanes) {
      for (int depth = 3; depth <= 8; ++depth) {
        SCOPED_TRACE(std::string(c.screen.name) + " " + std::to_string(lanes) + "x" + std::to_string(depth));
        framing.SetCameraPos(Board(lanes, depth));
        Vec2 low{1, 1}, high{0, 0};
        for (const Vec3& world : CameraManager::FramedPoints(lanes, depth, 2.0f)) {
          const Vec3 p = camera->WorldToScreenPoint(world);
          const Vec2 at{p.x / static_cast<float>(c.screen.width), p.y / static_cast<float>(c.screen.height)};
          EXPECT_GT(p.z, camera->nearClipPlane);
          low = glm::min(low, at), high = glm::max(high, at);
        }
        if (!wide) continue;
        // Inside the room, and touching its edges on one axis at least: nearer would not fit.
        constexpr float kSlack = 0.002f;
        EXPECT_GE(low.x, area.min.x - kSlack);
        EXPECT_LE(high.x, area.max.x + kSlack);
        EXPECT_GE(low.y, area.min.y - kSlack);
        EXPECT_LE(high.y, area.max.y + kSlack);
        const bool fillsAcross = low.x < area.min.x + 0.01f && high.x > area.max.x - 0.01f;
        const bool fillsUp = low.y < area.min.y + 0.01f && high.y > area.max.y - 0.01f;
        EXPECT_TRUE(fillsAcross || fillsUp) << low.x << " " << high.x << " " << low.y << " " << high.y;
      }
    }
    framing.SetCameraPos(Board(5, 4));
    const float outer = 2.0f;
    const float span = camera->WorldToScreenPoint({outer, 0, -0.4f}).x - camera->WorldToScreenPoint({-outer, 0, -0.4f}).x;
    EXPECT_GE(span / shortSide, c.laneSpan) << c.screen.name << ": " << span << " of " << shortSide;
    std::printf("%s: lane span %.0f of %.0f (%.0f%%)\n", c.screen.name, span, shortSide, 100.0f * span / shortSide);
  }
}

// The tallest piles a level's new cells can stand with (each of its most stacks of seven disks, the count
// over them), on every row up to the back one, stay on the screen whatever its shape.
TEST_F(CameraFramingTest, TheTallestPilesALevelCanMakeStayOnEveryScreenShape) {
  const ScreenSize screens[] = {{"phone", 540, 1170},  {"small phone", 390, 844}, {"phone turned", 844, 390},
                                {"9:16", 1080, 1920},  {"9:20", 1080, 2400},      {"3:4", 1536, 2048},
                                {"16:10", 1280, 800},  {"16:9", 1920, 1080},      {"4:3 tablet", 1024, 768}};
  engine::Camera* camera = engine::Camera::main;
  ASSERT_NE(camera, nullptr);
  for (const ScreenSize& screen : screens) {
    engine::Screen::SetResolution(screen.width, screen.height);
    for (int lanes = 1; lanes <= 7; ++lanes) {
      for (int depth = 3; depth <= 8; ++depth) {
        for (const std::vector<std::int32_t>& stage : {std::vector<std::int32_t>{100}, {50, 50}, {40, 30, 30}}) {
          Level level = Board(lanes, depth);
          level.stage.possibilities = stage;
          SCOPED_TRACE(std::string(screen.name) + " " + std::to_string(lanes) + "x" + std::to_string(depth) + ", " +
                       std::to_string(stage.size()) + " stacks");
          CameraManager::Instance->SetCameraPos(level);
          const float tallest = CameraManager::TallestPile(level);
          EXPECT_NEAR(tallest, static_cast<float>(stage.size() * 7) * 0.22f + 0.45f, 1e-4f);
          // The tops of the back row's piles, at its outer lanes, and the corners of the board's floor.
          const float half = static_cast<float>(lanes) * 0.5f;
          for (const Vec3& world : {Vec3{-half, tallest, static_cast<float>(depth)}, Vec3{half, tallest, static_cast<float>(depth)},
                                    Vec3{-half, 0.0f, 0.5f}, Vec3{half, 0.0f, 0.5f}}) {
            const Vec3 p = camera->WorldToScreenPoint(world);
            EXPECT_GT(p.z, camera->nearClipPlane);
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, static_cast<float>(screen.width));
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, static_cast<float>(screen.height)) << "world y " << world.y;
          }
        }
      }
    }
  }
}

TEST_F(CameraFramingTest, TheLevelStartFramesTheBoardAndBuildsItsFrame) {
  const Level& level = game.content.levels[0];
  game.Step();
  ASSERT_NE(EnvironmentManager::instance->environment, nullptr);
  EXPECT_EQ(EnvironmentManager::instance->environment->width, level.levelData.gridRow);
  EXPECT_EQ(EnvironmentManager::instance->environment->height, level.levelData.gridColoumn + 1);
  EXPECT_GT(EnvironmentManager::instance->environementContainer->childCount(), 0);
  // The default screen is 9:16, which takes the default positions.
  ASSERT_LE(level.levelData.gridRow, 5);
  EXPECT_EQ(engine::Camera::main->node()->position(), CameraManager::Instance->PositionOfDefaultRow5);
}

}  // namespace
}  // namespace tenstack
