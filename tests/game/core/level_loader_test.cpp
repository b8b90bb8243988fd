/*
 * Feeds level documents to the loader and checks what comes back: a filled level, or problems that
 * name the file and the field. Table tests start from one valid document, change or remove one
 * value through a JSON pointer, dump the result to text and load that, so a problem can be traced
 * to its edit. Broken syntax and repeated keys are written as raw text, since a JSON object cannot
 * hold them. Two randomised tests mangle bytes and swap whole values, and the second measures
 * accepted levels against the limits. The base document is built anew on each call, so an edit
 * does not reach another test.
 */
#include "core/level_loader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tenstack {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Three colours, five lanes: every limit has room on both sides.
json ValidLevel() {
  // The edits below lean on this document having no problem of its own: 60 + 40 is exactly 100,
  // and two possible stacks stay under the three colours. The star cases measure against its 20
  // moves. The key gridColoumn is spelled as the loader reads it.
  return json::parse(R"({
    "goals": [{ "ItemType": "Red", "Value": 2 }, { "ItemType": "Blue", "Value": 1 }],
    "gridObjects": [{ "ItemType": "Red" }, { "ItemType": "Blue" }, { "ItemType": "Green" }],
    "movesCount": 20,
    "levelData": { "gridRow": 5, "gridColoumn": 4 },
    "stage": { "maxCount": 2, "possibilities": [60, 40] },
    "centerStage": { "maxCount": 1, "possibilities": [100] }
  })");
}

// Replaces the value at `pointer` (the whole document for ""), or removes it when `value` is empty.
json Edited(const std::string& pointer, const std::optional<json>& value) {
  json level = ValidLevel();
  const json::json_pointer at(pointer);
  // For "/stars" the parent is the document itself. For the empty pointer parent_pointer() returns
  // the empty pointer again, so this line holds for the whole document too.
  json& parent = level[at.parent_pointer()];
  if (value) {
    // Indexing by pointer creates a missing member, which is how cases add /stars or an unknown
    // field such as /bonus.
    level[at] = *value;
  } else if (parent.is_array()) {
    parent.erase(std::stoul(at.back()));
  } else {
    // The empty pointer must come with a value: back() throws on it, so the whole document can be
    // replaced but not removed.
    parent.erase(at.back());
  }
  return level;
}

// Goes through text so that the loader does its own parsing, as it would for a file. The kind of a
// number survives: json(1.0) is written as 1.0, which is still a floating-point number when read
// back.
LevelLoadResult Load(const json& level) { return LoadLevelFromText("bad.json", level.dump()); }

TEST(LevelLoaderTest, ReadsEveryFieldOfAValidLevel) {
  const LevelLoadResult result = Load(ValidLevel());
  ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.problems);
  ASSERT_TRUE(result.level.has_value());
  const Level& level = *result.level;
  ASSERT_EQ(level.goals.size(), 2u);
  EXPECT_EQ(level.goals[0].ItemType, ItemType::Red);
  EXPECT_EQ(level.goals[0].Value, 2);
  EXPECT_EQ(level.goals[1].ItemType, ItemType::Blue);
  ASSERT_EQ(level.gridObjects.size(), 3u);
  EXPECT_EQ(level.gridObjects[2].ItemType, ItemType::Green);
  EXPECT_EQ(level.movesCount, 20);
  EXPECT_EQ(level.levelData.gridRow, 5);
  EXPECT_EQ(level.levelData.gridColoumn, 4);
  EXPECT_EQ(level.stage.maxCount, 2);
  EXPECT_EQ(level.stage.possibilities, (std::vector<std::int32_t>{60, 40}));
  EXPECT_EQ(level.centerStage.possibilities, (std::vector<std::int32_t>{100}));
}

