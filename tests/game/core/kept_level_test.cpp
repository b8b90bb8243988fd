// The kept level's text and the checks that decide whether it can be played on as a level.
#include "core/kept_level.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tenstack {
namespace {

StackObjectDefinition Stack(ItemType colour, int disks) {
  StackObjectDefinition stack;
  stack.ItemType = colour;
  stack.InitialStackedUpValue = disks;
  return stack;
}

// Three lanes, two deep; Red and Blue drawn, a Yellow goal. A board cell is made with up to 2 stacks and
// the current cell with up to 2, so that after 12 throws a board cell holds at most 2 + 12 x 2 stacks.
Level SmallLevel() {
  Level level;
  // Yellow is only a goal and is never drawn, yet the kept board below holds Yellow stacks and has
  // to fit: goal colours count as used by the level.
  level.goals = {{ItemType::Yellow, 3}, {ItemType::Red, 2}};
  level.gridObjects = {{ItemType::Red}, {ItemType::Blue}};
  level.movesCount = 12;
  level.levelData = {3, 2};
  level.stage = {2, {60, 40}};
  // The third entry weighs 0, and the bound expected for the current cell is 2 stacks, not 3.
  level.centerStage = {2, {50, 50, 0}};
  // Must equal levelHash in KeptSmallLevel, or every fit check would stop at a changed level file.
  level.contentHash = 0xfeedface01234567ULL;
  return level;
}

// The kept level that the other tests start from. It has to fit SmallLevel as it stands, so that
// each misfit case fails only for its own change. The unreadable cases search its encoded text for
// pieces such as "moves":7 and [[1,1]], the cell with one Blue disk, so changing values here can
// break them.
KeptLevel KeptSmallLevel() {
  KeptLevel kept;
  kept.levelIndex = 4;
  kept.levelNumber = 9;
  kept.levelHash = 0xfeedface01234567ULL;
  kept.lanes = 3;
  kept.depth = 2;
  // Cells go lane by lane, at index lane x depth + column, and each lists its stacks from the
  // bottom up.
  kept.cells = {{Stack(ItemType::Red, 5), Stack(ItemType::Blue, 3)}, {Stack(ItemType::Yellow, 7)}, {}, {Stack(ItemType::Blue, 1)},
                {Stack(ItemType::Red, 9)}, {Stack(ItemType::Red, 4), Stack(ItemType::Yellow, 6), Stack(ItemType::Blue, 2)}};
  kept.currentCell = {Stack(ItemType::Yellow, 4), Stack(ItemType::Red, 6)};
  kept.movesLeft = 7;
  // In the order of the level's goals: all 3 Yellow are still wanted, and Red is done.
  kept.goalsPending = {3, 0};
  kept.firstColourRun = {ItemType::Red, ItemType::Red};
  // All 64 bits set is more than a signed integer or a double can hold exactly, so it would show a
  // lossy way of storing the state.
  kept.random = {0xffffffffffffffffULL, 109};
  return kept;
}

TEST(KeptLevelTest, EveryFieldReadsBackAsItWasKept) {
  const KeptLevel kept = KeptSmallLevel();
  const std::string text = EncodeKeptLevel(kept);
  engine::Result<KeptLevel> back = DecodeKeptLevel(text);
  ASSERT_TRUE(back) << back.error();
  // Equal text alone would miss a field that the encoder leaves out, since it would be absent from
  // both; the checks below therefore look at the values themselves.
  EXPECT_EQ(EncodeKeptLevel(*back), text);
  EXPECT_EQ(back->random, kept.random);
  EXPECT_EQ(back->levelHash, kept.levelHash);
  ASSERT_EQ(back->cells.size(), 6u);
  // Index 2 x 2 + 1 = 5, the last cell of the fixture.
  EXPECT_EQ(back->Cell(2, 1)[1].ItemType, ItemType::Yellow);  // lane 2, column 1, second from the bottom
  EXPECT_EQ(back->Cell(2, 1)[1].InitialStackedUpValue, 6);
  EXPECT_TRUE(back->Cell(1, 0).empty());
  EXPECT_EQ(back->currentCell.back().ItemType, ItemType::Red);
  EXPECT_EQ(back->goalsPending, kept.goalsPending);
  EXPECT_TRUE(CheckKeptLevelFits(*back, SmallLevel(), 4, 9, std::nullopt)) << "the fixture fits its level";
}

// The line is the JSON library's own writing of it, as saves have always held it: fields in name order, no
// spaces, numbers as the library writes them; empty lists and negative counts included.
TEST(KeptLevelTest, TheLineIsWrittenAsTheJsonLibraryWritesIt) {
  KeptLevel empty;
  empty.levelHash = 0;
  // A negative count is written as it stands; refusing it is the work of CheckKeptLevelFits.
  empty.goalsPending = {-5};
  empty.random = {1, 0xabcdef};
  for (const KeptLevel& kept : {KeptSmallLevel(), empty}) {
    const std::string text = EncodeKeptLevel(kept);
    // Parsing and dumping sorts the fields by name and drops spaces, so the text comes back
    // unchanged only if it was already in that form.
    EXPECT_EQ(nlohmann::json::parse(text).dump(), text);
  }
  // Pins the exact text, including field names and the zero padding to 16 digits: 0xabcdef becomes
  // 0000000000abcdef.
  EXPECT_EQ(EncodeKeptLevel(empty),
            "{\"cells\":[],\"current\":[],\"depth\":0,\"goals\":[-5],\"hash\":\"0000000000000000\",\"lanes\":0,"
            "\"level\":0,\"moves\":0,\"number\":0,\"random\":[\"0000000000000001\",\"0000000000abcdef\"],\"run\":[],"
            "\"v\":1}");
}

struct UnreadableCase {
  const char* name;
  // Takes the fixture's good text and returns the damaged one.
  std::function<std::string(std::string)> spoil;
  const char* expected;  // in the error
};

TEST(KeptLevelTest, TextThatIsNotAKeptLevelOfThisVersionIsRefusedWithItsReason) {
  const auto replace = [](const char* from, const char* to) {
    return [from, to](std::string text) {
      const std::size_t at = text.find(from);
      // Only the first match is replaced. If the fragment is gone from the fixture, the returned
      // text is not JSON, so the case fails on its expected reason instead of decoding undamaged
      // text.
      return at == std::string::npos ? std::string("fixture lacks ") + from : text.replace(at, std::string(from).size(), to);
    };
  };
  // Most cases keep the JSON valid so that the field check is what refuses them: the version goes
  // together with the comma before it, being the last field, and the real cell list moves to an
  // unused name "x". The value 4294967296 is 2^32, which would turn into 0 if it were cut to 32
  // bits.
  const std::vector<UnreadableCase> cases = {
      {"empty", [](std::string) { return std::string(); }, "unreadable: it is not a JSON object"},
      {"cut short", [](std::string text) { return text.substr(0, text.size() / 2); }, "unreadable"},
      {"a list", [](std::string) { return std::string("[1,2]"); }, "unreadable: it is not a JSON object"},
      {"another version", replace("\"v\":1", "\"v\":2"), "format version 2, and this build plays version 1"},
      {"no version", replace(",\"v\":1", ""), "\"v\" is missing"},
      {"moves not a number", replace("\"moves\":7", "\"moves\":\"7\""), "\"moves\" is not a whole number"},
      {"moves a fraction", replace("\"moves\":7", "\"moves\":7.5"), "\"moves\" is not a whole number"},
      {"moves beyond an int", replace("\"moves\":7", "\"moves\":4294967296"), "\"moves\" is out of range"},
      {"hash too short", replace("\"hash\":\"feedface01234567\"", "\"hash\":\"feedface\""), "\"hash\" is not 16 hex digits"},
      {"hash not hex", replace("\"hash\":\"feedface01234567\"", "\"hash\":\"feedface0123456z\""), "\"hash\" is not 16 hex digits"},
      {"a stack of three numbers", replace("[[1,1]]", "[[1,1,1]]"), "not a colour and a disk count"},
      {"cells not a list", replace("\"cells\":[", "\"cells\":7,\"x\":["), "\"cells\" is not a list"},
      {"random of one number", replace("\"random\":[\"ffffffffffffffff\",", "\"random\":["), "\"random\" is not two numbers"},
  };
  const std::string text = EncodeKeptLevel(KeptSmallLevel());
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Result<KeptLevel> decoded = DecodeKeptLevel(c.spoil(text));
    // The error is read below, so a text that decodes has to end the test here.
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.error().find(c.expected), std::string::npos) << decoded.error();
  }
}

