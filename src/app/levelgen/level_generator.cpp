/*
 * Runs the searches of all levels side by side, in rounds. GenerateLevels collects the current
 * candidates from a Generation, has them measured in one batch and hands the figures back. Entry k
 * of the owners, the candidates and the figures belongs to the same search, so the three lists
 * must keep one order. The candidates are pointers into the searches, so measuring has to end
 * before TakeRound moves a search on.
 */
#include "app/levelgen/level_generator.hpp"

#include <algorithm>

namespace tenstack::app::levelgen {

namespace {
// Sorted so that the order in which a level lists its colours makes no difference to the
// comparison.
std::vector<ItemType> SortedColours(const Level& level) {
  std::vector<ItemType> colours = DrawableColours(level);
  std::sort(colours.begin(), colours.end());
  return colours;
}

// Goals are compared in order, so the same two goals swapped count as different. Lists of unequal
// length are never the same.
bool SameGoals(const Level& a, const Level& b) {
  return std::equal(a.goals.begin(), a.goals.end(), b.goals.begin(), b.goals.end(),
                    [](const GoalDefinition& x, const GoalDefinition& y) { return x.ItemType == y.ItemType && x.Value == y.Value; });
}

// Candidates that would only waste games are refused before they are played.
void SkipUnplayable(LevelSearch& search) {
  while (search.Searching() && !WorthPlaying(search.Candidate())) search.Take(Verdict::ChainsLikely);
}

class Generation {
 public:
  explicit Generation(const GeneratorSettings& settings) : settings_(settings) {
    for (int i = 1; i <= settings.count; ++i) {
      // With first 10 and count 3 the levels are 11, 12 and 13. The seed is mixed from the level's
      // number, not its place in the run, so level 12 starts from the same seed when first is 0.
      const int number = settings.first + i;
      searches_.emplace_back(CurveBand(number), DesignRandom::Mix(settings.seed, static_cast<std::uint64_t>(number)));
    }
  }

  bool Searching() const {
    return std::any_of(searches_.begin(), searches_.end(), [](const LevelSearch& s) { return s.Searching(); });
  }

  // The candidates of this round, and the searches they belong to.
  std::vector<CandidateGames> Candidates(std::vector<std::size_t>& owners) {
    std::vector<CandidateGames> games;
    for (std::size_t i = 0; i < searches_.size(); ++i) {
      // Skipped candidates use up the search's tries but enter neither the candidate count nor the
      // verdict counts. A search can give up here, hence the second look at Searching.
      SkipUnplayable(searches_[i]);
      if (!searches_[i].Searching()) continue;
      owners.push_back(i);
      const int number = searches_[i].target().levelNumber;
      // The game seed depends on the run's seed and the level number only, so successive
      // candidates of a level are played from the same seed.
      games.push_back(CandidateGames{&searches_[i].Candidate(), number,
                                     DesignRandom::Mix(settings_.seed ^ 0x5EEDu, static_cast<std::uint64_t>(number)),
                                     settings_.gamesPerPlayer});
    }
    return games;
  }

  void TakeRound(const std::vector<std::size_t>& owners, const std::vector<CandidateFigures>& figures,
                 const std::function<void(const GeneratedLevel&)>& onKept) {
    // Owners are in level order, so when two candidates of one round are alike, the lower number
    // is kept and the higher is sent back.
    for (std::size_t k = 0; k < owners.size(); ++k) {
      LevelSearch& search = searches_[owners[k]];
      ++result_.candidates;
      const Verdict verdict = JudgeCandidate(search.target(), figures[k]);
      // Counted before the likeness check, so the Kept count is the levels kept plus those in
      // `alike`.
      ++result_.verdicts[static_cast<int>(verdict)];
      if (verdict == Verdict::Kept && LikeAKeptLevel(search.Candidate())) {
        ++result_.alike;
        search.Reject();
        continue;
      }
      if (verdict == Verdict::Kept) {
        // Take comes first so that CandidatesTried includes this candidate. With Kept it builds no
        // new one, so Candidate() still returns the level that was measured.
        search.Take(verdict);
        GeneratedLevel kept{search.target().levelNumber, search.Candidate(), figures[k], search.CandidatesTried()};
        kept.level.stars = figures[k].stars;
        kept_.push_back(kept);
        onKept(kept);
        continue;
      }
      search.Take(verdict);
    }
  }

  GenerationProgress Progress() const {
    GenerationProgress progress;
    progress.levels = settings_.count;
    progress.kept = static_cast<int>(kept_.size());
    progress.candidates = result_.candidates;
    progress.failed = static_cast<int>(std::count_if(searches_.begin(), searches_.end(), [](const LevelSearch& s) { return s.GaveUp(); }));
    return progress;
  }

  GenerationResult Finish() {
    // Levels are kept in whatever round they succeed, so they need sorting; the searches already
    // stand in number order, and so do the failed numbers.
    std::sort(kept_.begin(), kept_.end(), [](const GeneratedLevel& a, const GeneratedLevel& b) { return a.levelNumber < b.levelNumber; });
    result_.levels = std::move(kept_);
    for (const LevelSearch& search : searches_)
      if (search.GaveUp()) result_.failed.push_back(search.target().levelNumber);
    // Moves the result out, so Finish can be called only once.
    return std::move(result_);
  }

 private:
  bool LikeAKeptLevel(const Level& level) const {
    return std::any_of(kept_.begin(), kept_.end(), [&level](const GeneratedLevel& kept) { return Alike(kept.level, level); });
  }

  GeneratorSettings settings_;
  // Filled in the constructor and never resized after it, which keeps the pointers given out by
  // Candidates valid.
  std::vector<LevelSearch> searches_;
  std::vector<GeneratedLevel> kept_;
  GenerationResult result_;
};
}  // namespace

// Moves, stages and stars do not count.
bool Alike(const Level& a, const Level& b) {
  return a.levelData.gridRow == b.levelData.gridRow && a.levelData.gridColoumn == b.levelData.gridColoumn &&
         SortedColours(a) == SortedColours(b) && SameGoals(a, b);
}

GenerationResult GenerateLevels(const GeneratorSettings& settings, const CandidateEvaluator& evaluate,
                                const std::function<void(const GenerationProgress&)>& onRound,
                                const std::function<void(const GeneratedLevel&)>& onKept) {
  Generation generation(settings);
  while (generation.Searching()) {
    std::vector<std::size_t> owners;
    const std::vector<CandidateGames> candidates = generation.Candidates(owners);
    // The last open searches may all have given up while skipping unplayable candidates, which
    // leaves nothing to measure.
    if (candidates.empty()) break;
    engine::Result<std::vector<CandidateFigures>> figures = evaluate(candidates);
    if (!figures) {
      // Levels kept in earlier rounds are still returned beside the error; searches still open
      // appear neither as kept nor as failed.
      GenerationResult stopped = generation.Finish();
      stopped.error = figures.error();
      return stopped;
    }
    generation.TakeRound(owners, *figures, onKept);
    onRound(generation.Progress());
  }
  return generation.Finish();
}

}  // namespace tenstack::app::levelgen
