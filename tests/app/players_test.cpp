// The players that play the game by themselves: their names, the casual player's plausible lanes, and
// which lanes each kind throws into and how often, drawn from a source of their own.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/casual_player.hpp"
#include "app/lane_chooser.hpp"
#include "app/player_kind.hpp"
#include "engine/random.hpp"

namespace tenstack::app {
namespace {

TEST(PlayerKindTest, NamesReadBackAndOthersAreRefused) {
  for (PlayerKind kind : {PlayerKind::Bot, PlayerKind::Casual, PlayerKind::Random})
    EXPECT_EQ(ParsePlayerKind(PlayerKindName(kind)), kind) << PlayerKindName(kind);
  EXPECT_EQ(ParsePlayerKind("casual"), PlayerKind::Casual);
  for (const char* other : {"", "Bot", "casual ", "randomly", "human"}) EXPECT_FALSE(ParsePlayerKind(other)) << other;
}

LaneAdvice Advice(int lane, int mergedDisks) {
  LaneAdvice advice;
  advice.lane = lane;
  advice.mergedDisks = mergedDisks;
  return advice;
}

struct PlausibleCase {
  const char* name;
  std::vector<int> merges;  // mergedDisks per lane
  int best;
  std::vector<int> open;
  std::vector<int> plausible;
};

class PlausibleLanesTest : public ::testing::TestWithParam<PlausibleCase> {};

TEST_P(PlausibleLanesTest, AreTheNeighboursOfTheBestLaneAndTheLanesThatMerge) {
  const PlausibleCase& c = GetParam();
  std::vector<LaneAdvice> advice;
  for (int lane = 0; lane < static_cast<int>(c.merges.size()); ++lane) advice.push_back(Advice(lane, c.merges[lane]));
  EXPECT_EQ(PlausibleLanes(advice, c.best, c.open), c.plausible);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlausibleLanesTest,
    ::testing::Values(PlausibleCase{"NeighboursInTheMiddle", {0, 0, 0, 0, 0}, 2, {}, {1, 3}},
                      PlausibleCase{"OneNeighbourAtTheEdge", {0, 0, 0, 0, 0}, 0, {}, {1}},
                      PlausibleCase{"FarLanesThatMerge", {3, 0, 5, 0, 0, 2}, 2, {}, {0, 1, 3, 5}},
                      PlausibleCase{"TheBestLaneItselfNever", {4, 4, 4}, 1, {}, {0, 2}},
                      PlausibleCase{"OnlyOpenLanes", {0, 0, 0, 2, 0}, 2, {2, 3}, {3}},
                      PlausibleCase{"NoneBesideALoneLane", {5}, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr ItemType R = ItemType::Red;
constexpr ItemType B = ItemType::Blue;
constexpr ItemType G = ItemType::Green;
constexpr ItemType Y = ItemType::Yellow;

// Five lanes of one cell each:  B3  R5  Y4  G2  R2, a red 5 to throw and a red goal. Lane 1 makes a ten
// for the goal (the best lane); lane 4 merges; lanes 0 and 2 neighbour the best one; lane 3 is neither.
BoardSnapshot FiveLanes() {
  BoardSnapshot board;
  board.width = 5;
  board.height = 1;
  for (StackSnapshot top : {StackSnapshot{B, 3}, StackSnapshot{R, 5}, StackSnapshot{Y, 4}, StackSnapshot{G, 2},
                            StackSnapshot{R, 2}})
    board.cells.push_back({true, {top}});
  board.hasCurrentCell = true;
  board.currentCell = {{R, 5}};
  board.goals = {{R, 1, 1, false}};
  board.moves = 10;
  return board;
}

constexpr int kThrows = 2000;

std::map<int, int> LanesChosen(PlayerKind kind, std::uint64_t seed, const std::vector<int>& allowed = {}) {
  LaneChooser chooser(kind, seed);
  const BoardSnapshot board = FiveLanes();
  std::map<int, int> chosen;
  for (int turn = 0; turn < kThrows; ++turn) ++chosen[chooser.Choose(board, static_cast<std::uint64_t>(turn), allowed)];
  return chosen;
}

struct ShareCase {
  const char* name;
  PlayerKind kind;
  std::vector<int> allowed;
  // Share of the throws per lane, within kSlack (a binomial's spread over kThrows is about 0.011).
  std::map<int, double> shares;
};
constexpr double kSlack = 0.04;

class LaneShareTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(LaneShareTest, EachPlayerThrowsIntoItsLanesAsOftenAsItShould) {
  const ShareCase& c = GetParam();
  for (std::uint64_t seed : {1u, 77u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::map<int, int> chosen = LanesChosen(c.kind, seed, c.allowed);
    std::set<int> lanes;
    for (const auto& [lane, count] : chosen) lanes.insert(lane);
    std::set<int> expected;
    for (const auto& [lane, share] : c.shares) expected.insert(lane);
    EXPECT_EQ(lanes, expected);
    for (const auto& [lane, share] : c.shares) {
      const double seen = chosen.count(lane) ? static_cast<double>(chosen.at(lane)) / kThrows : 0.0;
      EXPECT_NEAR(seen, share, kSlack) << "lane " << lane;
    }
  }
}

// The casual player: the best lane half the time plus its share of the rest; each plausible lane a third
// of the rest.
constexpr double kBest = kCasualBestLaneChance;
constexpr double kOther = (1.0 - kCasualBestLaneChance) / 3.0;

INSTANTIATE_TEST_SUITE_P(
    Table, LaneShareTest,
    ::testing::Values(ShareCase{"TheBotAlwaysTakesTheBestLane", PlayerKind::Bot, {}, {{1, 1.0}}},
                      ShareCase{"TheCasualPlayerSometimesAPlausibleOne", PlayerKind::Casual, {},
                                {{0, kOther}, {1, kBest}, {2, kOther}, {4, kOther}}},
                      ShareCase{"TheCasualPlayerOnlyWhereItMayThrow", PlayerKind::Casual, {1, 3}, {{1, 1.0}}},
                      ShareCase{"RandomThrowsGoAnywhere", PlayerKind::Random, {},
                                {{0, 0.2}, {1, 0.2}, {2, 0.2}, {3, 0.2}, {4, 0.2}}},
                      ShareCase{"RandomThrowsOnlyWhereAllowed", PlayerKind::Random, {0, 3}, {{0, 0.5}, {3, 0.5}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LaneChooserTest, SameSeedSameLanesAndTheGamesRandomSourceUntouched) {
  for (PlayerKind kind : {PlayerKind::Bot, PlayerKind::Casual, PlayerKind::Random}) {
    SCOPED_TRACE(PlayerKindName(kind));
    engine::Random::InitState(5);
    const std::uint32_t untouched = engine::Random::NextUInt();
    engine::Random::InitState(5);
    EXPECT_EQ(LanesChosen(kind, 9), LanesChosen(kind, 9));
    // The game's next draw is the one it would have made had no player chosen a lane.
    EXPECT_EQ(engine::Random::NextUInt(), untouched);
  }
  EXPECT_NE(LanesChosen(PlayerKind::Random, 9), LanesChosen(PlayerKind::Random, 10));
}

TEST(LaneChooserTest, NoLaneWithoutACurrentCell) {
  BoardSnapshot board = FiveLanes();
  board.hasCurrentCell = false;
  for (PlayerKind kind : {PlayerKind::Bot, PlayerKind::Casual, PlayerKind::Random})
    EXPECT_EQ(LaneChooser(kind, 3).Choose(board, 0, {}), -1) << PlayerKindName(kind);
}

}  // namespace
}  // namespace tenstack::app
