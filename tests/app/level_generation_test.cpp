// The generator with real games: its levels for a seed are the same bytes whatever the number of
// workers, every one passes the level loader and its checks, a board of long chains is refused by the
// turn length its games measure, and the command refuses a folder that already holds levels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/app_test_support.hpp"
#include "app/levelgen/generate_levels_command.hpp"
#include "app/levelgen/level_file.hpp"
#include "core/level_loader.hpp"

namespace tenstack::app::levelgen {
namespace {

namespace fs = std::filesystem;

// Runs the generator with played games, first through GenerateLevels and then through the command
// line's own entry. The helpers prepare the inputs: the theme comes from the default path (an
// empty Theme if that fails to load), a small run is turned into a map from level number to JSON
// text, and two boards are put together by hand. Comparing the maps shows whether worker count or
// seed changed a level. The command tests share a folder and two string streams between runs:
// files written by one run are there for the next, while the streams hold the last run's text.
Theme ShippedTheme() {
  ThemeLoadResult shipped = LoadThemeFile(DefaultThemePath());
  return shipped.ok() ? *shipped.theme : Theme{};
}

// A tiny run: three levels across a block's start (levels 10 to 12), eight games a player.
std::map<int, std::string> Generate(int workers, std::uint64_t seed) {
  const Theme theme = ShippedTheme();
  GeneratorSettings settings;
  settings.count = 3;
  // The run starts at the number after this one, so 9 with a count of 3 gives levels 10, 11 and
  // 12.
  settings.first = 9;
  settings.seed = seed;
  settings.gamesPerPlayer = 8;
  std::map<int, std::string> texts;
  // The last callback files a kept level's text under its number. A map sorts by that number, so
  // the order in which levels are kept cannot show up in a comparison.
  const GenerationResult result = GenerateLevels(
      settings, MeasureWithBotAndCasual(theme, workers), [](const GenerationProgress&) {},
      [&texts](const GeneratedLevel& kept) { texts[kept.levelNumber] = LevelJsonText(kept.level); });
  EXPECT_EQ(result.error, "");
  EXPECT_THAT(result.failed, ::testing::IsEmpty());
  // The figures stored with a level must still earn Kept when judged again, and the callback must
  // have been given the same level as the result holds. If the callback missed a number, texts.at
  // throws and the test fails.
  for (const GeneratedLevel& kept : result.levels) {
    SCOPED_TRACE(kept.levelNumber);
    EXPECT_EQ(JudgeCandidate(CurveBand(kept.levelNumber), kept.figures), Verdict::Kept);
    EXPECT_EQ(texts.at(kept.levelNumber), LevelJsonText(kept.level));
  }
  return texts;
}

TEST(LevelGenerationTest, ASeedGivesTheSameLevelsWhateverTheWorkers) {
  const std::map<int, std::string> alone = Generate(1, 21);
  // Two empty maps would compare equal, so the size is settled before the comparison with four
  // workers.
  ASSERT_EQ(alone.size(), 3u);
  EXPECT_EQ(Generate(4, 21), alone);
  for (const auto& [number, text] : alone) {
    const LevelLoadResult loaded = LoadLevelFromText(LevelFileName(number), text);
    EXPECT_TRUE(loaded.ok()) << ::testing::PrintToString(loaded.problems);
    EXPECT_FALSE(LongChainWarning(LevelFileName(number), *loaded.level)) << text;
  }
  // The maps differ as soon as one of the three texts does, so a single changed level is enough
  // here.
  EXPECT_NE(Generate(4, 22), alone);
}

// The first colour becomes the only goal, so colours must not be empty. levelData takes the lanes
// first and the depth second.
Level Board(int lanes, int depth, std::vector<ItemType> colours, int goal) {
  Level level;
  level.levelData = {lanes, depth};
  level.goals = {{colours.front(), goal}};
  for (ItemType colour : colours) level.gridObjects.push_back({colour});
  level.movesCount = 30;
  level.stage = {2, {60, 40}};
  level.centerStage = {2, {60, 40}};
  return level;
}

// A 7 x 8 board of two colours runs chains of half a minute; a 3 x 4 board of three stays short.
TEST(LevelGenerationTest, TheTurnLengthItsGamesMeasureRefusesABoardOfLongChains) {
  const Theme theme = ShippedTheme();
  const Level longChains = Board(7, 8, {ItemType::Red, ItemType::Blue}, 30);
  const Level shortChains = Board(3, 4, {ItemType::Red, ItemType::Blue, ItemType::Green}, 6);
  // The candidates point to the two boards, which have to live until the measuring call returns.
  // The figures are read back by the same positions: 0 for the long chains, 1 for the short ones.
  const std::vector<CandidateGames> candidates = {{&longChains, 150, 7, 4}, {&shortChains, 150, 7, 4}};
  const engine::Result<std::vector<CandidateFigures>> figures = MeasureWithBotAndCasual(theme, 2)(candidates);
  ASSERT_TRUE(figures) << figures.error();
  ASSERT_EQ(figures->size(), 2u);
  EXPECT_GT((*figures)[0].longestInputClosedSeconds, kMostInputClosedSeconds);
  EXPECT_EQ(JudgeCandidate(CurveBand(150), (*figures)[0]), Verdict::TurnTooLong);
  EXPECT_LE((*figures)[1].longestInputClosedSeconds, kMostInputClosedSeconds);
  // The short board may still be refused for its win rates, so this rules out one verdict and does
  // not ask for Kept.
  EXPECT_NE(JudgeCandidate(CurveBand(150), (*figures)[1]), Verdict::TurnTooLong);
}

// The process id in the folder's name keeps test processes that run side by side apart. SetUp
// removes the folder without creating it, so the command has to create it.
class GenerateCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("generate_command_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs one command line inside the test process and returns its exit code. A program name goes
  // in front, as main would receive it. When parsing already settles the exit code, the generator
  // is not started.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "tenstack");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // stay unchanged until parsing is done.
    for (std::string& arg : args) argv.push_back(arg.data());
    out_.str("");
    err_.str("");
    const ParseResult parsed = ParseOptions(static_cast<int>(argv.size()), argv.data(), err_);
    if (parsed.exitCode) return *parsed.exitCode;
    return RunGenerateLevels(parsed.options, out_, err_, false);
  }

