#pragma once
// The difficulty report of a level folder: every level played many times by the bot and by the casual
// player (on all cores), then one page that stands alone, with charts of both players' win rates
// against the curve's band, the throws and the moves left, the board sizes and colours and the turn
// lengths, and a table of every level; and, if asked, the same figures as one JSON line per level.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/level_curve.hpp"
#include "app/level_evaluation.hpp"
#include "app/options.hpp"
#include "engine/result.hpp"
#include "scenes/scenes.hpp"

namespace tenstack::app {

// The games each player plays of each level unless --seeds says otherwise.
inline constexpr int kReportSeeds = 64;

struct ReportLevel {
  int index = 0;
  int lanes = 0;
  int depth = 0;
  // Different colours among the goals and the colour list.
  int colours = 0;
  int moves = 0;
  std::vector<GoalDefinition> goals;
  LevelTarget target;
  LevelFigures bot;
  LevelFigures casual;
  // The thresholds the casual player's wins give (star_thresholds.hpp); none with too few wins.
  std::optional<StarThresholds> stars;

  int number() const { return index + 1; }
  double LongestInputClosedSeconds() const;
  // Where the level misses what the curve asks of it ("casual below the band", ...); empty when none.
  std::vector<std::string> Misses() const;
};

struct ReportSettings {
  std::string folder;  // as named on the command line; empty for the shipped levels
  int seeds = kReportSeeds;
  std::uint64_t firstSeed = 0;
  // Only the casual player plays (enough for the star thresholds); the bot's figures stay empty.
  bool casualOnly = false;
};

// Plays every level of the content `seeds` times with each player, game g with seed firstSeed + g.
engine::Result<std::vector<ReportLevel>> MeasureReportLevels(const scenes::GameContent& content,
                                                             const ReportSettings& settings, int workers,
                                                             const EvaluationProgressFn& progress = {});

// The page, one self-contained HTML document.
std::string ReportPage(const std::vector<ReportLevel>& levels, const ReportSettings& settings);
// One JSON line per level.
std::string ReportJsonLines(const std::vector<ReportLevel>& levels);

// `--level-report DIR --out FILE.html [--seeds K] [--seed S] [--json FILE] [--jobs J] [--write-stars]`:
// progress on err (a bar when `terminal`), a summary on out. --write-stars writes each level's star
// thresholds into its file; without --out and --json only the casual player plays. Exit status 1 for levels that cannot be loaded or files that cannot be
// written, 3 when a game stalled or broke the game.
int RunLevelReport(const Options& options, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace tenstack::app
