// The level generator's parts that need no games: designs drawn along the curve, the verdict on a
// candidate's figures, the search's bracketing (against a model of how win rates fall with the goal
// total), the files it writes and the folder it refuses.
#include "app/levelgen/level_generator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/levelgen/candidate_check.hpp"
#include "app/levelgen/level_design.hpp"
#include "app/levelgen/level_file.hpp"
#include "app/levelgen/level_search.hpp"
#include "core/first_onboarding_step.hpp"
#include "core/level_loader.hpp"

namespace tenstack::app::levelgen {
namespace {

namespace fs = std::filesystem;

// Checks the generator's pieces with made-up figures in place of played games. A design is drawn
// from a level's target with a seeded random source, then built into a level for a given goal
// total. Verdicts come from hand-written figures or from a formula, and the search is driven by
// handing verdicts back until it stops. GenerateLevels gets the same formula as its evaluate
// function, so its rounds run without a game. The last tests write levels into a folder of their
// own and look at what is left there. The seeds are fixed, so a failure can be repeated.
TEST(LevelDesignTest, DrawsLoadableLevelsWithinTheCurvesRanges) {
  for (int number : {1, 2, 9, 11, 20, 95, 150, 233, 300}) {
    const LevelTarget target = CurveBand(number);
    // The base seed and the level number are mixed into one seed, so a level's draws do not depend
    // on which numbers were tried before it.
    DesignRandom random(DesignRandom::Mix(7, static_cast<std::uint64_t>(number)));
    for (int draw = 0; draw < 20; ++draw) {
      SCOPED_TRACE(::testing::Message() << "level " << number << ", draw " << draw);
      const LevelDesign design = DrawDesign(target, random);
      // The goal total grows with the draw: a design with two goals is built with totals from 6
      // (draw 0) to 25 (draw 19).
      const Level level = BuildLevel(design, 3 * design.goalCount() + draw);
      // Level 1 is excused from the ranges for lanes and depth, but not from the checks that
      // follow.
      EXPECT_TRUE(target.lanes.Holds(design.lanes) || number == 1);
      EXPECT_TRUE(target.depth.Holds(design.depth) || number == 1);
      EXPECT_TRUE(target.colours.Holds(static_cast<int>(DrawableColours(level).size())));
      EXPECT_TRUE(target.goals.Holds(static_cast<int>(level.goals.size())));
      EXPECT_TRUE(target.moves.Holds(level.movesCount));
      EXPECT_FALSE(LongChainsLikely(level));
      EXPECT_LE(MaxStackCount(level.stage), target.mostStacksPerCell);
      // The level travels through its JSON text, so a mistake in the writer shows here as well as
      // one in the design.
      const LevelLoadResult loaded = LoadLevelFromText("drawn.json", LevelJsonText(level));
      EXPECT_TRUE(loaded.ok()) << ::testing::PrintToString(loaded.problems);
    }
  }
}

TEST(LevelDesignTest, TheFirstLevelSuitsTheOnboardingAndCollectsBlue) {
  // A single seed could meet both conditions by chance, so twenty are tried.
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    DesignRandom random(seed);
    const Level level = BuildLevel(DrawDesign(CurveBand(1), random), 6);
    EXPECT_TRUE(onboarding::FirstStepFits(level));
    EXPECT_EQ(level.goals.front().ItemType, ItemType::Blue);
  }
}

TEST(LevelDesignTest, ShrinksABoardTooBigForItsColours) {
  LevelTarget target = CurveBand(300);
  target.lanes = {3, 7};
  target.depth = {4, 8};
  // With the colours pinned to two, the cap on cells is the same for every draw, while the ranges
  // above would allow boards from 3 x 4 = 12 up to 7 x 8 = 56 cells.
  target.colours = {2, 2};
  DesignRandom random(3);
  for (int draw = 0; draw < 20; ++draw) {
    const LevelDesign design = DrawDesign(target, random);
    EXPECT_LE(design.lanes * design.depth, 2 * kMostCellsPerColour) << design.lanes << " x " << design.depth;
  }
}

TEST(LevelDesignTest, SharesTheGoalTotalByWeightWithAtLeastOneEach) {
  // Dereferencing the pointer gives DrawDesign a random source it can advance, which lives until
  // the end of this statement.
  LevelDesign design = DrawDesign(CurveBand(300), *std::make_unique<DesignRandom>(1));
  // The weights add up to 9, so a total of 18 gives 2 per unit of weight: 4, 6 and 8. The goals
  // take the design's colours from the front, which makes the third one Green and leaves Cyan and
  // Pink without a goal.
  design.goalWeights = {2, 3, 4};
  design.colours = {ItemType::Red, ItemType::Blue, ItemType::Green, ItemType::Cyan, ItemType::Pink};
  const Level level = BuildLevel(design, 18);
  ASSERT_EQ(level.goals.size(), 3u);
  EXPECT_EQ(level.goals[0].Value, 4);
  EXPECT_EQ(level.goals[1].Value, 6);
  EXPECT_EQ(level.goals[2].Value, 8);
  EXPECT_EQ(level.goals[2].ItemType, ItemType::Green);
  // A total of 1 cannot be shared among three goals, so each is raised to 1 and the level asks for
  // 3 in all, more than was requested.
  const Level fewest = BuildLevel(design, 1);
  for (const GoalDefinition& goal : fewest.goals) EXPECT_EQ(goal.Value, 1);
}

// One row of the table. The figures are given by position: the casual player's win rate, the bot's
// win rate, the longest turn in seconds, and a last member left empty.
struct VerdictCase {
  const char* name;
  int levelNumber;
  CandidateFigures figures;
  Verdict verdict;
};

class CandidateVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(CandidateVerdictTest, KeepsOnlyWhatFitsTheBandTheBotAndTheTurnLength) {
  const VerdictCase& c = GetParam();
  EXPECT_EQ(JudgeCandidate(CurveBand(c.levelNumber), c.figures), c.verdict) << VerdictName(JudgeCandidate(CurveBand(c.levelNumber), c.figures));
}

// Level 20 is a hard level (aim 55 %, band 43 to 67 %, kept from 47 to 63 %); level 3 teaches (band
// from 90 %, kept from 94 %).
INSTANTIATE_TEST_SUITE_P(
    Table, CandidateVerdictTest,
    ::testing::Values(VerdictCase{"HardLevelInItsBand", 20, {0.55, 0.97, 4.0, {}}, Verdict::Kept},
                      VerdictCase{"HardLevelAtTheMarginsEdges", 20, {31 / 64.0, 61 / 64.0, 5.5, {}}, Verdict::Kept},
                      VerdictCase{"HardLevelAtTheUpperMargin", 20, {40 / 64.0, 1.0, 4.0, {}}, Verdict::Kept},
                      VerdictCase{"HardLevelJustBelowTheMargin", 20, {30 / 64.0, 1.0, 4.0, {}}, Verdict::TooHard},
                      VerdictCase{"HardLevelTooEasy", 20, {0.70, 1.0, 4.0, {}}, Verdict::TooEasy},
                      VerdictCase{"HardLevelInItsBandButNotItsMargin", 20, {0.65, 1.0, 4.0, {}}, Verdict::TooEasy},
                      VerdictCase{"HardLevelTooHard", 20, {0.40, 0.97, 4.0, {}}, Verdict::TooHard},
                      VerdictCase{"HardLevelAtTheBandsLowerEdge", 20, {0.43, 0.97, 4.0, {}}, Verdict::TooHard},
                      VerdictCase{"TeachingLevelNotWonEnough", 3, {0.92, 1.0, 3.0, {}}, Verdict::TooHard},
                      VerdictCase{"TeachingLevelWonEveryTime", 3, {1.0, 1.0, 3.0, {}}, Verdict::Kept},
                      VerdictCase{"BotBelowItsMargin", 20, {0.55, 60 / 64.0, 4.0, {}}, Verdict::BotLoses},
                      VerdictCase{"ALongThrow", 20, {0.55, 0.97, 5.6, {}}, Verdict::TurnTooLong},
                      VerdictCase{"ALongThrowOnAnEasyLevel", 11, {0.99, 1.0, 30.0, {}}, Verdict::TurnTooLong}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CandidateCheckTest, RefusesBoardsOfLongChainsUnplayed) {
  Level level;
  level.levelData = {7, 8};
  level.goals = {{ItemType::Red, 10}};
  level.gridObjects = {{ItemType::Red}, {ItemType::Blue}};
  // 7 x 8 = 56 cells in two colours make 28 cells a colour, and the board is turned down. The four
  // colours added below bring that to about 9, and it goes through. The decision needs the level
  // alone, no figures.
  EXPECT_FALSE(WorthPlaying(level));
  for (ItemType colour : {ItemType::Green, ItemType::Cyan, ItemType::Yellow, ItemType::Pink})
    level.gridObjects.push_back({colour});
  EXPECT_TRUE(WorthPlaying(level));
}

// A model of the players: the casual player wins a logistic share of games that falls as the goal
// total passes what its moves gather; the bot gathers half as much again.
CandidateFigures ModelFigures(const Level& level) {
  double groups = 0;
  for (const GoalDefinition& goal : level.goals) groups += goal.Value;
  // The casual player gathers 0.6 groups a move: 30 moves give 18, and the bot's half as much
  // again gives 27.
  const double casualGathers = 0.6 * level.movesCount;
  // The rate is one half when the goal total equals what is gathered. With 18 gathered the spread
  // is 0.08 x 18 = 1.44, so a total of 19.44 gives about 27 % and one of 16.56 about 73 %. It
  // falls steadily as the total grows, which is what lets a search close in from both sides.
  const auto rate = [groups](double gathers) { return 1.0 / (1.0 + std::exp((groups - gathers) / (0.08 * gathers))); };
  // The turn length is a constant within the limit, so the win rates alone decide the verdict.
  return {rate(casualGathers), rate(1.5 * casualGathers), 3.0, {}};
}

TEST(LevelSearchTest, BracketsTheGoalTotalUntilTheCandidateFitsItsBand) {
  for (int number : {1, 5, 11, 15, 20, 120, 290, 300}) {
    SCOPED_TRACE(number);
    // The search and its caller take turns: Candidate offers a level, the caller judges it, and
    // Take moves the search on with the verdict. The loop ends when Searching turns false, either
    // by keeping a level or by giving up.
    LevelSearch search(CurveBand(number), 11);
    while (search.Searching()) search.Take(JudgeCandidate(search.target(), ModelFigures(search.Candidate())));
    // Giving up would also have ended the loop, so being kept is asserted before anything is read
    // from the candidate.
    ASSERT_TRUE(search.Kept());
    EXPECT_LE(search.CandidatesTried(), 15);
    // After the search has ended, Candidate still returns the level that was kept.
    EXPECT_TRUE(search.target().CasualRateKept(ModelFigures(search.Candidate()).casualWinRate));
  }
}

// Each long turn asks the next designs for one more colour, up to the most the level's place allows.
TEST(LevelSearchTest, DrawsMoreColoursAfterLongTurns) {
  for (std::uint64_t seed = 0; seed < 10; ++seed) {
    const LevelTarget target = CurveBand(150);
    LevelSearch search(target, seed);
    // Verdicts are handed in without looking at the candidates. One refusal adds one colour, so a
    // range of 4 to 6, for instance, would need two refusals to reach its top.
    for (int i = 0; i < target.colours.most - target.colours.least; ++i) search.Take(Verdict::TurnTooLong);
    // Reaching the most colours must not end the search; the next candidate is still on offer.
    EXPECT_TRUE(search.Searching());
    EXPECT_EQ(static_cast<int>(DrawableColours(search.Candidate()).size()), target.colours.most);
    EXPECT_EQ(search.Refusals(Verdict::TurnTooLong), target.colours.most - target.colours.least);
  }
}

TEST(LevelSearchTest, GivesUpOnALevelNothingCanFit) {
  LevelSearch search(CurveBand(40), 2);
  while (search.Searching()) search.Take(Verdict::BotLoses);
  // With this verdict nothing can be kept, so only the cap on candidates ends the loop above; the
  // count has to equal that cap exactly.
  EXPECT_TRUE(search.GaveUp());
  EXPECT_EQ(search.CandidatesTried(), LevelSearch::kMostCandidates);
}

TEST(LevelGeneratorTest, KeepsOneLevelPerNumberAndNoTwoAlike) {
  GeneratorSettings settings;
  settings.count = 30;
  // Numbers start after this value, so thirty levels run from 6 to 35.
  settings.first = 5;
  settings.seed = 9;
  int rounds = 0;
  std::vector<int> keptNumbers;
  // The return type is spelled out because the body returns a plain vector, which has to be
  // converted to the Result the generator works with. The figures keep the order of the games they
  // answer.
  const auto evaluate = [](const std::vector<CandidateGames>& games) -> engine::Result<std::vector<CandidateFigures>> {
    std::vector<CandidateFigures> figures;
    for (const CandidateGames& game : games) figures.push_back(ModelFigures(*game.level));
    return figures;
  };
  const GenerationResult result = GenerateLevels(
      settings, evaluate, [&rounds](const GenerationProgress&) { ++rounds; },
      [&keptNumbers](const GeneratedLevel& kept) { keptNumbers.push_back(kept.levelNumber); });
  EXPECT_TRUE(result.failed.empty());
  ASSERT_EQ(result.levels.size(), 30u);
  EXPECT_EQ(keptNumbers.size(), 30u);
  EXPECT_GT(rounds, 1);
  // Position i must hold level 6 + i, and each level is compared with all those before it, 30 x 29
  // / 2 = 435 pairs in all.
  for (std::size_t i = 0; i < result.levels.size(); ++i) {
    EXPECT_EQ(result.levels[i].levelNumber, 6 + static_cast<int>(i));
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Alike(result.levels[i].level, result.levels[j].level)) << i << " " << j;
  }
  // The same seed gives the same levels, another seed others.
  const GenerationResult again = GenerateLevels(settings, evaluate, [](const GenerationProgress&) {}, [](const GeneratedLevel&) {});
  settings.seed = 10;
  const GenerationResult other = GenerateLevels(settings, evaluate, [](const GenerationProgress&) {}, [](const GeneratedLevel&) {});
  // The conditional in the loop picks which of the two counters to raise.
  int same = 0, differ = 0;
  for (std::size_t i = 0; i < result.levels.size(); ++i) {
    EXPECT_EQ(LevelJsonText(again.levels[i].level), LevelJsonText(result.levels[i].level));
    (LevelJsonText(other.levels[i].level) == LevelJsonText(result.levels[i].level) ? same : differ)++;
  }
  // Two seeds may hit on the same level now and then, so up to four matches out of thirty are
  // allowed.
  EXPECT_GT(differ, 25);
}

TEST(LevelGeneratorTest, ALevelLikeAKeptOneIsSentBack) {
  Level a;
  a.levelData = {4, 5};
  a.goals = {{ItemType::Red, 5}, {ItemType::Blue, 3}};
  a.gridObjects = {{ItemType::Red}, {ItemType::Blue}, {ItemType::Green}};
  Level b = a;
  // The same three colours in another order, with Red listed twice, and three more moves still
  // count as alike: neither the order or share of colours nor this gap in moves sets two levels
  // apart.
  b.gridObjects = {{ItemType::Green}, {ItemType::Blue}, {ItemType::Red}, {ItemType::Red}};
  b.movesCount = a.movesCount + 3;
  EXPECT_TRUE(Alike(a, b));
  // One goal going from 3 to 4 is enough to make the levels different.
  b.goals[1].Value = 4;
  EXPECT_FALSE(Alike(a, b));
  // Starting again from a leaves the board's shape as the only difference. Both boards have 20
  // cells, so it is lanes and depth that count, not their product.
  b = a;
  b.levelData = {5, 4};
  EXPECT_FALSE(Alike(a, b));
}

// A fresh folder per test, removed afterwards.
class LevelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name keeps the folders of this fixture's tests apart. The folder is
    // removed but not created, as creating it is PrepareOutputFolder's work.
    dir_ = fs::path(::testing::TempDir()) / (std::string("levelgen_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LevelFileTest, WritesTheShippedLayoutUnderNumberedNames) {
  const LevelSetResult shipped = LoadLevelSet(DefaultLevelDirectory());
  ASSERT_TRUE(shipped.ok());
  std::ifstream file(DefaultLevelDirectory() / "level_005.json", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The set is indexed from 0, so level 5 is at index 4. The file was read in binary, so line ends
  // and the end of the file have to match as well.
  EXPECT_EQ(LevelJsonText(shipped.levels[4]), text);
  // Numbers are filled up with zeros to three digits, and longer ones are written in full.
  EXPECT_EQ(LevelFileName(7), "level_007.json");
  EXPECT_EQ(LevelFileName(300), "level_300.json");
  EXPECT_EQ(LevelFileName(1234), "level_1234.json");
}

TEST_F(LevelFileTest, RefusesAFolderWithLevelFilesUnlessForced) {
  // The folder does not exist yet, so this call has to create it.
  ASSERT_TRUE(PrepareOutputFolder(dir_, false).ok());
  EXPECT_TRUE(fs::is_directory(dir_));
  // Neither a file with another ending nor a hidden JSON file counts as a level, so the folder can
  // still be used without force.
  std::ofstream(dir_ / "notes.txt") << "not a level";
  std::ofstream(dir_ / ".hidden.json") << "{}";
  EXPECT_TRUE(PrepareOutputFolder(dir_, false).ok());
  const Level level = BuildLevel(DrawDesign(CurveBand(12), *std::make_unique<DesignRandom>(4)), 8);
  // This puts level_012.json into the folder, and from here on only a forced call is accepted.
  ASSERT_TRUE(WriteLevelFile(dir_, 12, level).ok());
  const engine::Status refused = PrepareOutputFolder(dir_, false);
  ASSERT_FALSE(refused.ok());
  EXPECT_THAT(refused.error(), ::testing::HasSubstr("already holds level files; give --force"));
  EXPECT_TRUE(PrepareOutputFolder(dir_, true).ok());
  // Force overrides the check for level files, but a plain file in the folder's place is refused
  // all the same.
  std::ofstream(dir_ / "file") << "x";
  EXPECT_FALSE(PrepareOutputFolder(dir_ / "file", true).ok());
}

TEST_F(LevelFileTest, RefusesToWriteALevelTheLoaderWouldRefuse) {
  ASSERT_TRUE(PrepareOutputFolder(dir_, false).ok());
  Level level = BuildLevel(DrawDesign(CurveBand(12), *std::make_unique<DesignRandom>(4)), 8);
  // The same design and goal total are written without trouble in the test above, so the move
  // count is the one thing wrong with this level.
  level.movesCount = 0;
  const engine::Status status = WriteLevelFile(dir_, 3, level);
  ASSERT_FALSE(status.ok());
  EXPECT_THAT(status.error(), ::testing::HasSubstr("movesCount: 0 is outside"));
  // A refused level must leave nothing under its name, or a later load of the folder would come
  // across it.
  EXPECT_FALSE(fs::exists(dir_ / "level_003.json"));
}

// A level file is whole or missing: a write that fails (here onto a full device behind the file's name)
// says so, and one that succeeds leaves nothing but the file.
TEST_F(LevelFileTest, ALevelFileIsWrittenWholeOrTheWriteFails) {
  ASSERT_TRUE(PrepareOutputFolder(dir_, false).ok());
  const Level level = BuildLevel(DrawDesign(CurveBand(12), *std::make_unique<DesignRandom>(4)), 8);
  // On Linux, /dev/full can be opened but fails each write for want of space. The error therefore
  // comes from writing the bytes, not from opening the file, and it has to reach the caller.
  fs::create_symlink("/dev/full", dir_ / "level_004.json");
  EXPECT_EQ(WriteLevelFile(dir_, 4, level).error(),
            "cannot write " + (dir_ / "level_004.json").string() + " (No space left on device)");
  ASSERT_TRUE(WriteLevelFile(dir_, 5, level).ok());
  std::ifstream file(dir_ / "level_005.json", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()), LevelJsonText(level));
  // The two entries are the link for level 4 and the file for level 5; a directory iterator skips
  // the dot entries, and the empty braces stand for its end.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2) << "no temporary file is left beside them";
}

}  // namespace
}  // namespace tenstack::app::levelgen
