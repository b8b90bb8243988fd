// A level's star thresholds from the casual player's wins: three stars to about the best quarter, two to
// about the best half, in the loader's bounds; written into the level files by --level-report --write-stars
// with nothing else of the file changed.
#include "app/star_thresholds.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "app/app_test_support.hpp"
#include "app/level_evaluation.hpp"
#include "app/levelgen/level_file.hpp"
#include "core/level_loader.hpp"

namespace tenstack::app {
namespace {

namespace fs = std::filesystem;

// Wins by moves left from (moves left, wins) pairs.
std::vector<int> Wins(std::initializer_list<std::pair<int, int>> counts) {
  // The index is the moves left and the value the number of wins, so {{0, 12}, {3, 4}} becomes 12,
  // 0, 0, 4. The vector grows only when a pair lies beyond its end, so pairs may come in any
  // order, and a repeated moves-left value adds to its count.
  std::vector<int> wins;
  for (const auto& [movesLeft, count] : counts) {
    if (wins.size() <= static_cast<std::size_t>(movesLeft)) wins.resize(static_cast<std::size_t>(movesLeft) + 1, 0);
    wins[static_cast<std::size_t>(movesLeft)] += count;
  }
  return wins;
}

// One row of the table. An empty `stars` means the level has too few wins or too few moves to get
// thresholds at all.
struct ThresholdCase {
  const char* name;
  std::vector<int> wins;
  int moves;
  std::optional<StarThresholds> stars;
};

class StarThresholdsTest : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(StarThresholdsTest, GiveAQuarterOfTheWinsThreeStarsAndHalfTwo) {
  const ThresholdCase& c = GetParam();
  EXPECT_EQ(StarThresholdsFromWins(c.wins, c.moves), c.stars);
}

// The vector starts at zero moves left whatever `from` is: OneWinEach(1, 8) has nine entries, the
// first 0, and eight wins in all.
std::vector<int> OneWinEach(int from, int to) {
  std::vector<int> wins(static_cast<std::size_t>(to) + 1, 0);
  for (int m = from; m <= to; ++m) wins[static_cast<std::size_t>(m)] = 1;
  return wins;
}

// Eight wins are the least that give thresholds: with one each at 1 to 8 moves left, two wins have
// 7 or more and four have 5 or more, hence 5 and 7, while seven wins give none. Three moves are
// likewise the least, leaving room for just 1 and 2. When all wins are alike at 5 left, they all
// earn two stars and none earns three. The row names become test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, StarThresholdsTest,
    ::testing::Values(
        // 16 wins, one with each of 1 to 16 moves left: 4 of them have 13 or more, 8 have 9 or more.
        ThresholdCase{"EvenlySpread", OneWinEach(1, 16), 20, StarThresholds{9, 13}},
        ThresholdCase{"MostWinsOnTheLastMove", Wins({{0, 12}, {3, 4}}), 20, StarThresholds{1, 2}},
        // Half the wins far ahead: three stars go to that half rather than to nobody.
        ThresholdCase{"TwoBunches", Wins({{5, 8}, {10, 8}}), 20, StarThresholds{1, 6}},
        ThresholdCase{"AllWinsAlike", Wins({{5, 16}}), 20, StarThresholds{1, 6}},
        // Wins beyond the level's moves cannot happen; the thresholds stay below the moves anyway.
        ThresholdCase{"ThreeStarsBelowTheMoves", Wins({{19, 16}}), 20, StarThresholds{1, 2}},
        ThresholdCase{"TooFewWins", Wins({{3, 7}}), 20, std::nullopt},
        ThresholdCase{"JustEnoughWins", OneWinEach(1, 8), 20, StarThresholds{5, 7}},
        ThresholdCase{"TooFewMoves", Wins({{1, 16}}), 2, std::nullopt},
        ThresholdCase{"ThreeMoves", Wins({{1, 8}, {2, 8}}), 3, StarThresholds{1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixed seed makes each run try the same 500 spreads: 3 to 42 moves, and 0 to 5 wins for each
// count of moves left below the level's moves. Rounds that yield no thresholds are passed over,
// since a short level can draw too few wins.
TEST(StarThresholdsTest, AnySpreadOfWinsGivesThresholdsTheLoaderTakes) {
  std::mt19937 random(31);
  for (int round = 0; round < 500; ++round) {
    const int moves = 3 + static_cast<int>(random() % 40);
    std::vector<int> wins(static_cast<std::size_t>(moves), 0);
    for (int& count : wins) count = static_cast<int>(random() % 6);
    if (const std::optional<StarThresholds> stars = StarThresholdsFromWins(wins, moves)) {
      EXPECT_TRUE(StarThresholdsFit(*stars, moves)) << stars->two << "/" << stars->three << " of " << moves;
    }
  }
}

class WriteStarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and process id keep tests that run at the same time out of each other's
    // folders. Clearing the folder first removes what an earlier process with the same id may have
    // left.
    dir_ = fs::temp_directory_path() / ("tenstack_stars_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                        "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode keeps line endings as they are, so comparing two reads compares the files byte for
  // byte.
  static std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The tests write to this copy, so the fixture stays as it was. Copying the same file name twice
  // in one test throws, because copy_file does not overwrite by default.
  fs::path Copy(const std::string& fixture) const {
    const fs::path to = dir_ / fs::path(fixture).filename();
    fs::copy_file(fixture, to);
    return to;
  }
  fs::path dir_;
};

const std::string kEvaluation = std::string(TENSTACK_FIXTURES_DIR) + "/levels/evaluation";

TEST_F(WriteStarsTest, AddsOnlyTheThresholdsAndTakesThemAwayAgain) {
  const fs::path file = Copy(kEvaluation + "/level_001.json");
  const std::string original = Read(file);
  ASSERT_TRUE(WriteStarThresholds(file, StarThresholds{4, 7}));
  const std::string written = Read(file);
  // The last field's line gains a comma and the thresholds follow it.
  std::string expected = original;
  const std::string end = " }\n}\n";
  // The replacement below works by position, so the fixture must really end with a one-line field
  // and the closing brace.
  ASSERT_EQ(expected.compare(expected.size() - end.size(), end.size(), end), 0);
  expected.replace(expected.size() - end.size(), end.size(), " },\n  \"stars\": { \"two\": 4, \"three\": 7 }\n}\n");
  EXPECT_EQ(written, expected);
  const LevelLoadResult loaded = LoadLevelFromText("level_001.json", written);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.level->stars, (StarThresholds{4, 7}));
  ASSERT_TRUE(WriteStarThresholds(file, StarThresholds{5, 8}));
  EXPECT_EQ(LoadLevelFromText("level_001.json", Read(file)).level->stars, (StarThresholds{5, 8})) << "written again";
  // Passing no thresholds removes the field together with the comma added before it, which brings
  // back the original bytes.
  ASSERT_TRUE(WriteStarThresholds(file, std::nullopt));
  EXPECT_EQ(Read(file), original);
}

TEST_F(WriteStarsTest, RefusesAFileInAnotherLayoutOrThresholdsOutOfOrder) {
  const fs::path file = dir_ / "level_001.json";
  // The same level on a single line: the content is valid, so only the layout can be the reason
  // for the refusal.
  const std::string compact = nlohmann::json::parse(Read(kEvaluation + "/level_001.json")).dump();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next call reads it.
  std::ofstream(file) << compact;
  const engine::Status other = WriteStarThresholds(file, StarThresholds{4, 7});
  ASSERT_FALSE(other);
  EXPECT_NE(other.error().find("not laid out as the generator writes"), std::string::npos) << other.error();
  EXPECT_EQ(Read(file), compact);
  // This file has the accepted layout, which leaves the order, 7 for two stars and 4 for three, as
  // the cause of the refusal.
  const fs::path plain = Copy(kEvaluation + "/level_002.json");
  const std::string before = Read(plain);
  EXPECT_FALSE(WriteStarThresholds(plain, StarThresholds{7, 4}));
  EXPECT_EQ(Read(plain), before);
}

TEST_F(WriteStarsTest, TheReportWritesTheCasualPlayersThresholdsIntoEveryFile) {
  constexpr int kSeeds = 16;
  fs::create_directories(dir_ / "levels");
  for (const fs::directory_entry& entry : fs::directory_iterator(kEvaluation))
    fs::copy_file(entry.path(), dir_ / "levels" / entry.path().filename());
  const std::string folder = (dir_ / "levels").string();
  // Three levels under 16 seeds make the 48 games the progress line must show; a second kind of
  // player would raise that number.
  const testing_support::RunResult run = testing_support::RunCommandLine(
      {"--level-report", folder, "--write-stars", "--seeds", std::to_string(kSeeds), "--jobs", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("star thresholds written: "), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("3/3 levels, 48/48 games"), std::string::npos) << "only the casual player plays: " << run.err;

  const engine::Result<scenes::GameContent> before = LoadContent(kEvaluation);
  const engine::Result<scenes::GameContent> after = LoadContent(folder);
  ASSERT_TRUE(before && after);
  // The expected thresholds are worked out again from the untouched fixtures, with the same player
  // and number of seeds as the report used.
  std::vector<EvaluationJob> jobs;
  for (int index = 0; index < 3; ++index)
    jobs.push_back({before->levels[static_cast<std::size_t>(index)], index, PlayerKind::Casual, kSeeds, 0});
  const auto casual = EvaluateLevels(jobs, before->theme, 1);
  ASSERT_TRUE(casual) << casual.error();
  for (std::size_t index = 0; index < 3; ++index) {
    SCOPED_TRACE("level index " + std::to_string(index));
    const Level& level = after->levels[index];
    EXPECT_EQ(level.stars, StarThresholdsFromWins((*casual)[index].winsByMovesLeft, level.movesCount));
    // With the thresholds cleared, the level must give the same JSON text as its fixture, so a
    // change to another written field shows up here.
    Level unchanged = level;
    unchanged.stars.reset();
    EXPECT_EQ(levelgen::LevelJsonText(unchanged), levelgen::LevelJsonText(before->levels[index]));
  }
}

}  // namespace
}  // namespace tenstack::app
