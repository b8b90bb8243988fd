// Play in real time, on screens slower than the game: each frame of the screen runs the fixed steps that
// real time asks for (a fake clock of 60, 30 and 20 frames a second here, never the wall clock) and the
// finger does one thing a frame, as a player's does. The games are the bot's, step for step in their
// results; a finger on the drawn current cell is never lost, even when it comes down before input opens.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/app_test_support.hpp"
#include "app/fixed_step_clock.hpp"
#include "app/lane_chooser.hpp"
#include "board/grid_manager.hpp"
#include "engine/camera.hpp"
#include "play/board_snapshot.hpp"
#include "play/cell_outline.hpp"
#include "play/stack_slot_manager.hpp"
#include "play/turn_time_scale.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::app {
namespace {

using testing_support::HeadlessGame;

SessionSettings LevelSettings(int level, std::uint64_t seed) {
  SessionSettings settings = testing_support::QuietSettings(seed);
  settings.sets.emplace_back("level", std::to_string(level));
  return settings;
}

// A screen that shows `framesPerSecond` frames a second on a fake clock.
class SlowScreen {
 public:
  SlowScreen(GameSession& session, int framesPerSecond) : session_(session), interval_(1.0 / framesPerSecond) {}

  // One frame: the steps real time asks for since the last one.
  bool Frame() {
    now_ += interval_;
    const int steps = clock_.StepsAt(now_);
    steps_.push_back(steps);
    for (int step = 0; step < steps; ++step)
      if (!session_.Step()) return false;
    return true;
  }
  // What the finger does before the next frame, where the platform queues it.
  void Finger(engine::PointerAction action, engine::Vec2 at) {
    session_.engine().input().QueueTouch(0, action, at.x, at.y);
  }
  const std::vector<int>& steps() const { return steps_; }
  double seconds() const { return now_; }

 private:
  GameSession& session_;
  const double interval_;
  double now_ = 0.0;
  FixedStepClock clock_;
  std::vector<int> steps_;
};

engine::Vec2 OnScreen(const engine::Vec3& world) {
  const engine::Vec3 screen = engine::Camera::main->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

// The lane's point at the current cell's height, where a finger lets go to throw into it.
engine::Vec2 LanePoint(int lane) {
  const engine::Vec3 cell = StackSlotManager::Instance->targetPos;
  const engine::Vec3 at = GridManager::instance->StackContainer->TransformPoint(cell);
  return OnScreen({LanePosition(lane)->x, at.y, at.z});
}

bool LevelOver(const GameSession& session) { return session.invariants().finishEvents() > 0; }

struct Played {
  bool won = false;
  int movesLeft = 0;
  int throws = 0;
};

// The bot's lanes thrown by a finger on a slow screen: down on the cell, over the lane, up, a frame each.
Played PlayOnScreen(int level, std::uint64_t seed, int framesPerSecond, std::vector<int>& steps) {
  HeadlessGame game(testing_support::ShippedContent(), LevelSettings(level, seed));
  GameSession& session = *game.session;
  SlowScreen screen(session, framesPerSecond);
  LaneChooser chooser(PlayerKind::Bot, seed);
  Played played;
  while (!LevelOver(session) && screen.seconds() < 600.0) {
    if (InputAccepted()) {
      const int lane = chooser.Choose(BoardSnapshot::Read(), static_cast<std::uint64_t>(played.throws), LanesTheOnboardingAccepts());
      screen.Finger(engine::PointerAction::Down, OnScreen(CurrentCell()->transform()->position()));
      EXPECT_TRUE(screen.Frame());
      screen.Finger(engine::PointerAction::Move, LanePoint(lane));
      EXPECT_TRUE(screen.Frame());
      screen.Finger(engine::PointerAction::Up, LanePoint(lane));
      ++played.throws;
    }
    if (!screen.Frame()) break;
  }
  EXPECT_TRUE(LevelOver(session)) << "level " << level << " seed " << seed << " at " << framesPerSecond << " fps";
  played.won = session.invariants().finishResult().value_or(false);
  played.movesLeft = UIController::instance->movesCount;
  steps = screen.steps();
  return played;
}

Played PlayedByTheBot(int level, std::uint64_t seed) {
  const testing_support::RunResult run = testing_support::RunCommandLine(
      {"--autoplay", "1", "--set", "level=" + std::to_string(level), "--set", "TUTORIAL1=1", "--seed", std::to_string(seed)});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json line = nlohmann::json::parse(run.out);
  return {line["result"] == "win", line["movesLeft"].get<int>(), line["throws"].get<int>()};
}

TEST(RealTime, ScreensOf60_30And20FramesASecondRun1_2And3StepsAFrameAndPlayTheBotsGames) {
  struct Screen {
    int framesPerSecond;
    int stepsPerFrame;
  };
  for (const int level : {0, 4, 9})
    for (const std::uint64_t seed : {0u, 3u}) {
      const Played bot = PlayedByTheBot(level, seed);
      for (const Screen screen : {Screen{60, 1}, Screen{30, 2}, Screen{20, 3}}) {
        SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed) + " at " +
                     std::to_string(screen.framesPerSecond) + " frames a second");
        std::vector<int> steps;
        const Played played = PlayOnScreen(level, seed, screen.framesPerSecond, steps);
        EXPECT_EQ(played.won, bot.won);
        EXPECT_EQ(played.movesLeft, bot.movesLeft);
        EXPECT_EQ(played.throws, bot.throws);
        ASSERT_GT(steps.size(), 100u);
        // The first frame shows the game at once with one step; every later one runs real time's steps.
        EXPECT_EQ(steps.front(), 1);
        for (std::size_t frame = 1; frame < steps.size(); ++frame)
          ASSERT_EQ(steps[frame], screen.stepsPerFrame) << "frame " << frame;
      }
    }
}

