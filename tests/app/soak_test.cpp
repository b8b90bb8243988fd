// The bot plays shipped levels under a few seeds with the invariants on: no crash, no lost disk, no
// stall, one finish event per level. The levels are the first twelve and the hard level ending each
// block of ten after them; the soak test (tenstack --soak) plays every one.
#include <gtest/gtest.h>

#include <vector>

#include "app/app_test_support.hpp"
#include "app/autoplayer.hpp"

namespace tenstack::app {
namespace {

constexpr int kShippedLevels = 300;
constexpr int kFirstLevelsPlayed = 12;
constexpr int kBlockLength = 10;

// Level indexes: 0 .. 11, then 19, 29, .. 299.
std::vector<int> LevelsPlayed() {
  std::vector<int> levels;
  for (int level = 0; level < kFirstLevelsPlayed; ++level) levels.push_back(level);
  for (int level = 2 * kBlockLength - 1; level < kShippedLevels; level += kBlockLength) levels.push_back(level);
  return levels;
}

class SoakTest : public ::testing::TestWithParam<std::tuple<int, std::uint64_t>> {};

TEST_P(SoakTest, TheBotPlaysTheLevelToItsEnd) {
  const auto [level, seed] = GetParam();
  scenes::GameContent content = testing_support::ShippedContent();
  ASSERT_EQ(static_cast<int>(content.levels.size()), kShippedLevels);
  SessionSettings settings = testing_support::QuietSettings(seed);
  settings.sets.emplace_back("level", std::to_string(level));
  settings.sets.emplace_back("currentLevel", std::to_string(level));
  testing_support::HeadlessGame game(std::move(content), settings);
  Autoplayer bot(*game.session, seed);
  LevelResult result;
  RunStatus status = bot.PlayLevel(result);
  ASSERT_TRUE(status.ok()) << "level " << level << ", seed " << seed << ": " << status.message;
  EXPECT_EQ(result.levelIndex, level);
  EXPECT_EQ(game.session->invariants().finishEvents(), 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SoakTest,
                         ::testing::Combine(::testing::ValuesIn(LevelsPlayed()), ::testing::Values(101u, 202u)),
                         [](const ::testing::TestParamInfo<std::tuple<int, std::uint64_t>>& info) {
                           return "Level" + std::to_string(std::get<0>(info.param) + 1) + "Seed" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace tenstack::app
