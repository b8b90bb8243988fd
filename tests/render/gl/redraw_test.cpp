// The renderer draws a frame only when its picture would differ from the one drawn last: a board that
// keeps still is drawn once, a moving thing every frame it moves, and the picture left standing is the
// one a full draw would make.
#include <gtest/gtest.h>

#include <functional>

#include "engine/tween.hpp"
#include "gl_fixture.hpp"

namespace render::testing_support {
namespace {

class RedrawTest : public GlRendererTest {
 protected:
  // Steps `frames` fixed frames and counts the ones the renderer drew.
  int DrawnFrames(BoardScene& board, int frames) {
    int drawn = 0;
    board.engine.onRender = [&] {
      if (renderer->Render(board.engine, engine::Screen::width(), engine::Screen::height())) ++drawn;
    };
    for (int i = 0; i < frames; ++i) board.engine.Step();
    board.engine.onRender = nullptr;
    return drawn;
  }

  // What a full draw of the scene as it stands would show.
  Bitmap RedrawnPicture(BoardScene& board) {
    renderer->RedrawNextFrame();
    EXPECT_EQ(DrawnFrames(board, 1), 1);
    return renderer->ReadPixels();
  }

  static bool SamePicture(const Bitmap& a, const Bitmap& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
  }

  static void Board(BoardScene& board) {
    board.AddFloor(3);
    board.AddTenStacks(3);
  }
};

TEST_F(RedrawTest, AStillBoardIsDrawnOnceAndItsPictureStays) {
  BoardScene board;
  Board(board);
  EXPECT_EQ(DrawnFrames(board, 90), 1);
  EXPECT_FALSE(renderer->lastFrame().drawn);
  EXPECT_FALSE(renderer->lastFrame().read) << "a still frame does not even read the scene";
  EXPECT_EQ(renderer->lastFrame().drawCalls, 0) << "a frame not drawn issues no draws";
  const Bitmap standing = renderer->ReadPixels();
  EXPECT_TRUE(SamePicture(standing, RedrawnPicture(board)));
}

// Each mover starts something that changes the picture for its first frames and then stops: drawn
// while it moves, and not after.
TEST_F(RedrawTest, WhateverMovesIsDrawnEveryFrameUntilItStops) {
  struct Mover {
    const char* name;
    std::function<void(BoardScene&)> start;
    // Frames that must be drawn from the start on, and the frames after which nothing moves any more.
    int movingFrames;
    int settledAfter;
  };
  const std::vector<Mover> movers{
      {"a tween carries a disk for half a second",
       [](BoardScene& b) { engine::Tweens::Move(b.stackTops[4], b.stackTops[4]->position() + engine::Vec3(0, 1, 0), 0.5f); },
       29, 40},
      {"an image fades out over half a second",
       [](BoardScene& b) {
         engine::Image* image = b.AddImage(b.AddCanvas()->node(), {20, 20}, {200, 100}, {1, 1, 1, 1});
         engine::Tweens::Fade(image->node(), &image->color, 0.0f, 0.5f);
       },
       29, 40},
      {"a burst of particles lives a second",
       [](BoardScene& b) { b.AddParticles({0, 0.5f, 2}, engine::ParticleColor::FromColor({1, 0.5f, 0, 1}), 20); },
       55, 70},
  };
  for (const Mover& mover : movers) {
    BoardScene board;
    Board(board);
    DrawnFrames(board, 10);
    mover.start(board);
    EXPECT_EQ(DrawnFrames(board, mover.movingFrames), mover.movingFrames) << mover.name;
    DrawnFrames(board, mover.settledAfter);
    EXPECT_EQ(DrawnFrames(board, 60), 0) << mover.name;
    EXPECT_FALSE(renderer->lastFrame().read) << mover.name;
    EXPECT_TRUE(SamePicture(renderer->ReadPixels(), RedrawnPicture(board))) << mover.name;
  }
}

// Checking, the renderer reads every frame, and draws only what changed all the same.
TEST_F(RedrawTest, CheckingReadsAStillBoardEveryFrameAndStillDrawsItOnce) {
  CreateRenderer(true);
  BoardScene board;
  Board(board);
  EXPECT_EQ(DrawnFrames(board, 30), 1);
  EXPECT_TRUE(renderer->lastFrame().read);
  EXPECT_FALSE(renderer->lastFrame().drawn);
}

TEST_F(RedrawTest, ANewScreenSizeIsDrawnAtOnce) {
  BoardScene board;
  Board(board);
  DrawnFrames(board, 5);
  engine::Screen::SetResolution(600, 1000);
  EXPECT_EQ(DrawnFrames(board, 1), 1);
  EXPECT_EQ(renderer->ReadPixels().width, 600);
  EXPECT_EQ(DrawnFrames(board, 5), 0);
}

}  // namespace
}  // namespace render::testing_support
