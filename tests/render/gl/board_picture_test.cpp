// The board as the camera sees it: disks where the camera's projection puts them, lit, and drawn in a
// number of draws that does not depend on how many there are.
#include <gtest/gtest.h>

#include "gl_fixture.hpp"
#include "pixel_checks.hpp"

namespace render::testing_support {
namespace {

class BoardPictureTest : public GlRendererTest {};

// The index of the theme colour nearest in chroma to a pixel.
std::size_t NearestDiskColour(const Rgba8& pixel) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < kDiskColours.size(); ++i)
    if (ChromaSimilarity(Rgb(pixel), Rgb(kDiskColours[i])) > ChromaSimilarity(Rgb(pixel), Rgb(kDiskColours[best])))
      best = i;
  return best;
}

TEST_F(BoardPictureTest, ShowsEveryDiskColourWhereTheCameraProjectsIt) {
  BoardScene board;
  board.AddFloor(4);
  board.AddTenStacks(3);
  Bitmap picture = Render(board, 2);
  for (std::size_t colour = 0; colour < board.stackTops.size(); ++colour) {
    // The middle of the top disk's cap, a little off the label that stands above it.
    engine::Vec3 cap = board.stackTops[colour]->position() + engine::Vec3(0.2f, 0.1f, -0.15f);
    Rgba8 pixel = At(picture, engine::Vec2(board.camera->WorldToScreenPoint(cap)));
    EXPECT_EQ(NearestDiskColour(pixel), colour) << "stack " << colour << " pixel " << int(pixel.r) << "," << int(pixel.g)
                                                << "," << int(pixel.b);
    EXPECT_GT(ChromaSimilarity(Rgb(pixel), Rgb(kDiskColours[colour])), 0.9f) << "stack " << colour;
  }
}

TEST_F(BoardPictureTest, LightsTheCapsOfDisksMoreThanTheirSides) {
  BoardScene board;
  board.AddFloor(2);
  engine::Node* top = board.AddStack(2, 0, 0, 4);
  Bitmap picture = Render(board);
  engine::Vec3 centre = top->position();
  float cap = Luminance(Rgb(At(picture, engine::Vec2(board.camera->WorldToScreenPoint(centre + engine::Vec3(0.2f, 0.1f, 0.0f))))));
  // The side that faces the player, halfway down the stack.
  float side = Luminance(Rgb(At(picture, engine::Vec2(board.camera->WorldToScreenPoint(engine::Vec3(centre.x + 0.1f, 0.4f, -0.4f))))));
  EXPECT_GT(cap, side + 0.05f);
}

TEST_F(BoardPictureTest, DrawCallsDoNotGrowWithTheNumberOfDisks) {
  auto drawn = [&](int disksPerStack) {
    BoardScene board;
    board.AddFloor(4);
    board.AddTenStacks(disksPerStack);
    Render(board);
    return renderer->lastFrame();
  };
  FrameCounters few = drawn(1);
  FrameCounters many = drawn(30);
  EXPECT_GT(many.meshInstances, few.meshInstances + 250);
  EXPECT_EQ(many.drawCalls, few.drawCalls);
}

TEST_F(BoardPictureTest, SpritesShadeTheFloorUnderThem) {
  BoardScene board;
  board.AddFloor(2);
  board.AddStack(2, 1, 0, 1);
  Bitmap picture = Render(board);
  // The shadow reaches towards the player from the stack's cell; the next cell's floor is untouched.
  auto floorAt = [&](engine::Vec3 p) { return Luminance(Rgb(At(picture, engine::Vec2(board.camera->WorldToScreenPoint(p))))); };
  EXPECT_LT(floorAt(BoardScene::Cell(2, 1) + engine::Vec3(0, 0, -0.6f)), floorAt(BoardScene::Cell(1, 1) + engine::Vec3(0, 0, -0.6f)) - 0.05f);
}

TEST_F(BoardPictureTest, CameraCanvasBehindTheBoardCoversOnlyTheBackground) {
  BoardScene board;
  board.AddFloor(2);
  engine::Node* top = board.AddStack(2, 0, 1, 2);
  engine::Canvas* backdrop = board.AddCanvas();
  backdrop->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
  backdrop->planeDistance = 100.0f;
  board.AddImage(backdrop->node(), {0, 0}, {540, 1170}, {1, 0, 1, 1});
  Bitmap picture = Render(board);
  EXPECT_EQ(At(picture, {20, 1150}), (Rgba8{255, 0, 255, 255}));
  Rgba8 disk = At(picture, engine::Vec2(board.camera->WorldToScreenPoint(top->position() + engine::Vec3(0.2f, 0.1f, 0))));
  EXPECT_GT(ChromaSimilarity(Rgb(disk), Rgb(kDiskColours[1])), 0.9f);
}

}  // namespace
}  // namespace render::testing_support
