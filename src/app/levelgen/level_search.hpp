#pragma once
// The search for one level: it offers a candidate, hears how the candidate did, and offers the next,
// until one is kept or it gives up. On one design it brackets the goal total between a value known to
// be too easy and one known to be too hard and halves the gap; when the gap closes without a kept
// candidate it draws new moves, and after a few misses a new design; a design too easy even with the
// most groups it may ask for, or one whose throws kept input closed too long, is drawn again with more
// colours. Everything it
// draws comes from its own seed, so a level's search does not depend on the other levels'.
#include <cstdint>
#include <optional>

#include "app/level_curve.hpp"
#include "app/levelgen/candidate_check.hpp"
#include "app/levelgen/design_random.hpp"
#include "app/levelgen/level_design.hpp"

namespace tenstack::app::levelgen {

class LevelSearch {
 public:
  // Candidates tried on one design before a new one is drawn.
  static constexpr int kCandidatesPerDesign = 10;
  // Candidates tried before the search gives up on the level.
  static constexpr int kMostCandidates = 300;

  LevelSearch(const LevelTarget& target, std::uint64_t seed);

  const LevelTarget& target() const { return target_; }
  // The candidate to measure next; valid until the next Take.
  const Level& Candidate() const { return candidate_; }
  // How the candidate did; Kept ends the search with it.
  void Take(Verdict verdict);
  // Asks for another candidate of a different design (the kept one was too like another level).
  void Reject();

  bool Kept() const { return kept_; }
  bool GaveUp() const { return !kept_ && tried_ >= kMostCandidates; }
  bool Searching() const { return !kept_ && !GaveUp(); }
  int CandidatesTried() const { return tried_; }
  // The verdicts met so far, for the summary.
  int Refusals(Verdict verdict) const { return refusals_[static_cast<int>(verdict)]; }

 private:
  void NewDesign();
  // A new design with one colour more than drawn (as far as the target allows), for this and later designs.
  void AskForMoreColours();
  // Other moves for the design: more (direction > 0), fewer (< 0) or any other in the range (0).
  void NewMoves(int direction);
  // Sets the next goal total inside the bracket, or starts over when the bracket has closed.
  void NextGoalTotal(bool harder);
  void Build();

  LevelTarget target_;
  DesignRandom random_;
  LevelDesign design_;
  Level candidate_;
  int goalGroups_ = 1;
  // The largest goal total known to be too easy, the smallest known to be too hard (none: 0 and -1).
  int easyGroups_ = 0;
  int hardGroups_ = -1;
  int onDesign_ = 0;
  int extraColours_ = 0;
  int tried_ = 0;
  bool kept_ = false;
  int refusals_[6] = {};
};

}  // namespace tenstack::app::levelgen
