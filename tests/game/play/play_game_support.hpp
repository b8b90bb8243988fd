#pragma once
// The real game scene played with one finger through the engine's input, the way the window feeds it:
// touches are queued in screen pixels and read by the input controller in the next frame.
#include <gtest/gtest.h>

#include <vector>

#include "core/level_controller.hpp"
#include "engine/camera.hpp"
#include "engine/interface/interface_raycaster.hpp"
#include "engine/random.hpp"
#include "game/spine_test_support.hpp"
#include "play/interaction_controller.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::testing_support {

class PlayGame {
 public:
  static constexpr int kFinger = 0;

  // Opens the game scene on this one level and waits until the first current cell is ready.
  explicit PlayGame(Level level, bool firstOnboardingDone = true, std::uint64_t seed = 7) {
    game.content.levels = {std::move(level)};
    if (firstOnboardingDone) game.store.SetInt("TUTORIAL1", 1);
    engine::Random::InitState(seed);
    game.Open();
    EXPECT_GE(StepUntilInputOpen(), 0) << "the first current cell was never made";
  }

  InteractionController& input() const { return *InteractionController::instance; }
  StackSlotManager& turns() const { return *StackSlotManager::Instance; }
  UIController& goals() const { return *UIController::instance; }
  MultiObjectController& current() const { return *turns().CurrentMultiObjectController; }
  float CurrentX() const { return current().transform()->position().x; }

  // The input takes a touch, and no panel of the interface stands over the current cell to catch it.
  bool InputOpen() const {
    return input().IsGridInitialized && input().IsCenterObjectInitialized && !input().isMousedUp &&
           LevelController::instance->currentGameState != GameStates::Finish && !InterfaceOverCurrentCell();
  }
  bool InterfaceOverCurrentCell() const {
    return engine::InterfaceRaycaster::Topmost(*game.engine->activeScene(), ScreenOver(CurrentX())) != nullptr;
  }
  int StepUntil(const std::function<bool()>& done, int limit = 2400) {
    for (int frames = 0; frames <= limit; ++frames) {
      if (done()) return frames;
      game.Step();
    }
    return -1;
  }
  int StepUntilInputOpen(int limit = 2400) {
    return StepUntil([this] { return InputOpen(); }, limit);
  }

  // The screen point over world x on the plane where the current cell waits.
  engine::Vec2 ScreenOver(float worldX) const {
    const engine::Vec3 place = current().transform()->position();
    const engine::Vec3 screen = engine::Camera::main->WorldToScreenPoint({worldX, place.y, place.z});
    return {screen.x, screen.y};
  }
  void Queue(engine::PointerAction action, float worldX, float pixelNudge = 0.0f) {
    const engine::Vec2 at = ScreenOver(worldX);
    game.engine->input().QueueTouch(kFinger, action, at.x + pixelNudge, at.y);
  }

  // Finger down over x, one frame.
  void Press(float worldX) {
    Queue(engine::PointerAction::Down, worldX);
    game.Step();
  }
  // The finger held still over x for the given frames (it moves there in the first one); the cell catches
  // up with it while it rests.
  void Hold(float worldX, int frames) {
    Queue(engine::PointerAction::Move, worldX);
    game.Step();
    game.Step(frames - 1);
  }
  void Release(float worldX) {
    Queue(engine::PointerAction::Up, worldX);
    game.Step();
  }
  // Press, drag to x for the given frames and lift there.
  void Swipe(float fromX, float toX, int frames = 120) {
    Press(fromX);
    Hold(toX, frames);
    Release(toX);
  }

  SpineGame game;
};

}  // namespace tenstack::testing_support
