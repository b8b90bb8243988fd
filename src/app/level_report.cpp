#include "app/level_report.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/forked_workers.hpp"
#include "app/game_session.hpp"
#include "app/state_dump.hpp"
#include "app/svg_chart.hpp"
#include "app/terminal_bar.hpp"

namespace tenstack::app {

namespace {
// Each level's two jobs, the bot's first.
constexpr int kJobsPerLevel = 2;

int ColoursOf(const Level& level) {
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
  row.target = CurveBand(index + 1);
  return row;
}

// The progress of a report on standard error: a bar redrawn in place on a terminal (at most ten times a
// second), or else a line at every tenth of the levels.
class ReportProgress {
 public:
  ReportProgress(std::ostream& out, bool terminal, int levels)
      : out_(out),
        terminal_(terminal),
        levels_(std::max(levels, 1)),
        jobsDone_(static_cast<std::size_t>(levels_), 0),
        nextLine_(TenthOf(levels_)),
        start_(std::chrono::steady_clock::now()),
        bar_(out) {}

  void Update(const EvaluationProgress& progress) {
    if (progress.jobFinished && progress.job >= 0 &&
        ++jobsDone_[static_cast<std::size_t>(progress.job / kJobsPerLevel)] == kJobsPerLevel)
      ++levelsDone_;
    const bool last = progress.gamesDone == progress.games;
    if (terminal_) {
      const auto now = std::chrono::steady_clock::now();
      if (!last && bar_.drawn() && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
      lastDrawn_ = now;
      bar_.Draw(TerminalBar::Line("level report", progress.gamesDone, progress.games, Counts(progress)));
      return;
    }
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
    if (seconds > 0) counts += ", " + Fixed(progress.gamesDone / seconds, 0) + " games/s";
    return counts;
  }

  std::ostream& out_;
  bool terminal_;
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
          {"longestInputClosedSeconds", figures.longestInputClosedSeconds}};
}

// A file of the report, opened before the levels are played so that a path that cannot be written is
// refused at once rather than after the games.
engine::Result<std::ofstream> OpenOutput(const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file.is_open()) return engine::Error("cannot write " + path + " (" + std::strerror(errno) + ")");
  return file;
}

engine::Status Write(std::ofstream& file, const std::string& path, const std::string& text) {
  file << text;
  file.flush();
  if (!file) return engine::Error("cannot write " + path);
  return engine::Ok();
}

void PrintSummary(const std::vector<ReportLevel>& levels, std::ostream& out) {
  int games = 0;
  int inBand = 0;
  int botFair = 0;
  int longTurns = 0;
  for (const ReportLevel& level : levels) {
    games += level.bot.games + level.casual.games;
    inBand += level.target.CasualRateFits(level.casual.winRate()) ? 1 : 0;
    botFair += level.bot.winRate() >= kLeastBotWinRate ? 1 : 0;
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
  std::vector<EvaluationJob> jobs;
  for (std::size_t index = 0; index < content.levels.size(); ++index)
    for (PlayerKind player : {PlayerKind::Bot, PlayerKind::Casual})
      jobs.push_back({content.levels[index], static_cast<int>(index), player, settings.seeds, settings.firstSeed});
  auto figures = EvaluateLevels(jobs, content.theme, workers, progress);
  if (!figures) return engine::Error(figures.error());
  std::vector<ReportLevel> levels;
  for (std::size_t index = 0; index < content.levels.size(); ++index) {
    ReportLevel row = Describe(content.levels[index], static_cast<int>(index));
    row.bot = (*figures)[index * kJobsPerLevel];
    row.casual = (*figures)[index * kJobsPerLevel + 1];
    levels.push_back(std::move(row));
  }
  return levels;
}

std::string ReportJsonLines(const std::vector<ReportLevel>& levels) {
  std::string lines;
  for (const ReportLevel& level : levels) {
    nlohmann::json goals = nlohmann::json::array();
    for (const GoalDefinition& goal : level.goals)
      goals.push_back({{"colour", std::string(ItemTypeName(goal.ItemType))}, {"value", goal.Value}});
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
                                 {"misses", level.Misses()}};
    lines += JsonText(line) + "\n";
  }
  return lines;
}

int RunLevelReport(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
  engine::Result<scenes::GameContent> content = LoadContent(options.levelReport);
  if (!content) {
    err << content.error();
    return RunStatus::kBadInput;
  }
  auto page = OpenOutput(options.out);
  std::optional<engine::Result<std::ofstream>> json;
  if (!options.json.empty()) json.emplace(OpenOutput(options.json));
  for (const engine::Result<std::ofstream>* file : {&page, json ? &*json : nullptr})
    if (file && !*file) {
      err << "tenstack: " << file->error() << "\n";
      return RunStatus::kBadInput;
    }
  ReportSettings settings;
  settings.folder = options.levelReport;
  settings.seeds = options.seeds.value_or(kReportSeeds);
  settings.firstSeed = options.seed.value_or(0);

  ReportProgress progress(err, terminal, static_cast<int>(content->levels.size()));
  auto levels = MeasureReportLevels(*content, settings, options.jobs.value_or(AvailableCores()),
                                    [&progress](const EvaluationProgress& done) { progress.Update(done); });
  progress.Finish();
  if (!levels) {
    err << "tenstack: " << levels.error() << "\n";
    return RunStatus::kBroken;
  }
  engine::Status written = Write(*page, options.out, ReportPage(*levels, settings));
  if (written && json) written = Write(**json, options.json, ReportJsonLines(*levels));
  if (!written) {
    err << "tenstack: " << written.error() << "\n";
    return RunStatus::kBadInput;
  }
  PrintSummary(*levels, out);
  const bool unfinished = std::any_of(levels->begin(), levels->end(), [](const ReportLevel& level) {
    return level.bot.unfinished + level.casual.unfinished > 0;
  });
  if (unfinished) err << "tenstack: some games stalled or broke the game; the report's table marks their levels\n";
  return unfinished ? RunStatus::kBroken : RunStatus::kOk;
}

}  // namespace tenstack::app
