// The pace of a turn: the time scale rises with the turn's length, a touch on the board during the turn
// plays the rest at the fastest scale (and throws nothing), and between turns the scale is 1. The level's
// opening plays at its own scale until input first opens, and builds the same board as at the scale of 1.
#include <gtest/gtest.h>

#include "engine/random.hpp"
#include "engine/time.hpp"
#include "play/board_snapshot.hpp"
#include "play/interaction_controller.hpp"
#include "game/play/play_game_support.hpp"
#include "play/turn_time_scale.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack {
namespace {

using testing_support::MakeLevel;
using testing_support::PlayGame;

TEST(TurnTimeScale, TheScaleRisesWithTheTurnsRealLength) {
  PlayGame play(MakeLevel(3, 3, {{ItemType::Red, 2}, {ItemType::Blue, 1}}, 10));
  const TurnTimeScale& scale = *TurnTimeScale::instance;
  struct Case {
    float seconds;
    float expected;
  };
  // 1 for the first second, then up to the fastest over the ramp.
  const float mid = scale.unscaledSeconds + scale.rampSeconds * 0.5f;
  for (const Case c : {Case{0.0f, 1.0f}, Case{scale.unscaledSeconds, 1.0f},
                       Case{mid, 1.0f + (scale.fastestScale - 1.0f) * 0.5f},
                       Case{scale.unscaledSeconds + scale.rampSeconds, scale.fastestScale}, Case{60.0f, scale.fastestScale}})
    EXPECT_FLOAT_EQ(scale.ScaleAfter(c.seconds), c.expected) << c.seconds;
  EXPECT_GT(scale.fastestScale, 1.0f);
}

TEST(TurnTimeScale, ATouchOnTheBoardDuringATurnPlaysTheRestAtTheFastestScaleAndThrowsNothing) {
  struct Case {
    const char* name;
    bool touchTheBoard;
    bool touchTheTip;
  };
  for (const Case c : {Case{"untouched", false, false}, Case{"a tap on the board", true, false},
                       Case{"a tap on the tip control", false, true}}) {
    SCOPED_TRACE(c.name);
    PlayGame play(MakeLevel(3, 3, {{ItemType::Red, 9}, {ItemType::Blue, 9}}, 10));
    const TurnTimeScale& scale = *TurnTimeScale::instance;
    // The frame in which input first opened still played the level's opening.
    play.game.Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    const int moves = play.goals().MovesCount();
    play.Swipe(play.CurrentX(), play.CurrentX(), 10);
    ASSERT_GE(play.StepUntil([&] { return play.input().isMousedUp; }, 60), 0);
    play.game.Step(3);
    ASSERT_TRUE(scale.InTurn());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the turn's first second plays at 1";
    if (c.touchTheBoard) play.Swipe(play.CurrentX(), play.CurrentX(), 1);
    if (c.touchTheTip) {
      const engine::Vec2 at = CanvasController::instance->tipButton->GetComponent<engine::RectTransform>()->ScreenRect().center();
      play.game.engine->input().QueueTouch(PlayGame::kFinger, engine::PointerAction::Down, at.x, at.y);
      play.game.Step();
      play.game.engine->input().QueueTouch(PlayGame::kFinger, engine::PointerAction::Up, at.x, at.y);
    }
    play.game.Step(2);
    ASSERT_TRUE(scale.InTurn()) << "the turn was over before the touch could tell";
    EXPECT_EQ(scale.FastForwarding(), c.touchTheBoard);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.touchTheBoard ? scale.fastestScale : 1.0f);
    ASSERT_GE(play.StepUntilInputOpen(), 0);
    // Set in the frame after input opened, it runs from the one after that.
    play.game.Step(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "between turns the scale is 1";
    EXPECT_EQ(play.goals().MovesCount(), moves - 1) << "the touch during the turn threw nothing";
  }
}

// What the opening leaves when input first opens: the board's colours and counts, and the frames it took.
struct Opening {
  std::vector<std::pair<int, int>> cells;
  int frames = 0;
  float openingScale = 0.0f;
  float speedWhileOpening = 0.0f;
  float speedAfter = 0.0f;
};

Opening OpenTheLevel(bool scaled) {
  testing_support::SpineGame game(1);
  game.content.levels = {MakeLevel(4, 4, {{ItemType::Red, 6}, {ItemType::Blue, 5}, {ItemType::Green, 4}}, 10)};
  game.store.SetInt("TUTORIAL1", 1);
  engine::Random::InitState(7);
  game.Open();
  TurnTimeScale::instance->openingScale = TurnTimeScale::kOpeningScale;
  TurnTimeScale::instance->scalesTurns = scaled;
  Opening opening;
  opening.openingScale = TurnTimeScale::instance->openingScale;
  const InteractionController* input = nullptr;
  const auto open = [&] {
    input = InteractionController::instance;
    return input && input->IsGridInitialized && input->IsCenterObjectInitialized &&
           !CanvasController::instance->blockingPanel->activeInHierarchy();
  };
  game.Step(2);
  opening.speedWhileOpening = game.engine->speed();
  for (opening.frames = 2; !open() && opening.frames < 2400; ++opening.frames) game.Step();
  game.Step(2);
  opening.speedAfter = game.engine->speed();
  for (const auto& cell : BoardSnapshot::Read().cells)
    for (const auto& stack : cell.stacks) opening.cells.emplace_back(static_cast<int>(stack.colour), stack.disks);
  return opening;
}

TEST(TurnTimeScale, TheLevelsOpeningPlaysFasterAndBuildsTheSameBoard) {
  const Opening scaled = OpenTheLevel(true);
  const Opening unscaled = OpenTheLevel(false);
  EXPECT_GT(scaled.openingScale, 1.0f);
  EXPECT_FLOAT_EQ(scaled.speedWhileOpening, scaled.openingScale);
  EXPECT_FLOAT_EQ(unscaled.speedWhileOpening, 1.0f);
  EXPECT_FLOAT_EQ(scaled.speedAfter, 1.0f) << "once input is open, the scale is 1 until a turn";
  EXPECT_LT(scaled.frames * 3, unscaled.frames) << scaled.frames << " against " << unscaled.frames;
  EXPECT_FALSE(scaled.cells.empty());
  EXPECT_EQ(scaled.cells, unscaled.cells);
}

}  // namespace
}  // namespace tenstack
