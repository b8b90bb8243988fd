#pragma once
// The level's numbers in one place, below everything that moves or shows them: a floor that must count
// or read one reads it here instead of reaching up to the component that shows it. The components keep
// their fields as views onto these (InteractionController::isMousedUp is a reference to turn.isMousedUp),
// and set them when they are made, as they always did, so that nothing changes by a frame.
//
// One per game: a game runs on one thread, and the numbers are the thread's (as the engine's current
// engine and the single instances are).
#include <deque>
#include <vector>

#include "core/enums.hpp"
#include "core/level.hpp"

namespace tenstack {

// What the throw under way shares between the input, the turn controller, the board and the movement.
struct TurnNumbers {
  // Set while a throw is being carried out, from the release until input opens again.
  bool isMousedUp = false;
  // From the start of a tidy-up until the next current cell is ready; keeps the tidy-up to one.
  bool IsReleasing = false;
  // Cells that have arrived where the board closed up (each MoveObjectDown counts one).
  int MovingItemCount = 0;
  // Chain sequences started and not yet completed.
  int SequenceControllerCount = 0;
  // Board cells whose stacks are still being built; the last one to finish opens the board.
  int RemainingGridElement = 0;
};

// One goal tile's counts, shown by GoalImageHandler. Both counts start at -5 (not yet set), only move
// down, and freeze once they reach 0.
struct GoalTileNumbers {
  // The goal's colour, and the same as a number.
  ItemType itemType = ItemType::Red;
  int number = 0;
  int goalValue = 0;
  // The shown count: lowered when a group arrives at the tile; isCompleted at 0.
  int currentValue = -5;
  bool isCompleted = false;
  // The pending count: lowered when a group is sent toward the tile; isInvisibleCompleted at 0.
  int invisibleCurrentValue = -5;
  bool isInvisibleCompleted = false;
};

// The goals and the moves, shown by UIController.
struct GoalNumbers {
  // The level's goal tiles in the order they are shown (UIController::goalImageHandlers).
  std::vector<GoalTileNumbers*> tiles;
  // Where every tile's counts live: a new tile takes the next (NewTile), and the goals' screen of a
  // new scene starts them again (Clear).
  std::deque<GoalTileNumbers> tileCounts;

  // Moves left; -5 until the level's count is set.
  int movesCount = -5;
  // Every tile's shown count is done; every tile's pending count is done (all groups are on their way).
  bool isLevelCompleted = false;
  bool isInvisibleLevelCompleted = false;
  // Groups of ten taken off the board this level, whether they flew to a tile or burst where they stood.
  int groupsOfTenSent = 0;
  // Groups sent on their way to a tile that have not arrived there yet.
  int groupsOnTheirWay = 0;

  GoalTileNumbers& NewTile() { return tileCounts.emplace_back(); }
  void Clear() {
    tiles.clear();
    tileCounts.clear();
  }

  // The questions play asks about the goals.
  bool HasGoalNumber(int number) const;
  bool IsCompletedGoal(int number) const;
  bool IsGoalColour(ItemType colour) const;
  // The draws' weight of the goals still to collect: each tile's shown count + 1.
  int GetTotalGoalValues() const;
};

// Where the player is, shown by CanvasController: the level's index in the list and its shown number - 1.
struct ProgressNumbers {
  int level = 0;
  int currentLevel = 0;
};

struct LevelNumbers {
  // The level in play, one of LevelManager's list: set when the level is built, for the whole scene.
  const Level* level = nullptr;
  // The game state and how the level finished, followed by LevelController.
  GameStates currentGameState = GameStates::Tutorial;
  FinishTypes currentFinishType = FinishTypes::Win;
  GoalNumbers goals;
  ProgressNumbers progress;
  TurnNumbers turn;

  // A group of ten of goal colour `number` is sent toward its tile: the tile's pending count goes down
  // at once, and the last pending count done sets the game state to finish (no throw is taken after).
  void GroupSent(int number);

  // This game's.
  static LevelNumbers& Current();
};

}  // namespace tenstack
