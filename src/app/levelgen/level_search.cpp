#include "app/levelgen/level_search.hpp"

#include <algorithm>
#include <cmath>

namespace tenstack::app::levelgen {

namespace {
// How far the goal total jumps while only one side of the bracket is known.
constexpr double kBracketStep = 1.6;
// More colours asked for after long turns, at most.
constexpr int kMostExtraColours = 3;
// How far the moves may leave the target's range when even one group per goal is too many, or when
// the file's largest goal values are too few.
constexpr int kMovesBeyondRange = 10;
constexpr int kLeastMoves = 5;
}  // namespace

LevelSearch::LevelSearch(const LevelTarget& target, std::uint64_t seed) : target_(target), random_(seed) { NewDesign(); }

void LevelSearch::Build() { candidate_ = BuildLevel(design_, goalGroups_); }

void LevelSearch::NewDesign() {
  design_ = DrawDesign(target_, random_, extraColours_);
  onDesign_ = 0;
  easyGroups_ = 0;
  hardGroups_ = -1;
  goalGroups_ = FirstGoalGroups(design_, target_.aimedWinRate);
  Build();
}

void LevelSearch::AskForMoreColours() {
  extraColours_ = std::min(extraColours_ + 1, kMostExtraColours);
  NewDesign();
}

void LevelSearch::NewMoves(int direction) {
  const int before = design_.moves;
  if (direction > 0)
    design_.moves = std::min(before + random_.Range(2, 5), target_.moves.most + kMovesBeyondRange);
  else if (direction < 0)
    design_.moves = std::max(before - random_.Range(2, 5), std::max(kLeastMoves, target_.moves.least - kMovesBeyondRange));
  else
    while (design_.moves == before && target_.moves.most > target_.moves.least)
      design_.moves = random_.Range(target_.moves.least, target_.moves.most);
  if (design_.moves == before) {
    NewDesign();
    return;
  }
  const double scaled = static_cast<double>(goalGroups_) * design_.moves / before;
  goalGroups_ = std::clamp(static_cast<int>(std::lround(scaled)), LeastGoalGroups(design_), MostGoalGroups(design_));
  easyGroups_ = 0;
  hardGroups_ = -1;
  Build();
}

void LevelSearch::NextGoalTotal(bool harder) {
  const int least = LeastGoalGroups(design_);
  const int most = MostGoalGroups(design_);
  int next = 0;
  if (hardGroups_ >= 0 && easyGroups_ > 0)
    next = (easyGroups_ + hardGroups_) / 2;
  else if (harder)
    next = std::max(goalGroups_ + 1, static_cast<int>(std::lround(goalGroups_ * kBracketStep)));
  else
    next = std::max(static_cast<int>(std::lround(goalGroups_ / kBracketStep)), easyGroups_ + 1);
  next = std::clamp(next, least, most);
  const bool closed = next <= easyGroups_ || (hardGroups_ >= 0 && next >= hardGroups_) || next == goalGroups_;
  if (closed) {
    // Too easy with the most groups: more colours to clutter the board; too hard with the fewest: more
    // moves; between two neighbouring totals: other moves.
    if (harder && goalGroups_ >= most) {
      AskForMoreColours();
      return;
    }
    NewMoves(!harder && goalGroups_ <= least ? 1 : 0);
    return;
  }
  goalGroups_ = next;
  Build();
}

void LevelSearch::Take(Verdict verdict) {
  ++tried_;
  ++refusals_[static_cast<int>(verdict)];
  switch (verdict) {
    case Verdict::Kept: kept_ = true; return;
    case Verdict::TurnTooLong:
    case Verdict::ChainsLikely: AskForMoreColours(); return;
    case Verdict::TooEasy:
    case Verdict::TooHard:
    case Verdict::BotLoses: break;
  }
  if (++onDesign_ >= kCandidatesPerDesign) {
    NewDesign();
    return;
  }
  const bool harder = verdict == Verdict::TooEasy;
  if (harder)
    easyGroups_ = std::max(easyGroups_, goalGroups_);
  else
    hardGroups_ = hardGroups_ < 0 ? goalGroups_ : std::min(hardGroups_, goalGroups_);
  NextGoalTotal(harder);
}

void LevelSearch::Reject() {
  ++tried_;
  kept_ = false;
  NewDesign();
}

}  // namespace tenstack::app::levelgen