struct MisfitCase {
  const char* name;
  std::function<void(KeptLevel&)> change;
  const char* expected;  // in the error
};

TEST(KeptLevelTest, AKeptLevelThatDoesNotFitTheLevelSaysWhy) {
  // Each change breaks one rule and leaves the others alone where it can. The messages name
  // colours by their number in the enumeration, Red being 0 and Green 2, and count goals from 1,
  // so goalsPending[1] is reported as goal 2. Flipping the lowest bit of the hash is enough to
  // count as a changed file.
  const std::vector<MisfitCase> cases = {
      {"another level index", [](KeptLevel& k) { k.levelIndex = 5; }, "kept for level index 5 (number 9) and the progress is at level index 4 (number 9)"},
      {"another level number", [](KeptLevel& k) { k.levelNumber = 8; }, "kept for level index 4 (number 8)"},
      {"a changed level file", [](KeptLevel& k) { k.levelHash ^= 1U; }, "the level's file has changed"},
      {"fewer lanes", [](KeptLevel& k) { k.lanes = 2; }, "board of 2 x 2 (6 cells) is not the level's 3 x 2"},
      {"a deeper board", [](KeptLevel& k) { k.depth = 3; }, "is not the level's 3 x 2"},
      {"a cell missing", [](KeptLevel& k) { k.cells.pop_back(); }, "(5 cells) is not the level's"},
      {"a board colour the level does not use", [](KeptLevel& k) { k.cells[3][0].ItemType = ItemType::Green; },
       "colour 2, which the level does not use"},
      {"a colour beyond the enumeration", [](KeptLevel& k) { k.cells[0][0].ItemType = static_cast<ItemType>(77); },
       "colour 77"},
      {"a current cell colour the level does not use", [](KeptLevel& k) { k.currentCell[0].ItemType = ItemType::Pink; },
       "colour 5"},
      {"a run colour the level does not use", [](KeptLevel& k) { k.firstColourRun.push_back(ItemType::Cyan); },
       "run of first colours holds colour 3"},
      {"an empty stack", [](KeptLevel& k) { k.cells[4][0].InitialStackedUpValue = 0; }, "a stack of 0 disks"},
      {"more moves than the level has", [](KeptLevel& k) { k.movesLeft = 13; }, "13 moves left of the level's 12"},
      {"a goal too many", [](KeptLevel& k) { k.goalsPending.push_back(1); }, "3 goals, the level 2"},
      {"a goal wanting more than the level asks", [](KeptLevel& k) { k.goalsPending[1] = 3; }, "goal 2 still wants 3 of the level's 2"},
      {"a goal below zero", [](KeptLevel& k) { k.goalsPending[0] = -1; }, "goal 1 still wants -1"},
      {"a stack of ten, which would have left", [](KeptLevel& k) { k.cells[4][0].InitialStackedUpValue = 10; },
       "a stack of 10 disks, and ten or more leave as groups"},
      {"a stack of 2^31 - 1 disks", [](KeptLevel& k) { k.currentCell[1].InitialStackedUpValue = 2147483647; },
       "a stack of 2147483647 disks"},
      {"a cell of more stacks than 12 throws can bring",
       [](KeptLevel& k) {
         k.cells[1].clear();
         // Alternating colours and 3 disks each keep clear of the merging rule and the limit of
         // nine, so only the count is wrong: 27 is one more than 26.
         for (int i = 0; i < 27; ++i) k.cells[1].push_back(Stack(i % 2 == 0 ? ItemType::Red : ItemType::Blue, 3));
       },
       "a board cell holds 27 stacks, and the level's hold at most 26"},
      {"a current cell of more stacks than its table gives",
       [](KeptLevel& k) { k.currentCell.insert(k.currentCell.begin(), Stack(ItemType::Blue, 3)); },
       "the current cell holds 3 stacks, and the level's hold at most 2"},
      {"ten disks of one colour in a cell, as two stacks one on the other",
       [](KeptLevel& k) { k.cells[0] = {Stack(ItemType::Red, 5), Stack(ItemType::Red, 5)}; },
       "a board cell holds a stack of colour 0 on one of its own colour, which would have merged"},
      {"two stacks of one colour in the current cell",
       [](KeptLevel& k) { k.currentCell = {Stack(ItemType::Red, 4), Stack(ItemType::Red, 6)}; },
       "the current cell holds a stack of colour 0 on one of its own colour"},
  };
  for (const MisfitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that changes do not add up.
    KeptLevel kept = KeptSmallLevel();
    c.change(kept);
    // Index 4 and number 9 are the fixture's own, and no onboarding colour is given.
    engine::Status fits = CheckKeptLevelFits(kept, SmallLevel(), 4, 9, std::nullopt);
    ASSERT_FALSE(fits);
    EXPECT_NE(fits.error().find(c.expected), std::string::npos) << fits.error();
  }
}