// The star thresholds are optional: a file without them (every file from before them) reads as it did,
// and one with them carries them, whichever reader reads it.
TEST(LevelLoaderTest, ReadsTheOptionalStarThresholds) {
  const LevelLoadResult without = Load(ValidLevel());
  ASSERT_TRUE(without.ok());
  EXPECT_FALSE(without.level->stars.has_value());
  // 1 and 19 are the widest pair that 20 moves allow: two stars for 0 moves left is refused, and
  // so is three stars for 20.
  const LevelLoadResult with = Load(Edited("/stars", json{{"two", 1}, {"three", 19}}));
  ASSERT_TRUE(with.ok()) << ::testing::PrintToString(with.problems);
  // Compares the optional itself with a value, so absent stars are a plain failure and not a read
  // through an empty optional.
  EXPECT_EQ(with.level->stars, (StarThresholds{1, 19}));
  const LevelLoadResult throughJson = LoadLevelThroughJson("bad.json", Edited("/stars", json{{"two", 4}, {"three", 9}}).dump(2));
  ASSERT_TRUE(throughJson.ok());
  EXPECT_EQ(throughJson.level->stars, (StarThresholds{4, 9}));
}

// One edit that must give exactly one problem; an empty value removes the member at the pointer.
// The name becomes part of a gtest name, so it must be unique in its table and hold no spaces or
// punctuation.
struct BadLevelCase {
  const char* name;
  std::string pointer;
  std::optional<json> value;
  // The field the single problem must name.
  std::string field;
};

// gtest finds this through the namespace of the argument type; without it a parameter would be
// printed as a dump of its bytes.
void PrintTo(const BadLevelCase& bad, std::ostream* out) { *out << bad.name; }

class BadLevelTest : public ::testing::TestWithParam<BadLevelCase> {};

// Asking for a single problem also catches follow-on reports, where one bad value sets off a
// second rule.
TEST_P(BadLevelTest, IsRefusedWithOneProblemNamingTheField) {
  const BadLevelCase& bad = GetParam();
  const LevelLoadResult result = Load(Edited(bad.pointer, bad.value));
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.level.has_value());
  ASSERT_EQ(result.problems.size(), 1u) << ::testing::PrintToString(result.problems);
  // The colon after the field makes the match exact: without it, stage.possibilities would also
  // match a problem about stage.possibilities[0].
  EXPECT_THAT(result.problems[0], StartsWith("bad.json: " + bad.field + ": "));
}

// Red stands at index 0 with 1 and again at index 3 with 3. The later entry takes the blame, as
// goals[3].Value, though the two are not neighbours.
const json kFourGoals = json::parse(R"([
  { "ItemType": "Red", "Value": 1 }, { "ItemType": "Blue", "Value": 1 },
  { "ItemType": "Green", "Value": 1 }, { "ItemType": "Red", "Value": 3 }])");

