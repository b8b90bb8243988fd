/*
 * Measures the levels of a folder by having players play them, and gives the outcome as a page, as
 * JSON, as a printed summary and as star thresholds written into the level files. RunLevelReport
 * loads the levels, opens the outputs, lets MeasureReportLevels turn levels into jobs and figures
 * into rows, and passes the rows to the writers. The jobs lie level by level, with the players in
 * the order PlayersOf gives; building the jobs, reading their figures and counting finished levels
 * all rest on that layout. Rows stay in play order, which is how WriteStars matches them with
 * files.
 */
#include "app/level_report.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <ostream>
#include <array>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "app/forked_workers.hpp"
#include "app/game_session.hpp"
#include "app/star_thresholds.hpp"
#include "app/state_dump.hpp"
#include "app/svg_chart.hpp"
#include "app/terminal_bar.hpp"
#include "core/level_loader.hpp"

namespace tenstack::app {

namespace {
// Each level's jobs: the bot's, then the casual player's (which alone gives the star thresholds).
std::vector<PlayerKind> PlayersOf(const ReportSettings& settings) {
  // The casual player stands last in both lists: MeasureReportLevels takes its figures from a
  // level's last job, and the bot's from the first.
  if (settings.casualOnly) return {PlayerKind::Casual};
  return {PlayerKind::Bot, PlayerKind::Casual};
}

int ColoursOf(const Level& level) {
  // The set counts a colour once however often it occurs: goals of two colours, with clutter of
  // one of these and of a third, give 3.
  std::set<ItemType> colours;
  for (const GoalDefinition& goal : level.goals) colours.insert(goal.ItemType);
  for (const BaseObjectDefinition& object : level.gridObjects) colours.insert(object.ItemType);
  return static_cast<int>(colours.size());
}

ReportLevel Describe(const Level& level, int index) {
  ReportLevel row;
  row.index = index;
  row.lanes = level.levelData.gridRow;
  row.depth = level.levelData.gridColoumn;
  row.colours = ColoursOf(level);
  row.moves = level.movesCount;
  row.goals = level.goals;
  // The curve counts levels from 1, the index from 0.
  row.target = CurveBand(index + 1);
  return row;
}

// The progress of a report on standard error: a bar redrawn in place on a terminal (at most ten times a
// second), or else a line at every tenth of the levels.
class ReportProgress {
 public:
  // At least one level is assumed, so that jobsDone_ is never empty. Members are initialised in
  // the order they are declared, so levels_ must stay declared before jobsDone_ and nextLine_,
  // which are computed from it.
  ReportProgress(std::ostream& out, bool terminal, int levels, int jobsPerLevel)
      : out_(out),
        terminal_(terminal),
        jobsPerLevel_(jobsPerLevel),
        levels_(std::max(levels, 1)),
        jobsDone_(static_cast<std::size_t>(levels_), 0),
        nextLine_(TenthOf(levels_)),
        start_(std::chrono::steady_clock::now()),
        bar_(out) {}

  void Update(const EvaluationProgress& progress) {
    // With two jobs per level, jobs 6 and 7 both belong to level 3. The level is done when the
    // second of them ends, whichever that is.
    if (progress.jobFinished && progress.job >= 0 &&
        ++jobsDone_[static_cast<std::size_t>(progress.job / jobsPerLevel_)] == jobsPerLevel_)
      ++levelsDone_;
    const bool last = progress.gamesDone == progress.games;
    if (terminal_) {
      const auto now = std::chrono::steady_clock::now();
      // The first bar and the last are drawn whatever the clock says, so that the bar appears at
      // once and ends on the full count. Before the first one lastDrawn_ holds no drawing time,
      // hence the question whether a bar was drawn.
      if (!last && bar_.drawn() && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
      lastDrawn_ = now;
      bar_.Draw(TerminalBar::Line("level report", progress.gamesDone, progress.games, Counts(progress)));
      return;
    }
    // Without a terminal a line is due once enough levels are done, or with the last game;
    // lastLine_ keeps the same count from being printed twice.
    if (levelsDone_ < nextLine_ && !last) return;
    if (levelsDone_ == lastLine_) return;
    out_ << "level report: " << Counts(progress) << "\n" << std::flush;
    lastLine_ = levelsDone_;
    nextLine_ = levelsDone_ + TenthOf(levels_);
  }

  void Finish() { bar_.Finish(); }

 private:
  std::string Counts(const EvaluationProgress& progress) const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::string counts = std::to_string(levelsDone_) + "/" + std::to_string(levels_) + " levels, " +
                         std::to_string(progress.gamesDone) + "/" + std::to_string(progress.games) + " games";
    // The rate is the mean since the start, not the current speed: 1200 games after 8 s show 150
    // games/s.
    if (seconds > 0) counts += ", " + Fixed(progress.gamesDone / seconds, 0) + " games/s";
    return counts;
  }

