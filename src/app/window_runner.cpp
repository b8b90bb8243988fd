#include "app/window_runner.hpp"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/fixed_step_clock.hpp"
#include "app/frame_host.hpp"
#include "app/game_colours.hpp"
#include "app/game_session.hpp"
#include "app/headless_runner.hpp"
#include "app/window_placement.hpp"
#include "core/content_location.hpp"
#include "engine/app_settings.hpp"
#include "engine/screen.hpp"
#include "engine/storage.hpp"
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

// TENSTACK_FRAME_SLEEP_MS=N holds every frame of the window N milliseconds longer: a slow screen on a fast
// machine, to watch the game keep its pace at 20 or 30 frames a second.
std::chrono::milliseconds ExtraFrameTime() {
  const char* text = std::getenv("TENSTACK_FRAME_SLEEP_MS");
  if (text == nullptr) return std::chrono::milliseconds(0);
  char* end = nullptr;
  const long milliseconds = std::strtol(text, &end, 10);
  return std::chrono::milliseconds(end != text && milliseconds > 0 ? std::min(milliseconds, 1000L) : 0L);
}

double SecondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The window around the game's frames: its events and size before each, the picture and the frame's
// times after. The run ends when the window is closed.
class WindowFrames final : public FrameHost {
 public:
  // `recordStats` keeps every frame's times for --stats; without it nothing grows as the game is played.
  WindowFrames(render::Window& window, render::SceneRenderer& renderer, bool paced, bool recordStats)
      : window_(window), renderer_(renderer), paced_(paced), recordStats_(recordStats) {}

  // A script or the bot drives the game: the mouse is not heard.
  void Attach(engine::Engine& engine) override { Attach(engine, nullptr); }
  // The player drives the game with the mouse.
  void AttachWithMouse(engine::Engine& engine) { Attach(engine, &engine.input()); }
  void Detach() {
    if (engine_) engine_->onRender = nullptr;
    window_.SetInput(nullptr);
    engine_ = nullptr;
  }

  bool BeforeFrame() override {
    for (;;) {
      if (window_.closeRequested()) return false;
      frameCpu_ = render::CpuClock::ThreadMilliseconds();
      frameWall_ = render::CpuClock::WallMilliseconds();
      window_.PollEvents();
      if (window_.TakeRefreshRequest()) renderer_.RedrawNextFrame();
      const int width = window_.framebufferWidth(), height = window_.framebufferHeight();
      if (width > 0 && height > 0) {
        engine::Screen::SetResolution(width, height);
        return true;
      }
      // Minimised: the game waits with the window.
      window_.WaitEvents();
    }
  }

  void AfterFrame() override { AfterSteps(1); }

  // After a frame of the window that ran `steps` of the game's steps (none: nothing was drawn either).
  void AfterSteps(int steps) {
    // A frame that showed nothing new leaves the picture on the screen as it is; the pacer still holds
    // the window to 60 frames a second.
    if (steps > 0 && renderer_.lastFrame().drawn) {
      renderer_.Present();
      window_.SwapBuffers();
    }
    if (recordStats_)
      stats_.AddFrame(render::CpuClock::ThreadMilliseconds() - frameCpu_, rendererCpu_,
                      render::CpuClock::WallMilliseconds() - frameWall_, renderer_.lastFrame(), steps);
    if (extraFrameTime_.count() > 0) std::this_thread::sleep_for(extraFrameTime_);
    if (paced_) pacer_.Wait();
  }

  // Whether the step about to run is drawn: of the steps of one frame of the window only the last is, as
  // the others would be overwritten before the window shows them.
  void DrawNextStep(bool draw) { drawNextStep_ = draw; }

  engine::Status WriteScreenshot(const std::string& path) override { return render::WritePng(path, renderer_.ReadPixels()); }

  const render::FrameStats& stats() const { return stats_; }
  // Held to real time (a watched game), rather than a recording.
  bool paced() const { return paced_; }

 private:
  void Attach(engine::Engine& engine, engine::Input* mouseTarget) {
    engine_ = &engine;
    window_.SetInput(mouseTarget);
    engine.onRender = [this] {
      if (!drawNextStep_) return;
      const double start = render::CpuClock::ThreadMilliseconds();
      renderer_.Render(*engine_, engine::Screen::width(), engine::Screen::height());
      rendererCpu_ = render::CpuClock::ThreadMilliseconds() - start;
    };
  }

  render::Window& window_;
  render::SceneRenderer& renderer_;
  const bool paced_;
  const bool recordStats_;
  engine::Engine* engine_ = nullptr;
  FramePacer pacer_;
  render::FrameStats stats_;
  const std::chrono::milliseconds extraFrameTime_ = ExtraFrameTime();
  bool drawNextStep_ = true;
  double frameCpu_ = 0, frameWall_ = 0, rendererCpu_ = 0;
};

WindowPlacement PlacementOf(const render::Window::Area& area) { return {area.x, area.y, area.width, area.height}; }
render::Window::Area AreaOf(const WindowPlacement& p) { return {p.x, p.y, p.width, p.height}; }

