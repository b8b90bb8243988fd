// The best stars of every level, kept in the store: never lowered, absent from saves made before them,
// trimmed once (and said so) when the game has fewer levels than the save knows.
#include "ui/kept_stars.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"

namespace tenstack {
namespace {

// Counts the log lines that contain the words anywhere in them. It sees whatever has been logged
// since the last ClearLines, so an expected count of one holds only if the log was cleared first.
int LogLinesWith(const std::string& words) {
  const auto& lines = engine::Log::Lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return line.find(words) != std::string::npos; }));
}

class KeptStarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // The log is reached through static functions and outlives a test, so lines left by an earlier
    // test would spoil the counts.
    engine::Log::ClearLines();
  }
  engine::KeyValueStore store;
};

TEST_F(KeptStarsTest, ASaveFromBeforeStarsHasNone) {
  store.SetInt("level", 7);
  store.SetInt("currentLevel", 7);
  const KeptStars kept = KeptStars::Read(store, 300);
  EXPECT_EQ(kept.LevelCount(), 300);
  EXPECT_EQ(kept.Total(), 0);
  // Levels are indexes from zero, so 299 is the last of 300.
  for (int level : {0, 6, 7, 299}) EXPECT_FALSE(kept.Won(level)) << level;
  EXPECT_FALSE(store.HasKey(kKeptStarsKey)) << "reading writes nothing";
  EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(KeptStarsTest, KeepsTheBestOfEachLevelAndNeverLowersIt) {
  KeptStars kept = KeptStars::Read(store, 12);
  EXPECT_TRUE(kept.Record(store, 3, 2));
  EXPECT_FALSE(kept.Record(store, 3, 1)) << "a worse win keeps the two stars";
  EXPECT_FALSE(kept.Record(store, 3, 2));
  // The text has one digit per level from index 0 and reaches only as far as the highest level
  // recorded: index 3 of 12 gives four digits, not twelve.
  EXPECT_EQ(store.GetText(kKeptStarsKey), "0002");
  EXPECT_TRUE(kept.Record(store, 3, 3));
  EXPECT_TRUE(kept.Record(store, 0, 1));
  EXPECT_EQ(store.GetText(kKeptStarsKey), "1003");
  EXPECT_EQ(kept.Total(), 4);
  // With 12 levels the valid indexes are 0 to 11, so both 12 and -1 are refused with false.
  EXPECT_FALSE(kept.Record(store, 12, 3)) << "no level 13";
  EXPECT_FALSE(kept.Record(store, -1, 3));
  // The next session reads what this one kept.
  const KeptStars again = KeptStars::Read(store, 12);
  EXPECT_EQ(again.Of(0), 1);
  EXPECT_EQ(again.Of(3), 3);
  EXPECT_EQ(again.Of(1), 0);
}

TEST_F(KeptStarsTest, ASaveWithMoreLevelsThanTheGameKeepsWhatFitsAndSaysSoOnce) {
  // 4 + 296 + 2 digits make 302 levels. The two beyond the game are twos, so counting them by
  // mistake would raise the total from 305 to 309.
  store.SetText(kKeptStarsKey, "3213" + std::string(296, '1') + "22");  // 302 levels
  const KeptStars kept = KeptStars::Read(store, 300);
  EXPECT_EQ(kept.Of(0), 3);
  EXPECT_EQ(kept.Of(299), 1);
  EXPECT_EQ(kept.Total(), 3 + 2 + 1 + 3 + 296);
  // The message counts levels from one, so indexes 300 and 301 are named as 301 and 302.
  EXPECT_EQ(LogLinesWith("the stars of levels 301 to 302 are dropped"), 1) << ::testing::PrintToString(engine::Log::Lines());
  EXPECT_EQ(store.GetText(kKeptStarsKey)->size(), 300u);
  KeptStars::Read(store, 300);
  EXPECT_EQ(LogLinesWith("are dropped"), 1) << "the save was trimmed: the next start says nothing";
}

TEST_F(KeptStarsTest, ASaveMadeWithFewerLevelsOpensWithMore) {
  store.SetText(kKeptStarsKey, std::string(300, '2'));
  KeptStars kept = KeptStars::Read(store, 400);
  EXPECT_EQ(kept.Of(299), 2);
  EXPECT_FALSE(kept.Won(300));
  EXPECT_TRUE(kept.Record(store, 399, 3));
  // Recording index 399 fills the gap after the 300 old digits, so that the digit's place still
  // tells its level.
  EXPECT_EQ(store.GetText(kKeptStarsKey)->size(), 400u);
  EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(KeptStarsTest, StarsThatAreNotStarDigitsAreDroppedWithOneLine) {
  // A foreign character, a digit above three and a sign. One bad character drops the whole text:
  // the 3 and 2 of "32x1" do not count either.
  for (const char* text : {"32x1", "4", "-1"}) {
    engine::Log::ClearLines();
    store.SetText(kKeptStarsKey, text);
    const KeptStars kept = KeptStars::Read(store, 12);
    EXPECT_EQ(kept.Total(), 0) << text;
    EXPECT_FALSE(store.HasKey(kKeptStarsKey)) << text;
    EXPECT_EQ(LogLinesWith("Dropped the kept stars"), 1) << text;
  }
  // The stored type decides here: as text, "3" would be three stars for the first level.
  store.SetInt(kKeptStarsKey, 3);
  EXPECT_EQ(KeptStars::Read(store, 12).Total(), 0) << "a number is no text of stars";
}

}  // namespace
}  // namespace tenstack