// Each case must break one rule and keep the others, or the single-problem check fails. [-10, 60,
// 50] adds up to 100, so the negative entry alone is at fault. [30, 30, 20, 20] adds up to 100
// too, but its four entries can ask for four stacks where the level has three colours. Three stars
// at 20 fail because the base level has 20 moves. 4294967296 is 2^32 and 18446744073709551615 is
// 2^64 - 1; cut down to 32 signed bits they would read as 0 and -1.
INSTANTIATE_TEST_SUITE_P(
    EveryRule, BadLevelTest,
    ::testing::Values(
        BadLevelCase{"NoLane", "/levelData/gridRow", json(0), "levelData.gridRow"},
        BadLevelCase{"EightLanes", "/levelData/gridRow", json(8), "levelData.gridRow"},
        BadLevelCase{"DepthTwo", "/levelData/gridColoumn", json(2), "levelData.gridColoumn"},
        BadLevelCase{"DepthNine", "/levelData/gridColoumn", json(9), "levelData.gridColoumn"},
        BadLevelCase{"NoGoal", "/goals", json::array(), "goals"},
        BadLevelCase{"GoalColourTwiceWithAnotherValue", "/goals", kFourGoals, "goals[3].Value"},
        BadLevelCase{"DummyGoalByName", "/goals/0/ItemType", json("Dummy"), "goals[0].ItemType"},
        BadLevelCase{"DummyGoalByNumber", "/goals/0/ItemType", json(10), "goals[0].ItemType"},
        BadLevelCase{"ColourNameInLowerCase", "/goals/1/ItemType", json("blue"),
                     "goals[1].ItemType"},
        BadLevelCase{"NegativeColourNumber", "/goals/0/ItemType", json(-1), "goals[0].ItemType"},
        BadLevelCase{"FractionalColourNumber", "/goals/0/ItemType", json(1.0), "goals[0].ItemType"},
        BadLevelCase{"ColourOfWrongType", "/goals/0/ItemType", json(true), "goals[0].ItemType"},
        BadLevelCase{"NegativeGoalValue", "/goals/1/Value", json(-1), "goals[1].Value"},
        BadLevelCase{"GoalValueTooLarge", "/goals/1/Value", json(1000), "goals[1].Value"},
        BadLevelCase{"NegativeMoves", "/movesCount", json(-1), "movesCount"},
        // Lost before the first throw.
        BadLevelCase{"NoMoves", "/movesCount", json(0), "movesCount"},
        BadLevelCase{"MovesTooMany", "/movesCount", json(1000), "movesCount"},
        BadLevelCase{"MovesBeyond32Bits", "/movesCount", json(4294967296), "movesCount"},
        BadLevelCase{"MovesBeyond64Bits", "/movesCount", json(18446744073709551615ull),
                     "movesCount"},
        BadLevelCase{"MovesAsHugeFloat", "/movesCount", json(1e300), "movesCount"},
        BadLevelCase{"MovesAsText", "/movesCount", json("20"), "movesCount"},
        BadLevelCase{"MovesFractional", "/movesCount", json(20.5), "movesCount"},
        BadLevelCase{"MovesMissing", "/movesCount", std::nullopt, "movesCount"},
        BadLevelCase{"NoColourList", "/gridObjects", json::array(), "gridObjects"},
        BadLevelCase{"ColourListTooLong", "/gridObjects",
                     json(std::vector<json>(101, json{{"ItemType", "Red"}})), "gridObjects"},
        BadLevelCase{"DummyInColourList", "/gridObjects/2/ItemType", json("Dummy"),
                     "gridObjects[2].ItemType"},
        BadLevelCase{"NegativePossibility", "/stage/possibilities", json({-10, 60, 50}),
                     "stage.possibilities[0]"},
        BadLevelCase{"PossibilitiesShort", "/stage/possibilities", json({50, 40}),
                     "stage.possibilities"},
        BadLevelCase{"PossibilitiesEmpty", "/centerStage/possibilities", json::array(),
                     "centerStage.possibilities"},
        BadLevelCase{"CellAsksForMoreColoursThanTheLevelHas", "/stage/possibilities",
                     json({30, 30, 20, 20}), "stage.possibilities"},
        BadLevelCase{"StageMaxCountMissing", "/stage/maxCount", std::nullopt, "stage.maxCount"},
        BadLevelCase{"GridRowMissing", "/levelData/gridRow", std::nullopt, "levelData.gridRow"},
        BadLevelCase{"UnknownTopField", "/bonus", json(1), "bonus"},
        BadLevelCase{"UnknownNestedField", "/levelData/depth", json(4), "levelData.depth"},
        BadLevelCase{"UnknownFieldWithAWeirdName", "/goals/0/x y\n", json(1),
                     "goals[0].\"x y\\n\""},
        BadLevelCase{"LevelDataNotAnObject", "/levelData", json({5, 4}), "levelData"},
        BadLevelCase{"GoalsNotAnArray", "/goals", json{{"ItemType", "Red"}}, "goals"},
        BadLevelCase{"GoalNotAnObject", "/goals/0", json("Red"), "goals[0]"},
        BadLevelCase{"DocumentNotAnObject", "", json({1, 2}), "(top level)"},
        BadLevelCase{"StarsNotAnObject", "/stars", json({3, 6}), "stars"},
        BadLevelCase{"StarsWithoutThree", "/stars", json{{"two", 3}}, "stars.three"},
        BadLevelCase{"StarsWithAnUnknownMember", "/stars", json{{"two", 3}, {"three", 6}, {"one", 1}}, "stars.one"},
        BadLevelCase{"TwoStarsForNoMoveLeft", "/stars", json{{"two", 0}, {"three", 6}}, "stars.two"},
        BadLevelCase{"ThreeStarsNotAboveTwo", "/stars", json{{"two", 6}, {"three", 6}}, "stars.three"},
        BadLevelCase{"ThreeStarsForEveryMove", "/stars", json{{"two", 3}, {"three", 20}}, "stars.three"},
        BadLevelCase{"StarsAsText", "/stars", json{{"two", "3"}, {"three", 6}}, "stars.two"}),
    [](const ::testing::TestParamInfo<BadLevelCase>& info) { return info.param.name; });

