/*
 * Checks how a folder of level files becomes an ordered set, and what the check command prints and
 * returns for it. The fixture gives its tests a temporary folder, into which they write small
 * generated levels before loading it. The move count serves as a label, so the order of play can
 * be read back from the loaded levels. One bad file refuses the whole set, while a warning lets it
 * pass. The last tests load the fixture and shipped levels instead, so they depend on the contents
 * of those files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/level_loader.hpp"

namespace tenstack {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Gives a valid level unless the arguments break it, as -1 moves or 9 lanes do. The second goal
// writes Blue as the number 1, so the level has two colours although its list names Red alone.
std::string LevelText(int moves, int lanes = 5) {
  return json{{"goals", {{{"ItemType", "Red"}, {"Value", 1}}, {{"ItemType", 1}, {"Value", 1}}}},
              {"gridObjects", {{{"ItemType", "Red"}}}},
              {"movesCount", moves},
              {"levelData", {{"gridRow", lanes}, {"gridColoumn", 4}}},
              {"stage", {{"maxCount", 1}, {"possibilities", {100}}}},
              {"centerStage", {{"maxCount", 1}, {"possibilities", {100}}}}}
      .dump();
}

// A fresh folder per test, removed afterwards.
class LevelSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) / (std::string("levels_") + test->name() + "_" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart, but ids come round again: a killed run may have
    // left files here that would join the set.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // loader opens the file. Writing a name again replaces its text.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  static std::vector<int> Moves(const LevelSetResult& result) {
    std::vector<int> moves;
    for (const Level& level : result.levels) moves.push_back(level.movesCount);
    return moves;
  }

  fs::path dir_;
};

// In the order of the numbers in the names: past 999 the names grow a digit, and level_1000.json plays
// after level_999.json, not before it (nor level_9.json after level_010.json).
TEST_F(LevelSetTest, PlaysTheFilesInTheOrderOfTheirNumbers) {
  // Written out of order, with move counts that rise with the expected place, so the result shows
  // the sorting.
  Write("level_1000.json", LevelText(12));
  Write("level_010.json", LevelText(10));
  Write("level_999.json", LevelText(11));
  Write("level_002.json", LevelText(2));
  Write("level_001.json", LevelText(1));
  Write("level_9.json", LevelText(9));
  const LevelSetResult result = LoadLevelSet(dir_);
  ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.problems);
  EXPECT_THAT(Moves(result), ElementsAre(1, 2, 9, 10, 11, 12));
}

TEST(LevelFileOrderTest, ComparesRunsOfDigitsAsNumbers) {
  // Names of one number keep byte order among them: level_007 before level_7.
  const std::vector<std::string> ordered = {"a.json", "b2.json", "b10.json", "level_007.json", "level_7.json", "level_08.json", "level_999.json", "level_1000.json", "level_1000a.json",
                                            "level_99999999999999999999.json", "level_100000000000000000000.json", "levels.json"};
  // Tries all 144 pairs, a name with itself included, where i < j is false: sorting needs a strict
  // order. The names with 20 and 21 digits hold numbers beyond 64 bits, so the runs cannot simply
  // be converted to integers.
  for (std::size_t i = 0; i < ordered.size(); ++i)
    for (std::size_t j = 0; j < ordered.size(); ++j)
      EXPECT_EQ(LevelFileNameBefore(ordered[i], ordered[j]), i < j) << ordered[i] << " / " << ordered[j];
}

TEST_F(LevelSetTest, IgnoresHiddenFilesAndOtherKinds) {
  Write("level_001.json", LevelText(1));
  // Had one of these files been read, its text would have come back as a syntax problem.
  Write(".level_000.json", "not a level");
  Write("notes.txt", "not a level");
  Write("level_002.json.bak", "not a level");
  fs::create_directory(dir_ / "older.json");
  const LevelSetResult result = LoadLevelSet(dir_);
  ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.problems);
  EXPECT_THAT(Moves(result), ElementsAre(1));
}

TEST_F(LevelSetTest, RefusesTheWholeSetForOneBadFile) {
  Write("level_001.json", LevelText(1));
  Write("level_002.json", LevelText(2, 9));
  Write("level_003.json", "{");
  const LevelSetResult result = LoadLevelSet(dir_);
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.levels.empty());
  EXPECT_THAT(result.problems, ElementsAre("level_002.json: levelData.gridRow: 9 is outside 1..7",
                                           StartsWith("level_003.json: line 1, column 2: ")));
}

TEST_F(LevelSetTest, RefusesAFirstLevelThatCannotHostTheOnboardingThrow) {
  // These counts lie within the 1..7 that a level may have, so the refusal comes from the set's
  // own rule for its first level.
  for (const int lanes : {1, 2, 4, 6}) {
    Write("level_001.json", LevelText(1, lanes));
    const LevelSetResult result = LoadLevelSet(dir_);
    ASSERT_EQ(result.problems.size(), 1u) << "lanes " << lanes;
    EXPECT_THAT(result.problems[0], StartsWith("level_001.json: levelData.gridRow: "));
    EXPECT_TRUE(result.levels.empty());
  }
}

TEST_F(LevelSetTest, AcceptsAnyLaneCountAfterTheFirstLevel) {
  Write("level_001.json", LevelText(1, 3));
  Write("level_002.json", LevelText(2, 4));
  Write("level_003.json", LevelText(3, 1));
  EXPECT_THAT(Moves(LoadLevelSet(dir_)), ElementsAre(1, 2, 3));
}

TEST_F(LevelSetTest, RefusesAnEmptyOrMissingFolder) {
  EXPECT_THAT(LoadLevelSet(dir_).problems,
              ElementsAre(dir_.string() + ": holds no level files (*.json)"));
  EXPECT_THAT(LoadLevelSet(dir_ / "absent").problems,
              ElementsAre((dir_ / "absent").string() + ": no such folder"));
  Write("level_001.json", LevelText(1));
  EXPECT_THAT(LoadLevelSet(dir_ / "level_001.json").problems,
              ElementsAre((dir_ / "level_001.json").string() + ": not a folder"));
}

TEST_F(LevelSetTest, RefusesAFileTooLargeToBeALevel) {
  // One byte over the limit. The blanks are no level either, yet the size is the one problem
  // reported.
  Write("level_001.json", std::string(level_limits::kMaxFileBytes + 1, ' '));
  EXPECT_THAT(LoadLevelSet(dir_).problems,
              ElementsAre("level_001.json: 1048577 bytes, more than the 1048576 a level file "
                          "may hold"));
}

TEST_F(LevelSetTest, CheckCommandExitsWithZeroOnlyForAValidSet) {
  Write("level_001.json", LevelText(1));
  std::ostringstream valid;
  EXPECT_EQ(RunCheckLevels(dir_, valid), 0);
  EXPECT_EQ(valid.str(), dir_.string() + ": 1 level, all valid\n");

  Write("level_002.json", LevelText(-1));
  std::ostringstream refused;
  EXPECT_EQ(RunCheckLevels(dir_, refused), 1);
  EXPECT_EQ(refused.str(), "level_002.json: movesCount: -1 is outside 1..999\n" + dir_.string() +
                               ": level set refused, 1 problem\n");
}

// A board of many cells for each colour is valid, but its chains keep input closed for long: the
// check warns and still passes the set.
// An interrupted generation leaves a folder with gaps; the check says so and still passes the set.
TEST_F(LevelSetTest, CheckCommandWarnsAboutAGapInTheNumbering) {
  // Pads to three digits, as in level_009.json and level_010.json, and leaves out 3, 4 and 7.
  for (int number : {1, 2, 5, 6, 8, 9, 10}) Write("level_" + std::string(number < 10 ? "00" : "0") + std::to_string(number) + ".json", LevelText(number));
  // Has no number and so makes no gap, but it counts: seven numbered files and this one are 8
  // levels. It sorts before level_001.json, so the first-level rule applies to its 5 lanes.
  Write("intro.json", LevelText(20));
  std::ostringstream out;
  EXPECT_EQ(RunCheckLevels(dir_, out), 0);
  EXPECT_EQ(out.str(), dir_.string() + ": warning: the numbering has gaps: no file numbered 3, 4, 7 between level_001.json and "
                                       "level_010.json, and each level after a gap plays at an index below its number (an "
                                       "interrupted --generate-levels leaves such gaps)\n" +
                           dir_.string() + ": 8 levels, all valid\n");
  Write("level_003.json", LevelText(3));
  Write("level_004.json", LevelText(4));
  Write("level_007.json", LevelText(7));
  std::ostringstream whole;
  EXPECT_EQ(RunCheckLevels(dir_, whole), 0);
  EXPECT_EQ(whole.str(), dir_.string() + ": 11 levels, all valid\n");
}

TEST_F(LevelSetTest, CheckCommandWarnsAboutBoardsOfLongChains) {
  struct Board {
    int lanes;
    int depth;
    std::vector<std::string> colours;
    bool warned;
  };
  // In cells for each colour, 7 x 8 = 56 over 5 colours is 11.2 and warns, while over 6 it is
  // about 9.3 and does not; 5 x 5 over 2 is 12.5 and warns, 5 x 4 over 2 is 10 and does not.
  const std::vector<Board> boards = {
      {7, 8, {"Red"}, true},
      {7, 8, {"Red", "Blue"}, true},
      {5, 5, {"Red", "Blue"}, true},
      {7, 8, {"Red", "Blue", "Green", "Cyan", "Pink"}, true},
      {7, 8, {"Red", "Blue", "Green", "Cyan", "Pink", "Orange"}, false},
      {5, 4, {"Red", "Blue"}, false},
      {3, 3, {"Red"}, false},
  };
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const Board& board = boards[i];
    json level = json::parse(LevelText(20, 5));
    level["levelData"] = {{"gridRow", board.lanes}, {"gridColoumn", board.depth}};
    // Goal colours count as well. Keeping the Red and Blue goals of LevelText() would give the
    // boards of Red alone a second colour.
    level["goals"] = {{{"ItemType", board.colours.front()}, {"Value", 3}}};
    level["gridObjects"] = json::array();
    for (const std::string& colour : board.colours) level["gridObjects"].push_back({{"ItemType", colour}});
    // The board goes second because a first level has its own lane rule. This plain level draws no
    // warning, so one about level_002.json must open the output.
    Write("level_001.json", LevelText(1));
    Write("level_002.json", level.dump());
    std::ostringstream out;
    SCOPED_TRACE(level.dump());
    EXPECT_EQ(RunCheckLevels(dir_, out), 0);
    EXPECT_EQ(out.str().find("level_002.json: warning: a " + std::to_string(board.lanes) + " x " +
                             std::to_string(board.depth) + " board of ") == 0,
              board.warned)
        << out.str();
    EXPECT_THAT(out.str(), HasSubstr(": 2 levels, all valid\n"));
  }
  // Takes the first level of the last round, with its Red and Blue goals, and changes nothing but
  // the board size.
  Level twoColours = LoadLevelSet(dir_).levels.at(0);
  twoColours.levelData = {7, 8};
  EXPECT_EQ(LongChainWarning("level_009.json", twoColours),
            "level_009.json: warning: a 7 x 8 board of 2 colours (Red, Blue) makes long one-colour chains likely, "
            "which keep input closed for many seconds on one throw; give it 6 colours or more, or fewer cells");
}

TEST(LevelFixtureTest, ReadsTheValidFixtureSet) {
  // The values below repeat what the fixture files hold, so the two have to change together.
  const LevelSetResult result = LoadLevelSet(fs::path(TENSTACK_FIXTURES_DIR) / "levels" / "valid");
  ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.problems);
  ASSERT_EQ(result.levels.size(), 2u);
  const Level& first = result.levels[0];
  EXPECT_EQ(first.movesCount, 18);
  EXPECT_EQ(first.levelData.gridRow, 3);
  EXPECT_EQ(first.levelData.gridColoumn, 8);
  EXPECT_EQ(first.centerStage.possibilities, (std::vector<std::int32_t>{100, 0, 0}));
  // The second writes its colours as numbers and its fields in another order.
  const Level& second = result.levels[1];
  ASSERT_EQ(second.goals.size(), 2u);
  EXPECT_EQ(second.goals[0].ItemType, ItemType::DarkBlue);
  EXPECT_EQ(second.goals[0].Value, 999);
  EXPECT_EQ(second.goals[1].ItemType, ItemType::LightGreen);
  ASSERT_EQ(second.gridObjects.size(), 4u);
  EXPECT_EQ(second.gridObjects[1].ItemType, ItemType::Red);
  EXPECT_EQ(second.gridObjects[2].ItemType, ItemType::Pink);
  EXPECT_EQ(second.movesCount, 1);
  EXPECT_EQ(second.levelData.gridRow, 1);
  EXPECT_EQ(second.stage.maxCount, 4);
  EXPECT_EQ(second.stage.possibilities, (std::vector<std::int32_t>{10, 20, 30, 40}));
}

TEST(ShippedLevelsTest, AreAllValid) {
  std::ostringstream out;
  // The printed text is added on failure, to show which shipped file was refused and why.
  EXPECT_EQ(RunCheckLevels(DefaultLevelDirectory(), out), 0) << out.str();
}

TEST(ShippedLevelsTest, CoverEveryIndexTheLevelRuleReaches) {
  // A refused set holds no levels, so the size check also stops the test before levels[0] is read.
  const LevelSetResult result = LoadLevelSet(DefaultLevelDirectory());
  // Progress runs through index 299 and then loops from index 280.
  ASSERT_GE(result.levels.size(), 300u);
  const Level& first = result.levels[0];
  EXPECT_EQ(first.levelData.gridRow, 5);
  // The onboarding opening is built of Blue disks, so the first level collects Blue.
  EXPECT_TRUE(std::any_of(first.goals.begin(), first.goals.end(), [](const GoalDefinition& goal) {
    return goal.ItemType == ItemType::Blue;
  }));
}

}  // namespace
}  // namespace tenstack