  std::ostream& out_;
  bool terminal_;
  int jobsPerLevel_;
  int levels_;
  std::vector<int> jobsDone_;
  int levelsDone_ = 0;
  int nextLine_ = 0;
  int lastLine_ = -1;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_;
  TerminalBar bar_;
};

nlohmann::json FiguresJson(const LevelFigures& figures) {
  return {{"games", figures.games},
          {"wins", figures.wins},
          {"winRate", figures.winRate()},
          {"unfinished", figures.unfinished},
          {"meanThrows", figures.meanThrows},
          {"meanMovesLeft", figures.meanMovesLeft},
          {"longestInputClosedSeconds", figures.longestInputClosedSeconds},
          {"winsByMovesLeft", figures.winsByMovesLeft}};
}

nlohmann::json StarsJson(const std::optional<StarThresholds>& stars) {
  // Null instead of a missing key, so that each level's object has the same keys.
  if (!stars) return nullptr;
  return {{"two", stars->two}, {"three", stars->three}};
}

// Writes each level's thresholds into its file (in play order, as the content was loaded); a level
// without thresholds loses any it had, so that it keeps the fixed rule.
engine::Status WriteStars(const std::vector<ReportLevel>& levels, const std::string& folder, std::ostream& out) {
  std::vector<std::string> problems;
  const std::filesystem::path dir = folder.empty() ? DefaultLevelDirectory() : std::filesystem::path(folder);
  const std::vector<std::filesystem::path> files = LevelFilePaths(dir, problems);
  if (!problems.empty()) return engine::Error(problems.front());
  // Files and rows are matched by position alone, so a folder with another number of files than
  // levels played is refused before any file is written.
  if (files.size() != levels.size()) return engine::Error(dir.string() + " changed while its levels were played");
  int written = 0;
  // The casual player's wins on the levels given thresholds, by the stars these give them.
  std::array<int, kMostStars + 1> winsByStars{};
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A failure ends the loop here; the files before this one have already been handled.
    if (engine::Status status = WriteStarThresholds(files[i], levels[i].stars); !status) return status;
    if (!levels[i].stars) continue;
    ++written;
    // A bare level carrying just the new thresholds, so that the wins are rated by these and not
    // by the ones the level was loaded with. Casual wins of 4, 0, 3 mean that 4 wins are rated
    // with no moves left and 3 wins with two.
    Level rule;
    rule.stars = levels[i].stars;
    const std::vector<int>& wins = levels[i].casual.winsByMovesLeft;
    for (std::size_t movesLeft = 0; movesLeft < wins.size(); ++movesLeft)
      winsByStars[static_cast<std::size_t>(StarsForWin(rule, static_cast<int>(movesLeft)))] += wins[movesLeft];
  }
  out << "star thresholds written: " << written << " of " << levels.size() << " levels";
  if (written < static_cast<int>(levels.size()))
    out << " (the others had fewer than " << kLeastWinsForStars << " casual wins and keep the fixed rule)";
  // The shares are taken of the wins with one to three stars: 20, 30 and 50 of them print 50.0 %
  // for three stars and 80.0 % for two or more. Without such wins the line is left out, as there
  // is nothing to divide by.
  const int wins = winsByStars[1] + winsByStars[2] + winsByStars[3];
  if (wins > 0)
    out << "\ncasual wins given three stars: " << Fixed(100.0 * winsByStars[3] / wins, 1) << " %, two or more: "
        << Fixed(100.0 * (winsByStars[2] + winsByStars[3]) / wins, 1) << " %";
  out << "\n";
  return engine::Ok();
}

// A file of the report, opened before the levels are played so that a path that cannot be written is
// refused at once rather than after the games.
engine::Result<std::ofstream> OpenOutput(const std::string& path) {
  // Opening empties an existing file, so an earlier report at this path is gone even if playing
  // the levels then fails.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file.is_open()) return engine::Error("cannot write " + path + " (" + std::strerror(errno) + ")");
  return file;
}

engine::Status Write(std::ofstream& file, const std::string& path, const std::string& text) {
  file << text;
  // The text may still sit in the stream's buffer. Flushing before the test brings out a failure
  // such as a full disk, which would otherwise come up only when the file closes.
  file.flush();
  if (!file) return engine::Error("cannot write " + path);
  return engine::Ok();
}

// Meant for rows with both players' games: without bot games the bot's win rate is 0, and every
// level would count as missing its least bot win rate.
void PrintSummary(const std::vector<ReportLevel>& levels, std::ostream& out) {
  int games = 0;
  int inBand = 0;
  int botFair = 0;
  int longTurns = 0;
  for (const ReportLevel& level : levels) {
    games += level.bot.games + level.casual.games;
    inBand += level.target.CasualRateFits(level.casual.winRate()) ? 1 : 0;
    botFair += level.bot.winRate() >= kLeastBotWinRate ? 1 : 0;
    // A throw of exactly the limit still keeps it, here as in Misses.
    longTurns += level.LongestInputClosedSeconds() > kMostInputClosedSeconds ? 1 : 0;
  }
  const std::string of = " of " + std::to_string(levels.size()) + " levels\n";
  out << "levels: " << levels.size() << "\n"
      << "games: " << games << "\n"
      << "casual win rate in its band: " << inBand << of << "bot win rate at least " << Fixed(kLeastBotWinRate * 100, 0)
      << " %: " << botFair << of << "a throw keeping input closed over " << Fixed(kMostInputClosedSeconds, 0)
      << " s: " << longTurns << of;
}
}  // namespace