// Compares whole messages, where the table above stops at the field, so new wording in the loader
// has to be repeated here.
TEST(LevelLoaderTest, NamesTheFileTheFieldAndTheValue) {
  const std::vector<std::pair<json, std::string>> cases = {
      {Edited("/levelData/gridRow", json(9)), "bad.json: levelData.gridRow: 9 is outside 1..7"},
      {Edited("/stage/possibilities", json({50, 40})),
       "bad.json: stage.possibilities: [50, 40] adds up to 90, not 100"},
      {Edited("/goals/0/ItemType", json("Dummy")),
       "bad.json: goals[0].ItemType: \"Dummy\" is not a disk colour (Red to DarkBlue, or 0 to 9)"},
      {Edited("/stage/possibilities", json({30, 30, 20, 20})),
       "bad.json: stage.possibilities: [30, 30, 20, 20] can give a board cell 4 stacks, but the "
       "level has only 3 colours (Red, Blue, Green)"},
      {Edited("/levelData/gridColoumn", std::nullopt), "bad.json: levelData.gridColoumn: missing"},
      {Edited("/stars", json{{"two", 7}, {"three", 5}}),
       "bad.json: stars.three: 5 is not above the 7 of stars.two: three stars must ask for more moves left than two"},
      {Edited("/stars", json{{"two", 7}, {"three", 20}}),
       "bad.json: stars.three: 20 moves left cannot be reached: a level of 20 moves is won with at most 19 left"},
  };
  for (const auto& [level, message] : cases)
    EXPECT_EQ(Load(level).problems, std::vector<std::string>{message});
}

// Three faults in unrelated places must give three problems, so the loader may not stop at the
// first. The matcher leaves their order open.
TEST(LevelLoaderTest, ReportsEveryProblemOfAFile) {
  json level = Edited("/levelData/gridRow", json(0));
  level["movesCount"] = -3;
  level["extra"] = true;
  const LevelLoadResult result = Load(level);
  EXPECT_THAT(result.problems,
              ::testing::UnorderedElementsAre(StartsWith("bad.json: levelData.gridRow: "),
                                              StartsWith("bad.json: movesCount: "),
                                              StartsWith("bad.json: extra: ")));
}

TEST(LevelLoaderTest, ListsAtMostTwentyProblemsAndCountsTheRest) {
  const LevelLoadResult result =
      Load(Edited("/gridObjects", json(std::vector<json>(30, json{{"ItemType", "Dummy"}}))));
  // Thirty Dummy entries give thirty problems, and a list of 30 is within the length limit, so it
  // adds none. Twenty are listed and one closing line counts the other 30 - 20 = 10.
  ASSERT_EQ(result.problems.size(), 21u);
  EXPECT_EQ(result.problems.back(), "bad.json: 10 more problems not listed");
}

struct AcceptedCase {
  const char* name;
  std::string pointer;
  json value;
};

void PrintTo(const AcceptedCase& accepted, std::ostream* out) { *out << accepted.name; }

class AcceptedLevelTest : public ::testing::TestWithParam<AcceptedCase> {};

// The cases sit on the limits that the refused ones step over: 7 lanes here against 8 there, 999
// moves against 1000. A list of a hundred Red entries passes although the stage can ask for two
// stacks, because Blue, a goal colour, counts as a colour of the level too. A negative maxCount is
// accepted.
TEST_P(AcceptedLevelTest, IsAccepted) {
  const LevelLoadResult result = Load(Edited(GetParam().pointer, GetParam().value));
  EXPECT_TRUE(result.ok()) << ::testing::PrintToString(result.problems);
  EXPECT_TRUE(result.level.has_value());
}

