#include "app/levelgen/level_design.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/level_loader.hpp"

namespace tenstack::app::levelgen {

namespace {
// The first level's board is the onboarding's: five lanes, Blue collected; three cells deep keeps its
// turns short.
constexpr int kFirstLevelLanes = 5;
constexpr int kFirstLevelDepth = 3;

// Goals that ask for more groups than this a move make a level a long count; a design too easy even so
// gets fewer moves or is drawn again.
constexpr double kMostGroupsPerMove = 1.2;
// The first guess of the groups a move: on the first generated blocks the casual player won 95 % of
// levels asking about 0.75 groups a move and 55 % of those asking about 1.15, with half the colours
// counting for goals; fewer count, fewer groups.
constexpr double kEasyAim = 0.95;
constexpr double kHardAim = 0.55;
constexpr double kEasyGroupsPerMove = 0.75;
constexpr double kHardExtraGroupsPerMove = 0.4;
constexpr double kTypicalGoalShare = 0.5;

// Stack tables for board cells, mostly single stacks to often three.
const std::vector<std::vector<int>> kCellTables = {
    {100},          {80, 20},       {70, 30},       {60, 40},       {50, 50},       {60, 30, 10},
    {50, 35, 15},   {45, 40, 15},   {40, 40, 20},   {35, 40, 25},   {30, 40, 30},   {50, 30, 20},
};
// Stack tables for the current cell.
const std::vector<std::vector<int>> kCurrentCellTables = {
    {100}, {80, 20}, {75, 25}, {70, 30}, {60, 40}, {50, 50},
};

int Cells(const LevelDesign& design) { return design.lanes * design.depth; }
bool ChainsLikely(const LevelDesign& design, int colours) {
  return Cells(design) > kMostCellsPerColour * colours;
}

// Fewer cells until the colours suffice, the longer side first, never below the target's smallest board.
void ShrinkForColours(LevelDesign& design, const LevelTarget& target, int colours) {
  while (ChainsLikely(design, colours)) {
    const bool canNarrow = design.lanes > target.lanes.least;
    const bool canShorten = design.depth > target.depth.least;
    if (canShorten && (design.depth >= design.lanes || !canNarrow))
      --design.depth;
    else if (canNarrow)
      --design.lanes;
    else
      return;
  }
}

int ChooseColourCount(LevelDesign& design, const LevelTarget& target, DesignRandom& random, int extraColours) {
  const int most = std::min(target.colours.most, kMostDesignColours);
  int colours = std::min(random.Range(target.colours.least, most) + extraColours, most);
  while (colours < most && ChainsLikely(design, colours)) ++colours;
  ShrinkForColours(design, target, colours);
  return colours;
}

std::vector<ItemType> ChooseColours(int count, bool blueFirst, DesignRandom& random) {
  std::vector<ItemType> all;
  for (int colour = 0; colour < kDiskColourCount; ++colour) all.push_back(static_cast<ItemType>(colour));
  random.Shuffle(all);
  if (blueFirst) std::iter_swap(all.begin(), std::find(all.begin(), all.end(), ItemType::Blue));
  all.resize(static_cast<std::size_t>(count));
  return all;
}

std::vector<int> ChooseTable(const std::vector<std::vector<int>>& tables, int mostStacks, DesignRandom& random) {
  std::vector<std::vector<int>> fitting;
  for (const std::vector<int>& table : tables)
    if (static_cast<int>(table.size()) <= mostStacks) fitting.push_back(table);
  return random.Pick(fitting);
}

std::vector<ItemType> ChooseGridObjects(const std::vector<ItemType>& colours, DesignRandom& random) {
  std::vector<ItemType> list = colours;
  // Now and then one colour comes up more often than the others.
  if (random.Percent(25)) list.push_back(random.Pick(colours));
  return list;
}
}  // namespace

LevelDesign DrawDesign(const LevelTarget& target, DesignRandom& random, int extraColours) {
  LevelDesign design;
  const bool first = target.levelNumber == 1;
  design.lanes = first ? kFirstLevelLanes : random.Range(target.lanes.least, target.lanes.most);
  design.depth = first ? kFirstLevelDepth : random.Range(target.depth.least, target.depth.most);
  const int colours = ChooseColourCount(design, target, random, extraColours);
  design.colours = ChooseColours(colours, first, random);
  // At least one colour counts for no goal: it clutters the board, and the goals stay modest.
  const int goals = std::clamp(random.Range(target.goals.least, target.goals.most), 1, colours - 1);
  for (int i = 0; i < goals; ++i) design.goalWeights.push_back(goals == 1 ? 1 : random.Range(2, 4));
  design.gridObjects = ChooseGridObjects(design.colours, random);
  design.stage = ChooseTable(kCellTables, std::min(colours, target.mostStacksPerCell), random);
  design.centerStage = ChooseTable(kCurrentCellTables, 2, random);
  design.moves = random.Range(target.moves.least, target.moves.most);
  return design;
}

int LeastGoalGroups(const LevelDesign& design) { return design.goalCount(); }

int MostGoalGroups(const LevelDesign& design) {
  const int weights = std::accumulate(design.goalWeights.begin(), design.goalWeights.end(), 0);
  const int heaviest = *std::max_element(design.goalWeights.begin(), design.goalWeights.end());
  // The heaviest goal reaches the file's limit first.
  const int fileLimit = level_limits::kMaxGoalValue * weights / heaviest;
  const int modest = static_cast<int>(kMostGroupsPerMove * design.moves);
  return std::max(LeastGoalGroups(design), std::min(fileLimit, modest));
}

int FirstGoalGroups(const LevelDesign& design, double aimedWinRate) {
  const double share = static_cast<double>(design.goalCount()) / static_cast<int>(design.colours.size());
  const double hardness = std::clamp((kEasyAim - aimedWinRate) / (kEasyAim - kHardAim), 0.0, 1.0);
  const double perMove = (kEasyGroupsPerMove + hardness * kHardExtraGroupsPerMove) * std::sqrt(share / kTypicalGoalShare);
  return std::clamp(static_cast<int>(std::lround(perMove * design.moves)), LeastGoalGroups(design), MostGoalGroups(design));
}

Level BuildLevel(const LevelDesign& design, int goalGroups) {
  Level level;
  const int weights = std::accumulate(design.goalWeights.begin(), design.goalWeights.end(), 0);
  for (int i = 0; i < design.goalCount(); ++i) {
    const double share = static_cast<double>(goalGroups) * design.goalWeights[static_cast<std::size_t>(i)] / weights;
    const int value = std::clamp(static_cast<int>(std::lround(share)), 1, level_limits::kMaxGoalValue);
    level.goals.push_back(GoalDefinition{design.colours[static_cast<std::size_t>(i)], value});
  }
  for (const ItemType colour : design.gridObjects) level.gridObjects.push_back(BaseObjectDefinition{colour});
  level.movesCount = design.moves;
  level.levelData = LevelData{design.lanes, design.depth};
  level.stage = StageDefinition{static_cast<std::int32_t>(design.stage.size()), design.stage};
  level.centerStage = StageDefinition{static_cast<std::int32_t>(design.centerStage.size()), design.centerStage};
  return level;
}

}  // namespace tenstack::app::levelgen
