// The plain reader gives every level file the loader would give, and declines (leaving the file to the
// JSON reader) everything else: whatever the text, loading it gives the JSON reader's level and problems.
#include "core/plain_level_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/level_loader.hpp"

namespace tenstack {
namespace {

namespace fs = std::filesystem;

// Leaves out `contentHash`, which `ExpectLoadedAsThroughJson` compares on its own.
bool SameLevel(const Level& a, const Level& b) {
  // Passing both end iterators makes lists of different length unequal instead of reading past the
  // shorter one.
  const auto sameGoals = std::equal(a.goals.begin(), a.goals.end(), b.goals.begin(), b.goals.end(),
                                    [](const GoalDefinition& x, const GoalDefinition& y) { return x.ItemType == y.ItemType && x.Value == y.Value; });
  const auto sameColours = std::equal(a.gridObjects.begin(), a.gridObjects.end(), b.gridObjects.begin(), b.gridObjects.end(),
                                      [](const BaseObjectDefinition& x, const BaseObjectDefinition& y) { return x.ItemType == y.ItemType; });
  return sameGoals && sameColours && a.movesCount == b.movesCount && a.levelData.gridRow == b.levelData.gridRow &&
         a.levelData.gridColoumn == b.levelData.gridColoumn && a.stage.maxCount == b.stage.maxCount &&
         a.stage.possibilities == b.stage.possibilities && a.centerStage.maxCount == b.centerStage.maxCount &&
         a.centerStage.possibilities == b.centerStage.possibilities && a.stars == b.stars;
}

// Loading the text answers as the JSON reader does.
void ExpectLoadedAsThroughJson(const std::string& text) {
  // Both calls get the same file name, so a problem that mentions it can't differ for that reason
  // alone.
  const LevelLoadResult loaded = LoadLevelFromText("level.json", text);
  const LevelLoadResult json = LoadLevelThroughJson("level.json", text);
  EXPECT_EQ(loaded.problems, json.problems) << text;
  // Stops here on a mismatch, because the block below dereferences both levels after testing only
  // one. When neither has a level, equal problems are all that is asked.
  ASSERT_EQ(loaded.level.has_value(), json.level.has_value()) << text;
  if (loaded.level) {
    EXPECT_TRUE(SameLevel(*loaded.level, *json.level)) << text;
    // A kept level in play is matched to its file by this hash, whichever reader read the file.
    EXPECT_EQ(loaded.level->contentHash, json.level->contentHash) << text;
    // Two hashes left at zero would pass the comparison above, so zero is ruled out separately.
    EXPECT_NE(loaded.level->contentHash, 0u) << text;
  }
  // What the plain reader takes, the JSON reader takes too.
  if (ReadPlainLevel(text)) {
    // The reverse isn't required: the plain reader may decline a text that the JSON reader
    // accepts, as the file is then left to that reader.
    EXPECT_TRUE(json.ok()) << text;
  }
}

// Binary mode keeps line endings as they are in the file, so both readers see its exact bytes. A
// file that can't be opened gives an empty string, not an error.
std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The variants below search for pieces of this text, spaces and line breaks included, so a change
// to its layout can leave them with nothing to replace. The values matter too: the star cases
// depend on the 20 moves.
const char* const kPlain = R"({
  "goals": [
    { "ItemType": "Blue", "Value": 4 },
    { "ItemType": "Red", "Value": 4 }
  ],
  "gridObjects": [
    { "ItemType": "Blue" },
    { "ItemType": 0 },
    { "ItemType": "Yellow" }
  ],
  "movesCount": 20,
  "levelData": { "gridRow": 5, "gridColoumn": 4 },
  "stage": { "maxCount": 2, "possibilities": [70, 30] },
  "centerStage": { "maxCount": 1, "possibilities": [100] }
})";