// The limits themselves, and tables whose trailing zeros ask for nothing.
INSTANTIATE_TEST_SUITE_P(
    Limits, AcceptedLevelTest,
    ::testing::Values(
        AcceptedCase{"OneLane", "/levelData/gridRow", json(1)},
        AcceptedCase{"SevenLanes", "/levelData/gridRow", json(7)},
        AcceptedCase{"DepthThree", "/levelData/gridColoumn", json(3)},
        AcceptedCase{"DepthEight", "/levelData/gridColoumn", json(8)},
        AcceptedCase{"OneMove", "/movesCount", json(1)},
        AcceptedCase{"OneGoal", "/goals", json::parse(R"([{ "ItemType": "Red", "Value": 2 }])")},
        AcceptedCase{"GoalColourTwiceWithTheSameValue", "/goals",
                     json::parse(R"([{ "ItemType": "Red", "Value": 2 }, { "ItemType": "Red", "Value": 2 }])")},
        AcceptedCase{"GoalOfNothing", "/goals/0/Value", json(0)},
        AcceptedCase{"GoalValueAtItsLimit", "/goals/0/Value", json(999)},
        AcceptedCase{"MovesAtTheirLimit", "/movesCount", json(999)},
        AcceptedCase{"ColourListAtItsLimit", "/gridObjects",
                     json(std::vector<json>(100, json{{"ItemType", "Red"}}))},
        AcceptedCase{"AsManyStacksAsColours", "/stage/possibilities", json({30, 30, 40})},
        AcceptedCase{"TrailingZeros", "/stage/possibilities", json({50, 50, 0, 0, 0, 0, 0})},
        AcceptedCase{"LeadingZero", "/centerStage/possibilities", json({0, 100})},
        // The current cell takes what the front row offers and stops when no new colour is at hand.
        AcceptedCase{"CurrentCellAsksForMoreStacksThanColours", "/centerStage/possibilities",
                     json({25, 25, 25, 25})},
        AcceptedCase{"NegativeMaxCount", "/stage/maxCount", json(-7)}),
    [](const ::testing::TestParamInfo<AcceptedCase>& info) { return info.param.name; });

struct ColourCase {
  json written;
  ItemType colour;
};

void PrintTo(const ColourCase& colour, std::ostream* out) { *out << colour.written.dump(); }

class ColourTest : public ::testing::TestWithParam<ColourCase> {};

// The entry replaced is Red in the base level, so the LightGreen and DarkBlue cases show that the
// written value was really read.
TEST_P(ColourTest, IsReadByNameOrNumber) {
  const LevelLoadResult result = Load(Edited("/gridObjects/0/ItemType", GetParam().written));
  ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.problems);
  EXPECT_EQ(result.level->gridObjects[0].ItemType, GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(NamesAndNumbers, ColourTest,
                         ::testing::Values(ColourCase{json("Red"), ItemType::Red},
                                           ColourCase{json(0), ItemType::Red},
                                           ColourCase{json("LightGreen"), ItemType::LightGreen},
                                           ColourCase{json(8), ItemType::LightGreen},
                                           ColourCase{json("DarkBlue"), ItemType::DarkBlue},
                                           ColourCase{json(9), ItemType::DarkBlue}),
                         [](const ::testing::TestParamInfo<ColourCase>& info) {
                           // A dumped name would bring quotes into the test name, so the kind and
                           // the index are used: Name0, Number1, Name2. The index keeps them
                           // unique.
                           return (info.param.written.is_string() ? "Name" : "Number") +
                                  std::to_string(info.index);
                         });

struct MalformedCase {
  const char* name;
  std::string text;
  std::string position;
};

void PrintTo(const MalformedCase& malformed, std::ostream* out) { *out << malformed.name; }

class MalformedJsonTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedJsonTest, NamesTheLineAndColumn) {
  const LevelLoadResult result = LoadLevelFromText("level_002.json", GetParam().text);
  EXPECT_FALSE(result.level.has_value());
  ASSERT_EQ(result.problems.size(), 1u) << ::testing::PrintToString(result.problems);
  EXPECT_THAT(result.problems[0], StartsWith("level_002.json: " + GetParam().position + ": "));
}

