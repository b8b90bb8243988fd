#include "app/window_runner.hpp"

#include <chrono>
#include <iostream>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/game_colours.hpp"
#include "app/headless_runner.hpp"
#include "engine/screen.hpp"
#include "render/cpu_clock.hpp"
#include "render/frame_stats.hpp"
#include "render/png_file.hpp"
#include "render/scene_renderer.hpp"
#include "render/window.hpp"

namespace tenstack::app {

namespace {

// DejaVu Sans from fonts-dejavu-core; the bold face reads better on a phone-sized screen.
const std::vector<std::string> kFontPaths{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// A software GL (a virtual display, a machine without a GPU) allocates and frees scratch memory on every
// draw; left to itself the heap shrinks and grows again dozens of times a frame, at the cost of page faults
// that double the frame time. Keeping freed memory in the process avoids that.
void KeepFreedMemory() {
#ifdef __GLIBC__
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

int NoWindow(const Options& options, const std::string& why) {
  std::cerr << "tenstack: no window (" << why << "); running headless"
            << (options.screenshot.empty() ? "" : ", so no screenshot is written") << "\n";
  int status = RunHeadless(options);
  return options.screenshot.empty() ? status : 1;
}

// Holds interactive play to the engine's 60 frames a second when the display refreshes faster (or, as
// a virtual display does, not at all).
class FramePacer {
 public:
  void Wait() {
    auto now = std::chrono::steady_clock::now();
    if (next_ > now) std::this_thread::sleep_until(next_);
    next_ = std::max(next_, now) + std::chrono::microseconds(16667);
  }

 private:
  std::chrono::steady_clock::time_point next_{};
};

}  // namespace

int RunWindow(const Options& options) {
  // A run with a set length is a recording: as fast as the machine goes, and not tied to the display.
  const bool recording = options.frames || options.seconds;
  render::Window::Settings windowSettings;
  if (options.screenGiven) windowSettings.width = options.screenWidth, windowSettings.height = options.screenHeight;
  windowSettings.fullscreen = options.fullscreen;
  windowSettings.vsync = !recording;
  std::string error;
  std::unique_ptr<render::Window> window = render::Window::Open(windowSettings, error);
  if (!window) return NoWindow(options, error);
  KeepFreedMemory();

  render::SceneRenderer::Settings renderSettings;
  renderSettings.contentDirectory = TENSTACK_CONTENT_DIR;
  renderSettings.fontPaths = kFontPaths;
  renderSettings.nameColour = GameColourOf;
  std::unique_ptr<render::SceneRenderer> renderer = render::SceneRenderer::Create(renderSettings, error);
  if (!renderer) {
    window.reset();
    return NoWindow(options, error);
  }

  // The game lays itself out for the screen it starts on, so it starts on the window's.
  Options run = options;
  run.screenWidth = std::max(window->framebufferWidth(), 1);
  run.screenHeight = std::max(window->framebufferHeight(), 1);
  render::FrameStats stats;
  return RunGame(run, [&](engine::Engine& engine) {
    window->SetInput(&engine.input());
    double rendererCpu = 0;
    engine.onRender = [&] {
      double start = render::CpuClock::ThreadMilliseconds();
      renderer->Render(engine, engine::Screen::width(), engine::Screen::height());
      rendererCpu = render::CpuClock::ThreadMilliseconds() - start;
    };
    FramePacer pacer;
    while (!window->closeRequested() && !RunIsOver(run, engine, std::nullopt)) {
      double frameCpu = render::CpuClock::ThreadMilliseconds(), frameWall = render::CpuClock::WallMilliseconds();
      window->PollEvents();
      int width = window->framebufferWidth(), height = window->framebufferHeight();
      if (width <= 0 || height <= 0) {
        window->WaitEvents();
        continue;
      }
      engine::Screen::SetResolution(width, height);
      engine.Step(engine::Engine::kFixedStep);
      renderer->Present();
      window->SwapBuffers();
      stats.AddFrame(render::CpuClock::ThreadMilliseconds() - frameCpu, rendererCpu,
                     render::CpuClock::WallMilliseconds() - frameWall, renderer->lastFrame());
      if (!recording) pacer.Wait();
    }
    engine.onRender = nullptr;
    window->SetInput(nullptr);
    int status = 0;
    if (!options.screenshot.empty() && !render::WritePng(options.screenshot, renderer->ReadPixels())) {
      std::cerr << "tenstack: cannot write the screenshot to " << options.screenshot << "\n";
      status = 1;
    }
    if (options.stats) stats.Print(std::cout, engine::Screen::width(), engine::Screen::height());
    return status;
  }, false);
}

}  // namespace tenstack::app
