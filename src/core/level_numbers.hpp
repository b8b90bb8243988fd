#pragma once
// The level's numbers in one place, below everything that moves or shows them: a floor that must count
// or read one reads it here instead of reaching up to the component that shows it. The components keep
// their fields as views onto these (InteractionController::isMousedUp is a reference to turn.isMousedUp),
// and set them when they are made, as they always did, so that nothing changes by a frame.
//
// One per game: a game runs on one thread, and the numbers are the thread's (as the engine's current
// engine and the single instances are).
//
// The goal tiles' own counts (pending, shown, done) are still the tiles' fields (GoalImageHandler).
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

// The goals and the moves, shown by UIController.
struct GoalNumbers {
  // Moves left; -5 until the level's count is set.
  int movesCount = -5;
  // Every tile's shown count is done; every tile's pending count is done (all groups are on their way).
  bool isLevelCompleted = false;
  bool isInvisibleLevelCompleted = false;
  // Groups of ten taken off the board this level, whether they flew to a tile or burst where they stood.
  int groupsOfTenSent = 0;
  // Groups sent on their way to a tile that have not arrived there yet.
  int groupsOnTheirWay = 0;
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

  // This game's.
  static LevelNumbers& Current();
};

}  // namespace tenstack