// When only the casual player played, the bot's figure is 0 and the casual player's decides.
double ReportLevel::LongestInputClosedSeconds() const {
  return std::max(bot.longestInputClosedSeconds, casual.longestInputClosedSeconds);
}

std::vector<std::string> ReportLevel::Misses() const {
  std::vector<std::string> misses;
  const double rate = casual.winRate();
  if (rate < target.casualLeast) misses.push_back("casual below its band");
  if (rate > target.casualMost) misses.push_back("casual above its band");
  if (bot.winRate() < kLeastBotWinRate) misses.push_back("bot below " + Fixed(kLeastBotWinRate * 100, 0) + " %");
  if (LongestInputClosedSeconds() > kMostInputClosedSeconds)
    misses.push_back("a throw over " + Fixed(kMostInputClosedSeconds, 0) + " s");
  if (bot.unfinished + casual.unfinished > 0) misses.push_back("unfinished games");
  return misses;
}

engine::Result<std::vector<ReportLevel>> MeasureReportLevels(const scenes::GameContent& content,
                                                             const ReportSettings& settings, int workers,
                                                             const EvaluationProgressFn& progress) {
  const std::vector<PlayerKind> players = PlayersOf(settings);
  std::vector<EvaluationJob> jobs;
  // Every job starts from the same first seed, so both players, and all levels, are measured with
  // the same seeds.
  for (std::size_t index = 0; index < content.levels.size(); ++index)
    for (PlayerKind player : players)
      jobs.push_back({content.levels[index], static_cast<int>(index), player, settings.seeds, settings.firstSeed});
  auto figures = EvaluateLevels(jobs, content.theme, workers, progress);
  if (!figures) return engine::Error(figures.error());
  std::vector<ReportLevel> levels;
  for (std::size_t index = 0; index < content.levels.size(); ++index) {
    ReportLevel row = Describe(content.levels[index], static_cast<int>(index));
    // With two players, level index 3 has the bot's figures at 6 and the casual player's at 7.
    // With the casual player alone both positions are 3, and the row's bot figures stay zero.
    const std::size_t first = index * players.size();
    if (!settings.casualOnly) row.bot = (*figures)[first];
    row.casual = (*figures)[first + players.size() - 1];
    row.stars = StarThresholdsFromWins(row.casual.winsByMovesLeft, row.moves);
    levels.push_back(std::move(row));
  }
  return levels;
}