// The counts at the bounds themselves are ones a level can make and play on.
TEST(KeptLevelTest, ABoardAtItsBoundsPlaysOn) {
  KeptLevel kept = KeptSmallLevel();
  const KeptLevelBounds bounds = BoundsOf(SmallLevel());
  // Ten disks leave as a group, so nine is the most that can rest in a stack.
  EXPECT_EQ(bounds.disksPerStack, 9);
  // Worked out from the level's full 12 moves, not from the 7 that the kept level has left.
  EXPECT_EQ(bounds.stacksPerBoardCell, 26);
  EXPECT_EQ(bounds.stacksInCurrentCell, 2);
  kept.cells[1].clear();
  // Both limits are met at once: 26 stacks of nine disks, with neighbours of different colours.
  for (int i = 0; i < 26; ++i) kept.cells[1].push_back(Stack(i % 2 == 0 ? ItemType::Red : ItemType::Blue, 9));
  // Ten Red disks in one cell are allowed here because Blue lies between them; only stacks
  // directly on their own colour would have merged.
  kept.cells[2] = {Stack(ItemType::Red, 5), Stack(ItemType::Blue, 5), Stack(ItemType::Red, 5)};
  EXPECT_TRUE(CheckKeptLevelFits(kept, SmallLevel(), 4, 9, std::nullopt));
}

// The first onboarding step lays out stacks of its own colour, which the level itself may not draw.
TEST(KeptLevelTest, TheOnboardingColourFitsOnlyWhereTheStepLaysItOut) {
  KeptLevel kept = KeptSmallLevel();
  kept.cells[2] = {Stack(ItemType::Green, 5)};
  EXPECT_FALSE(CheckKeptLevelFits(kept, SmallLevel(), 4, 9, std::nullopt));
  // The same board as in the line above: only the last argument differs, and it adds Green to the
  // colours accepted.
  EXPECT_TRUE(CheckKeptLevelFits(kept, SmallLevel(), 4, 9, ItemType::Green));
}

}  // namespace
}  // namespace tenstack
