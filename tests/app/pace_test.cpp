// The pace of play on the fixed set (the twelve levels shipped before the generated ones, kept in
// tests/fixtures/levels/pace so that new levels do not move the measure; seeds 0 to 3, the bot playing):
// game time per throw, the longest a throw keeps input closed, the last goal to the win panel; and the
// faster turns giving the very boards, goals and outcomes of turns played at the time scale of 1, for seeds
// 0 to 63 on the first twelve shipped levels.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_test_support.hpp"
#include "app/pace_meter.hpp"
#include "engine/engine.hpp"

namespace tenstack::app {
namespace {

constexpr int kFixedSetLevels = 12;
// Under the address sanitizer, which plays many times slower, fewer seeds (bench/pace_report prints the
// whole set).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFixedSetSeeds = 2;
constexpr int kComparedSeeds = 8;
#else
constexpr int kFixedSetSeeds = 4;
// The bot's seeds whose faster turns must play as at the scale of 1.
constexpr int kComparedSeeds = 64;
#endif

scenes::GameContent FixedSet() {
  engine::Result<scenes::GameContent> content = LoadContent(std::string(TENSTACK_FIXTURES_DIR) + "/levels/pace");
  EXPECT_TRUE(content) << content.error();
  return content ? std::move(*content) : scenes::GameContent{};
}

double Seconds(std::int64_t frames) { return static_cast<double>(frames) * engine::Engine::kFixedStep; }

TEST(Pace, TheFixedSetAnswersEachThrowInAFewSecondsOfGameTime) {
  const scenes::GameContent content = FixedSet();
  ASSERT_GE(static_cast<int>(content.levels.size()), kFixedSetLevels);
  std::int64_t frames = 0;
  int throws = 0;
  for (int level = 0; level < kFixedSetLevels; ++level)
    for (int seed = 0; seed < kFixedSetSeeds; ++seed) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      const LevelPace pace = MeasureLevel(content, level, static_cast<std::uint64_t>(seed));
      ASSERT_TRUE(pace.finished);
      ASSERT_GT(pace.throws, 0);
      frames += pace.frames;
      throws += pace.throws;
      EXPECT_LE(Seconds(pace.LongestClosedFrames()), 6.0) << "a throw kept input closed too long";
      EXPECT_EQ(pace.framesWithACellAfterTheEnd, 0) << "a current cell showed once the level had ended";
      if (pace.won) {
        ASSERT_TRUE(pace.goalsDoneToPanelFrames.has_value()) << "a win without its panel";
        EXPECT_LE(Seconds(*pace.goalsDoneToPanelFrames), 2.0) << "the win panel came long after the last goal";
      }
    }
  EXPECT_LE(Seconds(frames) / throws, 3.0) << "game seconds per throw over the fixed set";
}

// Every seed the bot plays, on each of the first twelve shipped levels (one test a level, so they run side
// by side); bench/pace_report --compare plays every shipped level so.
class SameResults : public ::testing::TestWithParam<int> {};

TEST_P(SameResults, FasterTurnsAndTapsDuringTurnsLeaveTheBoardsGoalsAndOutcomesAsAtTheScaleOfOne) {
  const int level = GetParam();
  const scenes::GameContent content = testing_support::ShippedContent();
  ASSERT_LT(level, static_cast<int>(content.levels.size()));
  PaceSettings untouched;
  untouched.turnTimeScale = false;
  PaceSettings tapped;
  tapped.tapIntoTurns = 20;
  int fastForwarded = 0;
  for (int seed = 0; seed < kComparedSeeds; ++seed) {
    SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
    const LevelPace plain = MeasureLevel(content, level, static_cast<std::uint64_t>(seed), untouched);
    ASSERT_TRUE(plain.finished);
    ASSERT_GT(plain.turnStates.size(), 1u);
    for (const PaceSettings& settings : {PaceSettings{}, tapped}) {
      const LevelPace played = MeasureLevel(content, level, static_cast<std::uint64_t>(seed), settings);
      ASSERT_TRUE(played.finished);
      EXPECT_EQ(played.turnStates, plain.turnStates) << (settings.tapIntoTurns > 0 ? "tapped" : "scaled");
      EXPECT_EQ(played.won, plain.won);
      EXPECT_EQ(played.throws, plain.throws);
      EXPECT_LT(played.frames, plain.frames) << "the level took no less time";
      fastForwarded += played.fastForwardedTurns;
    }
  }
  EXPECT_GT(fastForwarded, 0) << "no tap sped a turn up";
}

INSTANTIATE_TEST_SUITE_P(FirstShippedLevels, SameResults, ::testing::Range(0, kFixedSetLevels));

}  // namespace
}  // namespace tenstack::app