TEST(PlainLevelReaderTest, ReadsEveryShippedLevelAsTheJsonReaderDoes) {
  int read = 0;
  // Each entry of the directory is taken for a level, so any other file put there makes this test
  // fail.
  for (const fs::directory_entry& entry : fs::directory_iterator(DefaultLevelDirectory())) {
    const std::string text = FileText(entry.path());
    // The loader is given a fixed name, so this trace is what tells which file failed.
    SCOPED_TRACE(entry.path().filename().string());
    const std::optional<Level> plain = ReadPlainLevel(text);
    const LevelLoadResult json = LoadLevelThroughJson("level.json", text);
    ASSERT_TRUE(plain.has_value());
    ASSERT_TRUE(json.ok());
    EXPECT_TRUE(SameLevel(*plain, *json.level));
    ++read;
  }
  // Without a lower bound, an empty directory would pass with nothing compared.
  EXPECT_GE(read, 300);
  ASSERT_TRUE(ReadPlainLevel(kPlain).has_value());
  // The second grid object is written as the number 0, which must read as the same colour as the
  // name "Red".
  EXPECT_EQ(ReadPlainLevel(kPlain)->gridObjects[1].ItemType, ItemType::Red);
}

struct Variant {
  // Becomes the last part of the test's name, so it must be unique and hold only letters and
  // digits.
  const char* name;
  // Only the first match is replaced: `"maxCount": 2` changes the stage's table.
  const char* from;
  // A `std::string` because one variant holds a NUL byte, at which a C string would end.
  std::string to;
  bool plain;  // still read by the plain reader
};

class PlainLevelVariantTest : public ::testing::TestWithParam<Variant> {};

// Each variant changes the plain text in one place; the file loads as through the JSON reader, and the
// plain reader takes only what is still plain and valid.
TEST_P(PlainLevelVariantTest, LoadsAsThroughJson) {
  const Variant& v = GetParam();
  std::string text = kPlain;
  const std::size_t at = text.find(v.from);
  // `replace` would throw at `npos`, so a piece that isn't found ends the test here and is named.
  ASSERT_NE(at, std::string::npos) << v.from;
  text.replace(at, std::string(v.from).size(), v.to);
  // Comparing the loaded levels alone wouldn't show which reader did the work, so the plain
  // reader's own answer is checked first.
  EXPECT_EQ(ReadPlainLevel(text).has_value(), v.plain) << text;
  ExpectLoadedAsThroughJson(text);
}

