#pragma once
// The game scene with its authored HUD, driven the way a player drives it: the engine's touches on the
// screen, the fixed 1/60 s frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/interface/rect_transform.hpp"
#include "engine/random.hpp"
#include "game/spine_test_support.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::testing_support {

inline constexpr int kFramesPerSecond = 60;

struct HudGame {
  // The first onboarding step done, unless told otherwise; the level list of SpineGame.
  explicit HudGame(bool firstOnboardingDone = true) {
    if (firstOnboardingDone) game.store.SetInt("TUTORIAL1", 1);
    engine::Random::InitState(7);
  }
  void Open() { game.Open(); }

  CanvasController& canvas() const { return *CanvasController::instance; }
  UIController& goals() const { return *UIController::instance; }
  engine::Node* Find(const std::string& name) const { return game.engine->activeScene()->Find(name); }

  void Step(int frames = 1) { game.Step(frames); }
  void StepSeconds(double seconds) { game.Step(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }
  // Frames until `done` holds, or -1 within the limit.
  int StepUntil(const std::function<bool()>& done, int limit = 600) {
    for (int frames = 0; frames <= limit; ++frames) {
      if (done()) return frames;
      game.Step();
    }
    return -1;
  }
  // Past the header's entrance, when the blocking panel has gone.
  void StepPastIntro() { ASSERT_GE(StepUntil([this] { return !canvas().blockingPanel->activeSelf(); }, 400), 0); }

  static engine::Vec2 MiddleOf(const engine::Node& node) {
    return node.GetComponent<engine::RectTransform>()->ScreenRect().center();
  }
  // A tap in the middle of the element, through the engine's touch input.
  void Tap(const engine::Node& node) {
    const engine::Vec2 at = MiddleOf(node);
    game.engine->input().QueueTouch(0, engine::PointerAction::Down, at.x, at.y);
    game.Step();
    game.engine->input().QueueTouch(0, engine::PointerAction::Up, at.x, at.y);
    game.Step();
  }

  SpineGame game;
};

}  // namespace tenstack::testing_support