std::string ReportJsonLines(const std::vector<ReportLevel>& levels) {
  std::string lines;
  for (const ReportLevel& level : levels) {
    // Made an array from the start, since a default JSON value is null: a level without goals
    // gives an empty array.
    nlohmann::json goals = nlohmann::json::array();
    for (const GoalDefinition& goal : level.goals)
      goals.push_back({{"colour", std::string(ItemTypeName(goal.ItemType))}, {"value", goal.Value}});
    // The library reads a braced list as an object only when each element is a pair starting with
    // a string, so the two numbers of the band become an array.
    const nlohmann::json line = {{"level", level.number()},
                                 {"index", level.index},
                                 {"lanes", level.lanes},
                                 {"depth", level.depth},
                                 {"colours", level.colours},
                                 {"moves", level.moves},
                                 {"goals", goals},
                                 {"casualBand", {level.target.casualLeast, level.target.casualMost}},
                                 {"bot", FiguresJson(level.bot)},
                                 {"casual", FiguresJson(level.casual)},
                                 {"longestInputClosedSeconds", level.LongestInputClosedSeconds()},
                                 {"stars", StarsJson(level.stars)},
                                 {"misses", level.Misses()}};
    lines += JsonText(line) + "\n";
  }
  return lines;
}

// Returns kBadInput when the levels cannot be loaded or an output cannot be written, kBroken when
// the evaluation fails or a game stays unfinished, and kOk otherwise.
int RunLevelReport(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
  engine::Result<scenes::GameContent> content = LoadContent(options.levelReport);
  if (!content) {
    err << content.error();
    return RunStatus::kBadInput;
  }
  // The optional says whether the file was asked for, the result inside it whether it could be
  // opened. The loop below sees a file not asked for as a null pointer and passes over it.
  std::optional<engine::Result<std::ofstream>> page;
  std::optional<engine::Result<std::ofstream>> json;
  if (!options.out.empty()) page.emplace(OpenOutput(options.out));
  if (!options.json.empty()) json.emplace(OpenOutput(options.json));
  for (const engine::Result<std::ofstream>* file : {page ? &*page : nullptr, json ? &*json : nullptr})
    if (file && !*file) {
      err << "tenstack: " << file->error() << "\n";
      return RunStatus::kBadInput;
    }
  ReportSettings settings;
  settings.folder = options.levelReport;
  settings.seeds = options.seeds.value_or(kReportSeeds);
  settings.firstSeed = options.seed.value_or(0);
  // Without a page or JSON nothing needs the bot's figures, so leaving its games out halves the
  // work.
  settings.casualOnly = !page && !json;

  // The number of players must be the one MeasureReportLevels will use, or finished jobs would be
  // counted to the wrong levels; casualOnly therefore has to be set before this.
  ReportProgress progress(err, terminal, static_cast<int>(content->levels.size()),
                          static_cast<int>(PlayersOf(settings).size()));
  auto levels = MeasureReportLevels(*content, settings, options.jobs.value_or(AvailableCores()),
                                    [&progress](const EvaluationProgress& done) { progress.Update(done); });
  // Comes before any further message to err, so that the bar is finished first.
  progress.Finish();
  if (!levels) {
    err << "tenstack: " << levels.error() << "\n";
    return RunStatus::kBroken;
  }
  // Each output is written only if those before it succeeded. The thresholds come last, so the
  // level files are left alone when the report itself could not be written.
  engine::Status written = engine::Ok();
  if (page) written = Write(**page, options.out, ReportPage(*levels, settings));
  if (written && json) written = Write(**json, options.json, ReportJsonLines(*levels));
  if (written && options.writeStars) written = WriteStars(*levels, options.levelReport, out);
  if (!written) {
    err << "tenstack: " << written.error() << "\n";
    return RunStatus::kBadInput;
  }
  if (!settings.casualOnly) PrintSummary(*levels, out);
  const bool unfinished = std::any_of(levels->begin(), levels->end(), [](const ReportLevel& level) {
    return level.bot.unfinished + level.casual.unfinished > 0;
  });
  if (unfinished) err << "tenstack: some games stalled or broke the game; the report's table marks their levels\n";
  // Unfinished games give kBroken even though every output has been written by now.
  return unfinished ? RunStatus::kBroken : RunStatus::kOk;
}

}  // namespace tenstack::app
