#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/grid_extensions.hpp"
#include "board/grid_manager.hpp"
#include "core/level_loader.hpp"
#include "game/play/play_game_support.hpp"
#include "stacks/sphere_object_controller.hpp"

namespace tenstack {
namespace {

using testing_support::PlayGame;

int ActiveDisks(const engine::Scene& scene) {
  int count = 0;
  for (engine::Node* root : scene.roots()) count += static_cast<int>(root->GetComponentsInChildren<SphereObjectController>().size());
  return count;
}

// Disks on the stacks of the board's cells and of the current cell, each checked to rest on its stack.
int DisksOnStacks(const PlayGame& play) {
  std::vector<const MultiObjectController*> cells;
  for (MultiObjectController* cell : GridExtensions::GetElements<MultiObjectController>(*GridManager::instance->grid)) {
    EXPECT_NE(cell, nullptr) << "a slot is empty between turns";
    if (cell) cells.push_back(cell);
  }
  // Once the level has ended there is no current cell: it went back to its pool.
  if (play.turns().CurrentMultiObjectController != nullptr) cells.push_back(&play.current());
  int count = 0;
  for (const MultiObjectController* cell : cells) {
    EXPECT_TRUE(cell->transform()->activeInHierarchy());
    EXPECT_EQ(cell->StackUpGroupCount, cell->ObjectStackUpControllerStack.Count());
    for (const ObjectStackUpController* stack : cell->ObjectStackUpControllerStack) {
      EXPECT_EQ(stack->transform()->parent(), cell->transform());
      for (engine::Node* disk : *stack->stackedDisks) {
        EXPECT_TRUE(disk->activeInHierarchy());
        EXPECT_EQ(disk->parent(), stack->transform());
      }
      count += stack->stackedDisks->Count();
    }
  }
  return count;
}

TEST(PlayEndToEnd, TheFirstLevelPlaysTurnAfterTurnWithEveryDiskAccountedFor) {
  LevelSetResult shipped = LoadLevelSet(DefaultLevelDirectory());
  ASSERT_TRUE(shipped.ok());
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    PlayGame play(shipped.levels.front(), /*firstOnboardingDone=*/true, seed);
    const engine::Scene& scene = *play.game.engine->activeScene();
    const int lanes = GridManager::instance->grid->width;
    // Fewer turns than the level's moves: the level can only end in a win.
    constexpr int kMostTurns = 12;
    ASSERT_LT(kMostTurns, play.goals().MovesCount());

    int turnsPlayed = 0;
    while (turnsPlayed < kMostTurns && LevelController::instance->currentGameState != GameStates::Finish) {
      SCOPED_TRACE("turn " + std::to_string(turnsPlayed));
      ASSERT_TRUE(play.InputOpen());
      // Between turns no disk is in flight: every active disk stands on a stack.
      EXPECT_EQ(ActiveDisks(scene), DisksOnStacks(play));
      const int moves = play.goals().MovesCount();
      const int lane = (turnsPlayed * 3) % lanes;

      play.Swipe(0.0f, GridManager::instance->grid->GetWorldPosition(lane, 0).x);
      ASSERT_GE(play.StepUntil([&] { return play.input().isMousedUp; }, 60), 0) << "the release was not taken";
      EXPECT_EQ(play.goals().MovesCount(), moves - 1);
      ++turnsPlayed;
      // The turn ends with the next current cell; when it has ended the level, that cell goes at once.
      ASSERT_GE(play.StepUntil([&] { return !play.input().isMousedUp; }), 0) << "the turn never ended";
      EXPECT_EQ(play.turns().currentRowIndex, lane);
      EXPECT_EQ(play.turns().SequenceControllerCount, 0);
      EXPECT_FALSE(play.turns().IsReleasing);
      EXPECT_EQ(ActiveDisks(scene), DisksOnStacks(play));
      EXPECT_EQ(play.turns().CurrentMultiObjectController == nullptr,
                LevelController::instance->currentGameState == GameStates::Finish);
    }
    EXPECT_GE(turnsPlayed, 3);
    if (LevelController::instance->currentGameState != GameStates::Finish) continue;
    // Won: the last groups' trails arrive, and the level's end is reported as a win.
    ASSERT_GE(play.StepUntil([&] { return !play.game.publisher->finishes.empty(); }), 0);
    EXPECT_EQ(play.game.publisher->finishes.front().rfind("win", 0), 0u) << play.game.publisher->finishes.front();
  }
}

}  // namespace
}  // namespace tenstack
