#include "play/throw_advisor.hpp"

#include <algorithm>

#include "core/global_variables.hpp"
#include "play/throw_simulation.hpp"

namespace tenstack {

namespace {
// A group for an open goal is what wins; a group of another colour still clears the board.
constexpr double kGoalGroupWeight = 1000.0;
constexpr double kOtherGroupWeight = 60.0;
// A front row that lines up a goal colour for the next throw is worth part of a group.
constexpr double kPromiseWeight = 400.0;
constexpr double kMergedDiskWeight = 4.0;

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
}  // namespace

double ThrowAdvisor::FrontRowPromise(const BoardSnapshot& board) {
  double promise = 0.0;
  for (const GoalSnapshot& goal : board.goals) {
    if (goal.pending <= 0) continue;
    int best = 0;
    for (int lane = 0; lane < board.width; ++lane) {
      const StackSnapshot* top = board.At(lane, 0).Top();
      if (top && top->colour == goal.colour) best = std::max(best, ThrowSimulation::ChainDisks(board, lane, 0));
    }
    const int needed = goal.pending * GlobalVariables::MajorGameValue;
    promise += static_cast<double>(std::min(best, needed)) / GlobalVariables::MajorGameValue;
  }
  return promise;
}

std::vector<LaneAdvice> ThrowAdvisor::Evaluate(const BoardSnapshot& board) const {
  std::vector<LaneAdvice> advice;
  if (board.width <= 0 || board.height <= 0 || !board.hasCurrentCell) return advice;
  for (int lane = 0; lane < board.width; ++lane) {
    ThrowOutcome outcome = ThrowSimulation::Throw(board, lane);
    LaneAdvice entry;
    entry.lane = lane;
    entry.goalGroups = outcome.goalGroups;
    entry.groups = outcome.groups;
    entry.mergedDisks = outcome.mergedDisks;
    entry.longestChain = outcome.longestChain;
    entry.score = kGoalGroupWeight * outcome.goalGroups + kOtherGroupWeight * (outcome.groups - outcome.goalGroups) +
                  kPromiseWeight * FrontRowPromise(outcome.after) + kMergedDiskWeight * outcome.mergedDisks;
    advice.push_back(entry);
  }
  return advice;
}

int ThrowAdvisor::RecommendedLane(const BoardSnapshot& board, std::uint64_t turn, const std::vector<int>& allowed) const {
  int best = -1;
  double bestScore = 0.0;
  std::uint64_t bestTie = 0;
  for (const LaneAdvice& entry : Evaluate(board)) {
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), entry.lane) == allowed.end()) continue;
    const std::uint64_t tie = Mix(seed_ ^ Mix(turn * 131 + static_cast<std::uint64_t>(entry.lane)));
    // Scores are sums of whole weights; a hair's difference is a tie.
    const bool better = best < 0 || entry.score > bestScore + 1e-6 || (entry.score > bestScore - 1e-6 && tie < bestTie);
    if (!better) continue;
    best = entry.lane;
    bestScore = entry.score;
    bestTie = tie;
  }
  return best;
}

}  // namespace tenstack
