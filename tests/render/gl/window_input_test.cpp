// The mouse as the engine's first finger, through a real window: xdotool presses, drags and releases on
// the virtual display, and the engine's input sees touch 0 at the same points, measured from the lower left.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/input.hpp"
#include "gl_fixture.hpp"

namespace render::testing_support {
namespace {

class WindowInputTest : public GlRendererTest {
 protected:
  void SetUp() override {
    GlRendererTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    window().SetInput(&board.engine.input());
  }
  void TearDown() override { window().SetInput(nullptr); }

  // Sends mouse actions to the window, positions relative to its top-left corner as X counts them.
  static void Mouse(const std::string& actions) {
    std::string command = "xdotool search --name '^Tenstack$' ";
    command += actions;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // Handles window events until the next frame shows a touch in the phase, for at most two seconds:
  // the X server delivers the events a moment after xdotool sent them.
  const engine::Touch* NextTouch(engine::TouchPhase phase) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      window().PollEvents();
      board.engine.Step();
      const engine::Input& input = board.engine.input();
      if (input.touchCount() > 0 && input.GetTouch(0).phase == phase) return &input.GetTouch(0);
    }
    return nullptr;
  }

  BoardScene board;
};

TEST_F(WindowInputTest, PressDragAndReleaseAreTouchZeroAndThePointer) {
  const int height = window().framebufferHeight();
  Mouse("mousemove --window %1 100 200 mousedown 1");
  const engine::Touch* began = NextTouch(engine::TouchPhase::Began);
  ASSERT_NE(began, nullptr);
  EXPECT_EQ(began->fingerId, 0);
  EXPECT_EQ(began->position, engine::Vec2(100, height - 200));
  EXPECT_TRUE(board.engine.input().pointerPressedThisFrame());

  Mouse("mousemove --window %1 160 150");
  const engine::Touch* moved = NextTouch(engine::TouchPhase::Moved);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->position, engine::Vec2(160, height - 150));
  EXPECT_EQ(board.engine.input().pointerPosition(), engine::Vec2(160, height - 150));

  Mouse("mouseup 1");
  const engine::Touch* ended = NextTouch(engine::TouchPhase::Ended);
  ASSERT_NE(ended, nullptr);
  EXPECT_TRUE(board.engine.input().pointerReleasedThisFrame());
}

}  // namespace
}  // namespace render::testing_support
