#pragma once
// Generates levels along the difficulty curve. Every level has its own search; each round measures the
// current candidate of every level still searching at once (so that the workers stay busy), then each
// search takes its verdict, in level order. A candidate too like a level already kept is sent back.
// What comes out depends on the seed alone: the searches draw from their own seeds and the games of a
// candidate are seeded by its level, whatever the number of workers that play them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/levelgen/candidate_check.hpp"
#include "app/levelgen/level_search.hpp"
#include "engine/result.hpp"

namespace tenstack::app::levelgen {

struct GeneratorSettings {
  int count = 1;
  int first = 0;  // the levels are numbered first + 1 .. first + count
  std::uint64_t seed = 0;
  // Games each player plays of a candidate (fewer only in tests: the bands are made for this many).
  int gamesPerPlayer = kGamesPerPlayer;
};

// A candidate to measure: both players play `games` games of it from `seed` on.
struct CandidateGames {
  const Level* level = nullptr;
  int levelNumber = 1;
  std::uint64_t seed = 0;
  int games = kGamesPerPlayer;
};

// Measures the candidates, one figure per candidate in their order, or says why it could not.
using CandidateEvaluator =
    std::function<engine::Result<std::vector<CandidateFigures>>(const std::vector<CandidateGames>&)>;

struct GeneratedLevel {
  int levelNumber = 1;
  Level level;
  CandidateFigures figures;
  int candidates = 0;
};

struct GenerationProgress {
  int levels = 0;  // to make
  int kept = 0;
  int candidates = 0;  // measured so far
  int failed = 0;  // levels whose search gave up
};

struct GenerationResult {
  // The kept levels in number order.
  std::vector<GeneratedLevel> levels;
  // Numbers of the levels whose search gave up.
  std::vector<int> failed;
  int candidates = 0;
  // How often each verdict was given, by its value.
  std::vector<int> verdicts = std::vector<int>(6, 0);
  int alike = 0;
  // Why the generation stopped before every search had ended; empty when it did not.
  std::string error;
};

// Two levels are alike when they have the same board, the same colours and the same goals.
bool Alike(const Level& a, const Level& b);

// Runs the searches to their end; `onRound` hears the progress after each round, `onKept` each level
// as it is kept.
GenerationResult GenerateLevels(const GeneratorSettings& settings, const CandidateEvaluator& evaluate,
                                const std::function<void(const GenerationProgress&)>& onRound,
                                const std::function<void(const GeneratedLevel&)>& onKept);

}  // namespace tenstack::app::levelgen