  fs::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(GenerateCommandTest, WritesLoadableLevelsAndRefusesToOverwriteThemUnlessForced) {
  const std::vector<std::string> args = {"--generate-levels", "1", "--out", dir_.string(), "--seed", "4", "--jobs", "2"};
  ASSERT_EQ(Run(args), 0) << err_.str();
  EXPECT_THAT(out_.str(), ::testing::HasSubstr("generated: 1 of 1 levels in " + dir_.string()));
  EXPECT_THAT(out_.str(), ::testing::HasSubstr("levels   1- 10: casual"));
  const LevelSetResult written = LoadLevelSet(dir_);
  ASSERT_TRUE(written.ok()) << ::testing::PrintToString(written.problems);
  ASSERT_EQ(written.levels.size(), 1u);
  // A teaching level, won by the casual player nine times in ten at least: it carries its star thresholds.
  ASSERT_TRUE(written.levels[0].stars.has_value());
  EXPECT_TRUE(StarThresholdsFit(*written.levels[0].stars, written.levels[0].movesCount));
  EXPECT_TRUE(fs::exists(dir_ / "level_001.json"));
  std::ifstream file(dir_ / "level_001.json", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  const std::string first((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

  // The folder now holds level_001.json, so the very same arguments are refused.
  EXPECT_EQ(Run(args), 1);
  EXPECT_THAT(err_.str(), ::testing::HasSubstr("already holds level files; give --force"));
  std::vector<std::string> forced = args;
  forced.push_back("--force");
  ASSERT_EQ(Run(forced), 0) << err_.str();
  std::ifstream again(dir_ / "level_001.json", std::ios::binary);
  // The forced run has the same seed, so it has to put the same bytes back.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), first);
}

// Both the exit code and the message are checked, as a refusal for some other reason would give
// the same code.
TEST_F(GenerateCommandTest, NeedsAFolderToWriteTo) {
  EXPECT_EQ(Run({"--generate-levels", "3"}), 1);
  EXPECT_THAT(err_.str(), ::testing::HasSubstr("--generate-levels needs --out DIR"));
  EXPECT_EQ(Run({"--generate-levels", "3", "--out", dir_.string(), "--player", "casual"}), 1);
  EXPECT_THAT(err_.str(), ::testing::HasSubstr("--player does nothing with --generate-levels"));
  EXPECT_EQ(Run({"--jobs", "2", "--soak", "3"}), 1);
  EXPECT_THAT(err_.str(), ::testing::HasSubstr("--jobs does nothing with --soak"));
}

}  // namespace
}  // namespace tenstack::app::levelgen