// The star cases mark the limits with 20 moves: `two` of 1 and `three` of 19 are taken, while a
// `two` of 0, a `three` of 20, or 9 before 5 is declined. Two goals of one colour are taken when
// both ask for 4, but not when they ask for 4 and 5. Repeating a key is declined even when both
// values are the same.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainLevelVariantTest,
    ::testing::Values(Variant{"FieldsInAnotherOrder", "\"movesCount\": 20,\n", "", false},
                      Variant{"CompactSpacing", "{ \"gridRow\": 5, \"gridColoumn\": 4 }", "{\"gridColoumn\":4,\"gridRow\":5}", true},
                      Variant{"ASpaceInsideAName", "\"Yellow\"", "\"Yellow \"", false},
                      Variant{"AnEscapedName", "\"Yellow\"", "\"Yell\\u006fw\"", false},
                      Variant{"AWholeNumberWithAPoint", "\"movesCount\": 20", "\"movesCount\": 20.0", false},
                      Variant{"AnExponent", "\"movesCount\": 20", "\"movesCount\": 2e1", false},
                      Variant{"ALeadingZero", "\"movesCount\": 20", "\"movesCount\": 020", false},
                      Variant{"ANegativeMaxCount", "\"maxCount\": 2", "\"maxCount\": -2", false},
                      Variant{"AHugeMaxCount", "\"maxCount\": 2", "\"maxCount\": 99999999999", false},
                      Variant{"MovesOutOfRange", "\"movesCount\": 20", "\"movesCount\": 0", false},
                      Variant{"ADuplicateKey", "\"movesCount\": 20,", "\"movesCount\": 20, \"movesCount\": 21,", false},
                      Variant{"AnUnknownKey", "\"movesCount\": 20,", "\"movesCount\": 20, \"note\": 1,", false},
                      Variant{"AMissingKey", "\"movesCount\": 20,", "", false},
                      Variant{"ADummyColour", "\"Yellow\"", "\"Dummy\"", false},
                      Variant{"AColourNumberTooHigh", "{ \"ItemType\": 0 }", "{ \"ItemType\": 10 }", false},
                      Variant{"GoalsOfOneColourUnlike", "{ \"ItemType\": \"Red\", \"Value\": 4 }", "{ \"ItemType\": \"Blue\", \"Value\": 5 }", false},
                      Variant{"GoalsOfOneColourAlike", "{ \"ItemType\": \"Red\", \"Value\": 4 }", "{ \"ItemType\": \"Blue\", \"Value\": 4 }", true},
                      Variant{"NoGoals", "{ \"ItemType\": \"Blue\", \"Value\": 4 },\n    { \"ItemType\": \"Red\", \"Value\": 4 }", "", false},
                      Variant{"ATableNotAHundred", "[70, 30]", "[70, 20]", false},
                      Variant{"MoreStacksThanColours", "[70, 30]", "[70, 20, 5, 5]", false},
                      Variant{"ATrailingComma", "[70, 30]", "[70, 30,]", false},
                      Variant{"TextAfterTheDocument", "\n}", "\n} x", false},
                      Variant{"ANulByteAfterTheDocument", "\n}", std::string("\n}\0", 3), false},
                      Variant{"AByteOrderMark", "{\n  \"goals\"", "\xEF\xBB\xBF{\n  \"goals\"", false},
                      Variant{"AComment", "\"movesCount\": 20,", "\"movesCount\": 20, // twenty\n", false},
                      Variant{"StarThresholds", "[100] }\n", "[100] },\n  \"stars\": { \"two\": 5, \"three\": 9 }\n", true},
                      Variant{"StarThresholdsFirst", "{\n  \"goals\"", "{ \"stars\": { \"three\": 19, \"two\": 1 },\n  \"goals\"", true},
                      Variant{"StarThresholdsOutOfOrder", "[100] }\n", "[100] },\n  \"stars\": { \"two\": 9, \"three\": 5 }\n", false},
                      Variant{"StarThresholdsAtTheMoves", "[100] }\n", "[100] },\n  \"stars\": { \"two\": 5, \"three\": 20 }\n", false},
                      Variant{"StarThresholdsForNoMoveLeft", "[100] }\n", "[100] },\n  \"stars\": { \"two\": 0, \"three\": 5 }\n", false},
                      Variant{"StarThresholdsWithoutThree", "[100] }\n", "[100] },\n  \"stars\": { \"two\": 5 }\n", false},
                      Variant{"StarThresholdsTwice", "[100] }\n", "[100] },\n  \"stars\": { \"two\": 5, \"three\": 9 },\n  \"stars\": { \"two\": 5, \"three\": 9 }\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes changed at random in a plain file: whatever comes of it loads as through the JSON reader.
TEST(PlainLevelReaderTest, AnyChangedTextLoadsAsThroughJson) {
  // The seed is fixed and the values are used only through remainders, not through a library
  // distribution, so each run tries the same texts.
  std::mt19937 random(12345);
  const std::string plain = kPlain;
  // JSON punctuation, digits and letters found in the plain text, so a changed file can still come
  // close to a valid one.
  const std::string alphabet = "{}[],:\" 0123456789.-eE\\abRBlue\n";
  for (int round = 0; round < 3000; ++round) {
    // Each round starts again from the plain text, so changes never pile up beyond three.
    std::string text = plain;
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int c = 0; c < changes; ++c) {
      // The size is read again for each change, as the one before may have altered it. It can't
      // reach zero, since at most three bytes are erased from a much longer text.
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text[at] = alphabet[random() % alphabet.size()]; break;
        case 1: text.erase(at, 1); break;
        default: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
      }
    }
    ExpectLoadedAsThroughJson(text);
    // An `ASSERT` in the helper returns only from the helper, so the loop has to look for the
    // failure itself; the first bad text is printed and the rest are skipped.
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace tenstack
