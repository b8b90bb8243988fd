// The pace of play on the fixed set (the twelve levels shipped before the generated ones, kept in
// tests/fixtures/levels/pace so that new levels do not move the measure; seeds 0 to 3, the bot playing):
// game time per throw, the longest a throw keeps input closed, the last goal to the win panel; and the
// faster turns giving the very boards, goals and outcomes of turns played at the time scale of 1.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_test_support.hpp"
#include "app/pace_meter.hpp"
#include "engine/engine.hpp"

namespace tenstack::app {
namespace {

constexpr int kFixedSetLevels = 12;
// Under the address sanitizer, which plays many times slower, half the seeds (bench/pace_report prints
// the whole set).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFixedSetSeeds = 2;
#else
constexpr int kFixedSetSeeds = 4;
#endif

scenes::GameContent FixedSet() {
  std::string problems;
  std::optional<scenes::GameContent> content = LoadContent(std::string(TENSTACK_FIXTURES_DIR) + "/levels/pace", problems);
  EXPECT_TRUE(content) << problems;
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
      if (pace.won) {
        ASSERT_TRUE(pace.goalsDoneToPanelFrames.has_value()) << "a win without its panel";
        EXPECT_LE(Seconds(*pace.goalsDoneToPanelFrames), 2.0) << "the win panel came long after the last goal";
      }
    }
  EXPECT_LE(Seconds(frames) / throws, 3.0) << "game seconds per throw over the fixed set";
}

TEST(Pace, FasterTurnsAndTapsDuringTurnsLeaveTheBoardsGoalsAndOutcomesAsAtTheScaleOfOne) {
  const scenes::GameContent content = FixedSet();
  PaceSettings untouched;
  untouched.turnTimeScale = false;
  PaceSettings tapped;
  tapped.tapIntoTurns = 20;
  // Long cascades (index 9), many lanes (10, 11), a small board (1); the whole of seeds 0 to 63 on every
  // shipped level is bench/pace_report --compare.
  struct Case {
    int level;
    std::uint64_t seed;
  };
  for (const Case c : {Case{1, 5}, Case{9, 0}, Case{9, 7}, Case{10, 1}, Case{11, 2}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(c.seed));
    const LevelPace plain = MeasureLevel(content, c.level, c.seed, untouched);
    ASSERT_TRUE(plain.finished);
    ASSERT_GT(plain.turnStates.size(), 1u);
    for (const PaceSettings& settings : {PaceSettings{}, tapped}) {
      const LevelPace played = MeasureLevel(content, c.level, c.seed, settings);
      ASSERT_TRUE(played.finished);
      EXPECT_EQ(played.turnStates, plain.turnStates);
      EXPECT_EQ(played.won, plain.won);
      EXPECT_LT(played.frames, plain.frames) << "the level took no less time";
      if (settings.tapIntoTurns > 0) {
        EXPECT_GT(played.fastForwardedTurns, 0) << "no tap sped a turn up";
      }
    }
  }
}

}  // namespace
}  // namespace tenstack::app
