#pragma once
// A candidate level before its goal values are set: the board, the colours, which of them are goals
// and in what proportion, the colour list, the stack tables and the moves. The search varies the goal
// values on one design, then its moves, then draws a new design.
#include <vector>

#include "app/level_curve.hpp"
#include "app/levelgen/design_random.hpp"
#include "core/level.hpp"

namespace tenstack::app::levelgen {

// The most colours a generated board has.
inline constexpr int kMostDesignColours = 6;

struct LevelDesign {
  int lanes = 3;
  int depth = 3;
  // Every colour of the board, the goal colours first.
  std::vector<ItemType> colours;
  // One weight per goal: goal i collects colours[i], its share of the groups in proportion.
  std::vector<int> goalWeights;
  // The level's colour list: each colour once, one of them sometimes twice.
  std::vector<ItemType> gridObjects;
  std::vector<int> stage;
  std::vector<int> centerStage;
  int moves = 20;

  int goalCount() const { return static_cast<int>(goalWeights.size()); }
};

// Draws a design within the target's ranges. `extraColours` asks for that many more colours than
// drawn (after a candidate kept input closed too long), as far as the target allows; a board that
// would make long chains likely with its colours is shrunk towards the target's smallest board.
LevelDesign DrawDesign(const LevelTarget& target, DesignRandom& random, int extraColours = 0);

// The level of a design with `goalGroups` groups shared among its goals by weight, each goal at least 1.
Level BuildLevel(const LevelDesign& design, int goalGroups);

// The groups a goal total can ask of the design: at least one per goal, at most a modest number a move
// (and what the files allow).
int LeastGoalGroups(const LevelDesign& design);
int MostGoalGroups(const LevelDesign& design);
// The search's first guess: groups in proportion to the moves, more for a harder aim, fewer as fewer
// colours count for a goal.
int FirstGoalGroups(const LevelDesign& design, double aimedWinRate);

}  // namespace tenstack::app::levelgen