// Lines and columns count from 1. In the missing-colon case two spaces, the three characters of
// "b" and a space put the 2 at column 7. Text that ends early is reported one past its last
// character: 12 characters on the line give column 13. For 1e999 the position is the last digit.
// The wide character makes column 10 where bytes would give 11. Strings with a NUL need their
// explicit length, or they would end there: 18 characters, the NUL and 7 letters make 26.
INSTANTIATE_TEST_SUITE_P(
    Syntax, MalformedJsonTest,
    ::testing::Values(
        MalformedCase{"MissingColon", "{\n  \"a\": 1,\n  \"b\" 2\n}", "line 3, column 7"},
        MalformedCase{"Empty", "", "line 1, column 1"},
        MalformedCase{"CutShort", "{\n  \"goals\": [", "line 2, column 13"},
        MalformedCase{"TrailingComma", "{\r\n  \"movesCount\": 20,\r\n}", "line 3, column 1"},
        // Columns count characters, not bytes.
        MalformedCase{"AfterAWideCharacter", "{ \"caf\xc3\xa9\" 1 }", "line 1, column 10"},
        MalformedCase{"IllFormedUtf8InAString", "{\n\"goals\": \"\xff\"}", "line 2, column 11"},
        MalformedCase{"StrayByte", "{\n\x80}", "line 2, column 1"},
        MalformedCase{"NumberTooLargeForADouble", "{\"movesCount\": 1e999}", "line 1, column 20"},
        // The parser would stop at the NUL and take the document before it.
        MalformedCase{"BytesAfterANul", std::string("{\"movesCount\": 20}\0garbage", 26), "line 1, column 19"},
        MalformedCase{"NulInAString", std::string("{\n\"go\0als\": 1}", 14), "line 2, column 4"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// The text is joined by hand because a json object cannot hold a key twice, and a plain
// json::parse would quietly keep one of the values.
TEST(LevelLoaderTest, RefusesAKeyWrittenTwiceInOneObject) {
  const std::string level = ValidLevel().dump();
  const std::string body = level.substr(1, level.size() - 2);
  // The second and third documents lack required fields, yet the repeated key is the one problem
  // reported. In the third, the k inside a[0] is no repeat, since keys are compared within one
  // object, and the nested object under j must not make the loader forget the k that came before
  // it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{" + body + ", \"movesCount\": 30}", "x.json: movesCount: written twice"},
      {"{\"goals\": [{\"ItemType\": 1}, {\"Value\": 1, \"Value\": 2}]}",
       "x.json: goals[1].Value: written twice"},
      {"{\"a\": [[1, {\"k\": 0}], {\"k\": 1, \"j\": {}, \"k\": 2}]}",
       "x.json: a[1].k: written twice"},
  };
  for (const auto& [text, problem] : cases)
    EXPECT_EQ(LoadLevelFromText("x.json", text).problems, std::vector<std::string>{problem})
        << text;
}

TEST(LevelLoaderTest, DescribesTheSyntaxErrorInPrintableText) {
  // The byte 0xfe stands at column 7, after the brace, the three characters of "a", the colon and
  // a space. The message must spell it out as four printable characters.
  const LevelLoadResult result = LoadLevelFromText("x.json", "{\"a\": \xfe\xff}");
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0],
            "x.json: line 1, column 7: syntax error while parsing value - invalid literal; last "
            "read: '\"a\": \\xfe'");
}