// A game on level 4 played up to its first throw, stepped on until the next current cell shows.
struct NextCellShowing {
  HeadlessGame game{testing_support::ShippedContent(), LevelSettings(4, 1)};
  engine::Rect outline;
  int moves = 0;

  bool Reach() {
    GameSession& session = *game.session;
    if (!game.StepUntilInput()) return false;
    const engine::Vec2 at = OnScreen(CurrentCell()->transform()->position());
    session.engine().input().QueueTouch(0, engine::PointerAction::Down, at.x, at.y);
    if (!session.Step()) return false;
    session.engine().input().QueueTouch(0, engine::PointerAction::Up, at.x, at.y);
    moves = BoardSnapshot::Read().moves - 1;
    return session.StepUntil(
        [&] {
          const MultiObjectController* next = StackSlotManager::Instance->cellBeingMade;
          const std::optional<engine::Rect> drawn = next ? DrawnOutline(*next) : std::nullopt;
          if (drawn) outline = *drawn;
          return drawn.has_value();
        },
        30.0);
  }
};

TEST(HeldTouch, AFingerPutOnTheDrawnCellBeforeInputOpensTakesItWhenItOpensIfStillDown) {
  struct Case {
    const char* name;
    float across;  // where the finger goes down: 0 the outline's left edge, 1 its right edge
    // Held through a pause this long before input opens (the game's clock stops, real time goes on).
    int pausedFrames;
    bool taken;
  };
  const Case cases[] = {
      {"in the middle of the cell", 0.5f, 0, true},
      {"beside the cell, within a fifth of its width", 1.15f, 0, true},
      {"beside the cell, farther than a fifth of its width", 1.3f, 0, false},
      {"in the middle, held through a pause to just under half a second", 0.5f, 27, true},
      {"in the middle, held through a pause past half a second", 0.5f, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextCellShowing showing;
    ASSERT_TRUE(showing.Reach());
    ASSERT_FALSE(InputAccepted());
    GameSession& session = *showing.game.session;
    engine::Input& input = session.engine().input();
    const engine::Vec2 at{showing.outline.min.x + c.across * showing.outline.size().x, showing.outline.center().y};
    input.QueueTouch(0, engine::PointerAction::Down, at.x, at.y);
    ASSERT_TRUE(session.Step());
    if (c.pausedFrames > 0) {
      input.QueueBack();
      for (int frame = 0; frame < c.pausedFrames; ++frame) ASSERT_TRUE(session.Step());
      ASSERT_TRUE(CanvasController::instance->Paused());
      input.QueueBack();
      ASSERT_TRUE(session.Step());
      ASSERT_FALSE(CanvasController::instance->Paused());
    }
    ASSERT_TRUE(session.StepUntil(InputAccepted, 10.0));
    ASSERT_TRUE(session.Step());
    EXPECT_EQ(InteractionController::instance->isDragging, c.taken);
    // Over the next lane and up: a throw when the cell was taken, nothing otherwise.
    const engine::Vec2 lane = LanePoint(1);
    input.QueueTouch(0, engine::PointerAction::Move, lane.x, lane.y);
    ASSERT_TRUE(session.Step());
    input.QueueTouch(0, engine::PointerAction::Up, lane.x, lane.y);
    EXPECT_EQ(session.StepUntil([&] { return BoardSnapshot::Read().moves != showing.moves; }, 1.0), c.taken);
  }
}

TEST(HeldTouch, ATapOnTheBoardDuringATurnPlaysItFasterAndNeverThrows) {
  HeadlessGame game(testing_support::ShippedContent(), LevelSettings(4, 1));
  GameSession& session = *game.session;
  ASSERT_TRUE(game.StepUntilInput());
  engine::Input& input = session.engine().input();
  const engine::Vec2 cell = OnScreen(CurrentCell()->transform()->position());
  const int moves = BoardSnapshot::Read().moves - 1;
  input.QueueTouch(0, engine::PointerAction::Down, cell.x, cell.y);
  ASSERT_TRUE(session.Step());
  input.QueueTouch(0, engine::PointerAction::Up, cell.x, cell.y);
  ASSERT_TRUE(session.StepUntil([] { return TurnTimeScale::instance->InTurn(); }, 1.0));
  ASSERT_FALSE(TurnTimeScale::instance->FastForwarding());
  // A tap on the board behind the lanes, held for two frames.
  const engine::Vec2 board = OnScreen(*LanePosition(0));
  input.QueueTouch(0, engine::PointerAction::Down, board.x, board.y);
  ASSERT_TRUE(session.Step());
  ASSERT_TRUE(session.Step());
  EXPECT_TRUE(TurnTimeScale::instance->FastForwarding());
  input.QueueTouch(0, engine::PointerAction::Up, board.x, board.y);
  ASSERT_TRUE(session.StepUntil(InputAccepted, 10.0));
  for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(session.Step());
  EXPECT_EQ(BoardSnapshot::Read().moves, moves);
  EXPECT_TRUE(InputAccepted());
  EXPECT_FALSE(InteractionController::instance->isDragging);
}

// Presses at random moments from the moment the next current cell shows, at random points of its touch
// area, each held as long as a throw's drag takes, on screens of 60, 30 and 20 frames a second: every one
// throws.
TEST(RandomPresses, EveryPressOnTheDrawnCellFromItsFirstFrameOnThrows) {
  std::mt19937 draw(27);
  int presses = 0;
  for (const int framesPerSecond : {60, 30, 20})
    for (const int level : {2, 5, 8}) {
      SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(framesPerSecond) + " frames a second");
      HeadlessGame game(testing_support::ShippedContent(), LevelSettings(level, 7));
      GameSession& session = *game.session;
      SlowScreen screen(session, framesPerSecond);
      while (!LevelOver(session) && screen.seconds() < 600.0) {
        // Wait for a cell to show: the next one as it builds, or the first of the level.
        const MultiObjectController* shown = StackSlotManager::Instance ? StackSlotManager::Instance->cellBeingMade : nullptr;
        if (!shown && InputAccepted()) shown = CurrentCell();
        const std::optional<engine::Rect> outline = shown ? DrawnOutline(*shown) : std::nullopt;
        if (!outline) {
          ASSERT_TRUE(screen.Frame());
          continue;
        }
        const int moves = BoardSnapshot::Read().moves;
        for (int wait = std::uniform_int_distribution<int>(0, framesPerSecond / 3)(draw); wait > 0; --wait) ASSERT_TRUE(screen.Frame());
        const engine::Rect area = TouchArea(*outline);
        std::uniform_real_distribution<float> across(0.0f, 1.0f);
        const engine::Vec2 at{area.min.x + across(draw) * area.size().x, area.min.y + across(draw) * area.size().y};
        const int lane = std::uniform_int_distribution<int>(0, LaneCount() - 1)(draw);
        // Down, a few frames held while the finger goes over the lane (a third to half a second), up.
        screen.Finger(engine::PointerAction::Down, at);
        ASSERT_TRUE(screen.Frame());
        const int held = std::uniform_int_distribution<int>(framesPerSecond / 3, framesPerSecond / 2)(draw);
        for (int frame = 1; frame <= held; ++frame) {
          const float t = static_cast<float>(frame) / static_cast<float>(held);
          screen.Finger(engine::PointerAction::Move, at + (LanePoint(lane) - at) * t);
          ASSERT_TRUE(screen.Frame());
        }
        screen.Finger(engine::PointerAction::Up, LanePoint(lane));
        ++presses;
        ASSERT_TRUE(session.StepUntil([&] { return BoardSnapshot::Read().moves != moves || LevelOver(session); }, 1.0))
            << "press " << presses << " at (" << at.x << ", " << at.y << ") was lost";
        while (!LevelOver(session) && StackSlotManager::Instance->cellBeingMade == nullptr && !InputAccepted() &&
               screen.seconds() < 600.0)
          ASSERT_TRUE(screen.Frame());
      }
      EXPECT_TRUE(LevelOver(session));
    }
  EXPECT_GT(presses, 60);
}

}  // namespace
}  // namespace tenstack::app