// The player's own window, opened hidden: placed where the save remembers it (or fitted to the monitor)
// and shown; when the game ends its placement is remembered.
class PlayersWindow {
 public:
  explicit PlayersWindow(render::Window* window) : window_(window) {
    if (!window_) return;
    const WindowPlacement area = PlacementOf(window_->workArea());
    const std::optional<WindowPlacement> remembered = RememberedWindow(engine::Storage::Current());
    window_->Place(AreaOf(remembered ? RestoreOnWorkArea(*remembered, area) : FitToWorkArea(area)));
    window_->Show();
  }
  ~PlayersWindow() {
    if (window_) RememberWindow(engine::Storage::Current(), PlacementOf(window_->placement()));
  }
  PlayersWindow(const PlayersWindow&) = delete;
  PlayersWindow& operator=(const PlayersWindow&) = delete;

 private:
  render::Window* window_;
};

bool PlayerStops(const Options& options, engine::Engine& engine) {
  return RunIsOver(options, engine, std::nullopt) || engine::AppSettings::Current().QuitRequested();
}

// The player's game: the mouse is the finger until the window closes. Each frame of the window plays as
// many of the game's fixed steps as real time has passed since the last (FixedStepClock), so a slow screen
// keeps the game's pace; a run of a set length plays one step a frame. `ownWindow` is the window to place
// and remember, when the run did not set its size.
int PlayWithMouse(const Options& options, WindowFrames& frames, render::Window* ownWindow) {
  return RunGame(options, [&](GameSession& session) {
    const PlayersWindow placed(ownWindow);
    engine::Engine& engine = session.engine();
    frames.AttachWithMouse(engine);
    FixedStepClock clock;
    while (!PlayerStops(options, engine) && frames.BeforeFrame()) {
      // A run of a set length is a recording: one step a frame, as fast as the machine goes.
      const int steps = frames.paced() ? clock.StepsAt(SecondsNow()) : 1;
      int ran = 0;
      while (ran < steps && !PlayerStops(options, engine)) {
        frames.DrawNextStep(++ran == steps);
        engine.Step(engine::Engine::kFixedStep);
        if (audio::GameAudio* sound = session.audio()) sound->EndFrame();
      }
      frames.DrawNextStep(true);
      frames.AfterSteps(ran);
    }
    frames.Detach();
    return 0;
  }, false);
}

int Play(const Options& options, const ParsedScript& script, bool driven, render::Window& window,
         render::SceneRenderer& renderer, bool paced, bool placesItself) {
  WindowFrames frames(window, renderer, paced, options.stats);
  int status = driven ? RunDriven(options, script, frames) : PlayWithMouse(options, frames, placesItself ? &window : nullptr);
  if (!options.screenshot.empty()) {
    if (const engine::Status written = frames.WriteScreenshot(options.screenshot); !written) {
      std::cerr << "tenstack: --screenshot: " << written.error() << "\n";
      if (status == 0) status = 1;
    }
  }
  if (options.stats) frames.stats().Print(std::cout, engine::Screen::width(), engine::Screen::height());
  return status;
}

}  // namespace

int RunWindow(const Options& options) {
  // A bad script is reported before a window opens.
  std::optional<ParsedScript> script = ReadScript(options, std::cerr);
  if (!script) return 1;
  const bool driven = options.mode == RunMode::Script || options.mode == RunMode::Autoplay;
  // A run with a set length, or a script that takes pictures, is a recording: as fast as the machine goes,
  // and not tied to the display. Anything else is watched, one frame of the game per 1/60 s.
  const bool recording = options.frames || options.seconds || TakesScreenshots(*script);
  render::Window::Settings windowSettings;
  if (options.screenGiven) windowSettings.width = options.screenWidth, windowSettings.height = options.screenHeight;
  windowSettings.fullscreen = options.fullscreen;
  // The player's window fits the monitor, and opens where it was last closed; a script, the bot or a
  // window of a given size keeps the size it is given, so that its pictures are the same on every machine.
  const bool placesItself = !driven && !options.screenGiven && !options.fullscreen;
  windowSettings.visible = !placesItself;
  windowSettings.vsync = !recording;
  engine::Result<std::unique_ptr<render::Window>> opened = render::Window::Open(windowSettings);
  if (!opened) return RunWithoutWindow(options, opened.error());
  std::unique_ptr<render::Window> window = std::move(*opened);
  KeepFreedMemory();

  render::SceneRenderer::Settings renderSettings;
  renderSettings.contentDirectory = ShippedContentDirectory();
  renderSettings.fontPaths = kFontPaths;
  renderSettings.nameColour = GameColourOf;
  renderSettings.checkReads = options.checkReads;
  engine::Result<std::unique_ptr<render::SceneRenderer>> renderer = render::SceneRenderer::Create(renderSettings);
  if (!renderer) {
    window.reset();
    return RunWithoutWindow(options, renderer.error());
  }

  // The game lays itself out for the screen it starts on, so it starts on the window's.
  Options run = options;
  // A watched game is heard; a recording runs faster than the sound would play.
  run.audible = !recording;
  run.screenWidth = std::max(window->framebufferWidth(), 1);
  run.screenHeight = std::max(window->framebufferHeight(), 1);
  return Play(run, *script, driven, *window, **renderer, !recording, placesItself);
}

}  // namespace tenstack::app
