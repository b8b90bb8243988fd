#pragma once
// A window with an OpenGL ES 3.0 context for the renderer's pixel tests, opened once per test suite, and
// a fresh renderer for each test. Without a display the tests are skipped; on a display (CI gives them a
// virtual one) a window that cannot be opened is a failure. Set TENSTACK_RENDER_TEST_PICTURES to a folder
// to keep the picture of each test there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../board_scene.hpp"
#include "render/bitmap.hpp"
#include "render/png_file.hpp"
#include "render/scene_renderer.hpp"
#include "render/window.hpp"

namespace render::testing_support {

class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    render::Window::Settings settings;
    settings.vsync = false;
    engine::Result<std::unique_ptr<render::Window>> opened = render::Window::Open(settings);
    windowError_ = opened.error();
    if (opened) window_ = opened->release();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }

  void SetUp() override {
    if (!window_) {
      if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << windowError_;
      FAIL() << "no window on display " << std::getenv("DISPLAY") << ": " << windowError_;
    }
    CreateRenderer(false);
  }

  // A renderer of its own for the test; `checkReads` as in its settings.
  void CreateRenderer(bool checkReads) {
    SceneRenderer::Settings settings;
    settings.checkReads = checkReads;
    // No content folder: every picture is made from its name, as the renderer does without content files.
    settings.contentDirectory = "/nonexistent";
    settings.fontPaths = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    settings.nameColour = [](const std::string& name) -> std::optional<engine::Color> {
      for (std::size_t i = 0; i < kDiskColours.size(); ++i)
        if (name == (std::string("goal_") += std::to_string(i))) return kDiskColours[i];
      return std::nullopt;
    };
    engine::Result<std::unique_ptr<SceneRenderer>> created = SceneRenderer::Create(settings);
    ASSERT_TRUE(created) << created.error();
    renderer = std::move(*created);
  }

  // Steps the board's engine `frames` fixed frames, drawing each, and returns the last picture.
  Bitmap Render(BoardScene& board, int frames = 1) {
    board.engine.onRender = [&] { renderer->Render(board.engine, engine::Screen::width(), engine::Screen::height()); };
    for (int i = 0; i < frames; ++i) board.engine.Step();
    board.engine.onRender = nullptr;
    Bitmap picture = renderer->ReadPixels();
    if (const char* folder = std::getenv("TENSTACK_RENDER_TEST_PICTURES")) {
      const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string name = test->test_suite_name();
      name += '.';
      name += test->name();
      for (char& c : name) if (c == '/') c = '_';
      (void)WritePng(std::filesystem::path(folder) / (name += ".png"), picture);
    }
    return picture;
  }

  // The pixel at a screen point of the engine (origin at the lower left).
  static Rgba8 At(const Bitmap& picture, engine::Vec2 screen) {
    int x = std::clamp(static_cast<int>(screen.x), 0, picture.width - 1);
    int y = std::clamp(picture.height - 1 - static_cast<int>(screen.y), 0, picture.height - 1);
    return picture.at(x, y);
  }

  static render::Window& window() { return *window_; }

  std::unique_ptr<SceneRenderer> renderer;

 private:
  static inline render::Window* window_ = nullptr;
  static inline std::string windowError_;
};

}  // namespace render::testing_support