TEST(LevelLoaderTest, RefusesDeepNestingWithoutRunningOutOfStack) {
  // A reader that called itself once for each bracket would need 200,000 frames and run out of
  // stack.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const std::string level = ValidLevel().dump();
  // Hangs the nesting under an unknown key of an otherwise valid level, so the key is the one
  // problem expected.
  const std::string nested = level.substr(0, level.size() - 1) + ", \"deep\": " + deep + "}";
  const LevelLoadResult result = LoadLevelFromText("deep.json", nested);
  EXPECT_EQ(result.problems, std::vector<std::string>{"deep.json: deep: unknown field"});
  EXPECT_FALSE(LoadLevelFromText("deep.json", deep).ok());
}

TEST(LevelLoaderTest, CutsLongValuesInMessagesOnACharacterBoundary) {
  std::string longName;
  // Twenty two-byte characters make 40 bytes. The message keeps 32 of them, which is 16 whole
  // characters, before the dots; an odd count would split one.
  for (int i = 0; i < 20; ++i) longName += "\xc3\xa9";
  const LevelLoadResult result = Load(Edited("/goals/0/ItemType", json(longName)));
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0], "bad.json: goals[0].ItemType: \"" + longName.substr(0, 32) +
                                    "...\" is not a disk colour (Red to DarkBlue, or 0 to 9)");
}

// Whatever the bytes, the loader answers with a level or with problems, each one line naming the
// file; never both, never neither, never a crash.
TEST(LevelLoaderTest, AnswersEveryMangledFileWithALevelOrOneLineProblems) {
  const std::string original = ValidLevel().dump(2);
  // The fixed seed repeats the same edits on each run with one standard library; another library's
  // distributions may pick others.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> position(0, original.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> edits(1, 4);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = original;
    for (int edit = edits(random); edit > 0; --edit)
      text[position(random)] = static_cast<char>(byte(random));
    const LevelLoadResult result = LoadLevelFromText("fuzz.json", text);
    // ok() and the presence of a level must agree both ways, so a caller may test either.
    ASSERT_EQ(result.ok(), result.level.has_value());
    if (!result.ok()) ++refused;
    for (const std::string& problem : result.problems) {
      ASSERT_THAT(problem, StartsWith("fuzz.json: "));
      ASSERT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
  }
  // Nearly every edit breaks the syntax or a rule; a few land on harmless bytes.
  EXPECT_GT(refused, 2500);
  // At least one mangled text has to load, so a loader that refused everything would fail here.
  EXPECT_LT(refused, 3000);
}

// What an accepted level promises the play code.
void ExpectWithinLimits(const Level& level) {
  namespace limits = level_limits;
  EXPECT_GE(level.levelData.gridRow, limits::kMinLanes);
  EXPECT_LE(level.levelData.gridRow, limits::kMaxLanes);
  EXPECT_GE(level.levelData.gridColoumn, limits::kMinDepth);
  EXPECT_LE(level.levelData.gridColoumn, limits::kMaxDepth);
  EXPECT_GE(level.movesCount, 0);
  EXPECT_LE(level.movesCount, limits::kMaxMoves);
  // Gathers the distinct colours of goals and list together, since both count towards the stacks a
  // board cell can be given.
  std::vector<ItemType> colours;
  for (std::size_t i = 0; i < level.goals.size(); ++i) {
    const GoalDefinition& goal = level.goals[i];
    EXPECT_TRUE(IsDiskColour(goal.ItemType));
    EXPECT_GE(goal.Value, 0);
    EXPECT_LE(goal.Value, limits::kMaxGoalValue);
    for (std::size_t j = 0; j < i; ++j) {
      if (level.goals[j].ItemType == goal.ItemType) {
        EXPECT_EQ(level.goals[j].Value, goal.Value);
      }
    }
    if (std::count(colours.begin(), colours.end(), goal.ItemType) == 0) colours.push_back(goal.ItemType);
  }
  EXPECT_GE(level.goals.size(), 1u);
  // A failed ASSERT leaves this helper, not the calling test, and needs the helper to return void.
  ASSERT_FALSE(level.gridObjects.empty());
  EXPECT_LE(level.gridObjects.size(), 100u);
  for (const BaseObjectDefinition& entry : level.gridObjects) {
    EXPECT_TRUE(IsDiskColour(entry.ItemType));
    if (std::count(colours.begin(), colours.end(), entry.ItemType) == 0)
      colours.push_back(entry.ItemType);
  }
  for (const StageDefinition* table : {&level.stage, &level.centerStage}) {
    int total = 0;
    for (const std::int32_t entry : table->possibilities) {
      EXPECT_GE(entry, 0);
      total += entry;
    }
    EXPECT_EQ(total, 100);
  }
  const int colourCount = static_cast<int>(colours.size());
  // The stage table alone is held against the colours: the centre table may ask for more, as the
  // accepted [25, 25, 25, 25] with three colours shows.
  EXPECT_LE(MaxStackCount(level.stage), colourCount);
}

