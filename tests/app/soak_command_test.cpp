// The soak command: its summary, its progress on standard error, its exit status, and that a run of a
// long soak plays as it would alone, so that soaks split over processes add up to one.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/app_test_support.hpp"
#include "app/soak_progress.hpp"
#include "app/soak_runner.hpp"

namespace tenstack::app {
namespace {

using testing_support::RunResult;

RunResult Soak(std::vector<std::string> args) { return testing_support::RunCommandLine(std::move(args)); }

// "name: value" lines of the summary; the number before any unit.
std::map<std::string, double> SummaryValues(const std::string& text) {
  std::map<std::string, double> values;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(": ");
    if (colon != std::string::npos) values[line.substr(0, colon)] = std::stod(line.substr(colon + 2));
  }
  return values;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SoakCommandTest, PlaysTheLevelsAndSumsThemUp) {
  const RunResult run = Soak({"--soak", "5", "--seed", "40"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::map<std::string, double> summary = SummaryValues(run.out);
  EXPECT_EQ(summary["levels"], 5);
  EXPECT_EQ(summary["wins"] + summary["losses"], 5);
  EXPECT_GT(summary["frames"], 5 * 60);
  EXPECT_EQ(summary["invariant violations"], 0);
  EXPECT_EQ(summary["stalls"], 0);
  EXPECT_GT(summary["peak memory"], 0);
  // Not a terminal: a line at every tenth of the way, or at every level when there are fewer than ten.
  const std::vector<std::string> progress = Lines(run.err);
  ASSERT_EQ(progress.size(), 5u) << run.err;
  EXPECT_EQ(progress.front().rfind("soak: 1/5 levels, ", 0), 0u) << progress.front();
  EXPECT_EQ(progress.back().rfind("soak: 5/5 levels, ", 0), 0u) << progress.back();
  EXPECT_NE(progress.back().find(", 0 problems"), std::string::npos) << progress.back();
}

TEST(SoakCommandTest, AStallIsCountedNamedAndFailsTheRun) {
  // Input closes for longer than this during every throw.
  const RunResult run = Soak({"--soak", "2", "--seed", "5", "--stall-seconds", "0.05"});
  EXPECT_EQ(run.exitCode, RunStatus::kBroken);
  std::map<std::string, double> summary = SummaryValues(run.out);
  EXPECT_EQ(summary["levels"], 2);
  EXPECT_EQ(summary["stalls"], 2);
  EXPECT_EQ(summary["invariant violations"], 0);
  EXPECT_NE(run.err.find("soak: run 5 (level index 5, seed 5): stall: broken invariant"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("input reopens after every turn"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("replay it with --soak 1 --seed 6"), std::string::npos) << run.err;
}

TEST(SoakCommandTest, RefusesWhatWouldDriveTheGameBesideIt) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--soak", "0"},
                                               std::vector<std::string>{"--soak", "3", "--autoplay", "1"},
                                               std::vector<std::string>{"--soak", "3", "--text"}}) {
    EXPECT_EQ(Soak(args).exitCode, RunStatus::kBadInput) << args[1];
  }
}

// A run depends on its number alone, not on what the process played before it.
TEST(SoakCommandTest, ARunPlaysAsItWouldAlone) {
  const scenes::GameContent content = testing_support::ShippedContent();
  SoakRunner together(content, {});
  // Across the end of the level list and back to its start.
  for (std::uint64_t run = 46; run < 46 + 4; ++run) {
    const SoakLevel inSeries = together.PlayRun(run);
    SoakRunner alone(content, {});
    const SoakLevel single = alone.PlayRun(run);
    ASSERT_EQ(inSeries.problem, SoakLevel::Problem::None) << inSeries.message;
    EXPECT_EQ(inSeries.level, static_cast<int>(run % content.levels.size()));
    EXPECT_EQ(inSeries.frames, single.frames) << "run " << run;
    EXPECT_EQ(inSeries.won, single.won) << "run " << run;
  }
}

TEST(SoakProgressTest, ATerminalGetsOneBarRedrawnInPlaceWithNotesAboveIt) {
  std::ostringstream err;
  SoakProgress progress(err, true, 4);
  SoakSummary summary;
  summary.levels = 1, summary.wins = 1;
  progress.Update(summary);
  progress.Note("soak: run 1: trouble");
  summary.levels = 4, summary.wins = 3, summary.losses = 1;
  progress.Update(summary);
  progress.Finish();
  EXPECT_EQ(err.str(),
            "\r\033[Ksoak [#######.......................] 1/4 levels, 1 wins, 0 losses, 0 problems"
            "\r\033[Ksoak: run 1: trouble\n"
            "soak [#######.......................] 1/4 levels, 1 wins, 0 losses, 0 problems"
            "\r\033[Ksoak [##############################] 4/4 levels, 3 wins, 1 losses, 0 problems\n");
}

}  // namespace
}  // namespace tenstack::app
