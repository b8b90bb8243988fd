#pragma once
// The game in a web page: the canvas, the renderer, one game session on the browser's local storage,
// and the frame of the browser's animation loop that runs the fixed 1/60 s steps real time asks for.
#include <memory>
#include <optional>
#include <string>

#include "app/fixed_step_clock.hpp"
#include "app/game_session.hpp"
#include "app/options.hpp"
#include "app/page_input.hpp"
#include "engine/result.hpp"
#include "render/scene_renderer.hpp"
#include "web/browser_canvas.hpp"
#include "web/frame_time_stats.hpp"

namespace tenstack::web {

class WebGame {
 public:
  // Fails with the reason when the page cannot run the game. Of the options, the page takes the seed,
  // the save (the name of its local storage items, or ":memory:") and the sets.
  static engine::Result<std::unique_ptr<WebGame>> Start(const app::Options& options);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // One animation frame that began at `nowMilliseconds` on the page's clock (emscripten_get_now).
  void Frame(double nowMilliseconds);

  // The same JSON as the command line's --dump-state.
  std::string StateJson() const;
  // The frames (FrameTimeStats), the canvas's size, and when the game started and input first opened.
  std::string StatsJson() const;
  void ForgetFrameSamples() { stats_.ForgetSamples(); }
  // Where things are on the page, in CSS pixels from the top-left corner, for tools that drag the
  // current cell: the cell, each lane at the cell's height, and the lanes the onboarding accepts; and
  // for tools that turn the settings, the settings control, the sound switch and the panel's close
  // control while they show, and the pause panel's resume control.
  std::string ScreenPointsJson() const;

 private:
  WebGame() = default;
  void RunSteps(int steps);

  scenes::GameContent content_;
  std::unique_ptr<BrowserCanvas> canvas_;
  std::unique_ptr<render::SceneRenderer> renderer_;
  std::unique_ptr<app::GameSession> session_;
  std::unique_ptr<app::PageInput> input_;
  app::FixedStepClock clock_;
  FrameTimeStats stats_;
  std::optional<double> lastFrame_;
  bool drawThisStep_ = false;
  // On the page's clock (milliseconds since the page began to load): the game made, and input first open.
  double startedMs_ = 0.0;
  std::optional<double> inputOpenedMs_;
};

}  // namespace tenstack::web