// Every place in the document, containers included.
std::vector<json::json_pointer> Places(const json& document) {
  std::vector<json::json_pointer> places;
  // Kept in a variable because items() refers to the json it is called on, which must outlive the
  // loop.
  const json leaves = document.flatten();
  for (const auto& [leaf, value] : leaves.items()) {
    // flatten() names leaves alone, so this climbs from each: /goals/0/Value adds itself, /goals/0
    // and /goals. The root is left out, as it has no parent to be erased from. Siblings share
    // parents, hence the search before adding.
    for (json::json_pointer at(leaf); !at.empty(); at = at.parent_pointer())
      if (std::find(places.begin(), places.end(), at) == places.end()) places.push_back(at);
  }
  return places;
}

// Edits whole values, so that the rules rather than the syntax are put to the test.
TEST(LevelLoaderTest, AcceptsOnlyLevelsWithinTheLimits) {
  const json original = ValidLevel();
  const std::vector<json::json_pointer> places = Places(original);
  // Mixes values on the limits, such as 7 and 999, with values just past them, wrong types and
  // tables that add up to 100. json::array spells out the one-element list, since plain braces
  // around a single json can be taken for the element itself.
  const std::vector<json> values = {0,
                                    1,
                                    2,
                                    3,
                                    5,
                                    7,
                                    8,
                                    9,
                                    10,
                                    -1,
                                    100,
                                    999,
                                    1000,
                                    4294967296,
                                    1.5,
                                    "Red",
                                    "Blue",
                                    "Green",
                                    "Dummy",
                                    "red",
                                    true,
                                    nullptr,
                                    json::array(),
                                    json::object(),
                                    {50, 50},
                                    {30, 30, 40},
                                    {25, 25, 25, 25},
                                    {100, 0},
                                    json::array({json{{"ItemType", "Green"}}}),
                                    json{{"ItemType", "Green"}, {"Value", 1}}};
  std::mt19937 random(99);
  std::uniform_int_distribution<std::size_t> place(0, places.size() - 1);
  // The range includes size() itself: that extra choice, 30 for these thirty values, means the
  // place is removed.
  std::uniform_int_distribution<std::size_t> value(0, values.size());
  std::uniform_int_distribution<int> edits(1, 3);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    json level = original;
    for (int edit = edits(random); edit > 0; --edit) {
      const json::json_pointer at = places[place(random)];
      const std::size_t choice = value(random);
      // Places an earlier edit removed or reshaped are left alone.
      if (!level.contains(at)) continue;
      if (choice < values.size()) {
        level[at] = values[choice];
        continue;
      }
      json& parent = level[at.parent_pointer()];
      if (parent.is_array()) {
        parent.erase(std::stoul(at.back()));
      } else {
        parent.erase(at.back());
      }
    }
    const LevelLoadResult result = LoadLevelFromText("edit.json", level.dump());
    ASSERT_EQ(result.ok(), result.level.has_value());
    if (!result.level) continue;
    ++accepted;
    // Adds the edited document to failures inside the helper, which cannot tell the round by
    // themselves.
    SCOPED_TRACE(level.dump());
    ExpectWithinLimits(*result.level);
  }
  // With too few accepted levels the limits would hardly be checked; with too many, the refusals
  // would not.
  EXPECT_GT(accepted, 100);
  EXPECT_LT(accepted, 2900);
}

}  // namespace
}  // namespace tenstack
