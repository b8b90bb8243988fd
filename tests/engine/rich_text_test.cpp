/*
 * Checks how RichText cuts tagged text into runs, each a piece of visible text with an optional
 * colour. A table of cases feeds one parameterised test that compares the full list of runs, so
 * order, merging and dropped tags are checked together. Two plain tests then cover the text
 * without its tags and the colour a run takes from its label.
 */
#include "engine/rich_text.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
// 0x8D is 141 and 0xDE is 222, so the tag #8D00DE means about 0.553 red and 0.871 blue.
const Color kPurple{0x8D / 255.0f, 0, 0xDE / 255.0f, 1};

struct RichTextCase {
  std::string name;
  std::string text;
  std::vector<TextRun> runs;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const RichTextCase& c, std::ostream* os) { *os << c.name; }

class RichTextParseTest : public ::testing::TestWithParam<RichTextCase> {};

TEST_P(RichTextParseTest, SplitsTheTextIntoColouredRuns) {
  EXPECT_EQ(RichText(GetParam().text).runs(), GetParam().runs);
}

// The lambda turns the case names into test names, so they must be unique and hold only letters,
// digits or underscores. A run with nullopt has no colour of its own: it lies outside any
// well-formed tag.
INSTANTIATE_TEST_SUITE_P(
    Texts, RichTextParseTest,
    ::testing::Values(
        RichTextCase{"Plain", "Reach 12", {{"Reach 12", std::nullopt}}},
        RichTextCase{"Empty", "", {}},
        RichTextCase{"TaggedWords",
                     "Throw disks to <color=#8D00DE>form stacks of 10</color> or more",
                     {{"Throw disks to ", std::nullopt}, {"form stacks of 10", kPurple}, {" or more", std::nullopt}}},
        RichTextCase{"LowerCaseHex", "<color=#8d00de>x</color>", {{"x", kPurple}}},
        RichTextCase{"NestedTagsRestoreTheOuterColour",
                     "<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
                     {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", std::nullopt}}},
        RichTextCase{"UnclosedTagColoursToTheEnd", "go <color=#00FF00>now", {{"go ", std::nullopt}, {"now", kGreen}}},
        RichTextCase{"StrayCloseIsDropped", "a</color>b", {{"ab", std::nullopt}}},
        RichTextCase{"EmptyTagPairLeavesNoRun", "<color=#FF0000></color>x", {{"x", std::nullopt}}},
        RichTextCase{"SameColourInsideMerges", "<color=#FF0000>a<color=#FF0000>b</color></color>", {{"ab", kRed}}},
        RichTextCase{"AlphaInTheTag", "<color=#FF000080>x", {{"x", Color{1, 0, 0, 128 / 255.0f}}}},
        RichTextCase{"MalformedTagsStayAsText",
                     "<color=red>a <color=#12345>b <b>c < d",
                     {{"<color=red>a <color=#12345>b <b>c < d", std::nullopt}}},
        RichTextCase{"UnfinishedTagAtTheEnd", "x<color=#FF0000", {{"x<color=#FF0000", std::nullopt}}}),
    [](const auto& info) { return info.param.name; });

TEST(RichText, VisibleTextDropsTheTags) {
  EXPECT_EQ(RichText("<color=#FF0000>5</color> left").VisibleText(), "5 left");
}

// A run without a colour takes the label's colour whole. A coloured run keeps its own red, green
// and blue but follows the label's alpha: opaque green on a label at 0.5 comes out at 0.5.
TEST(RichText, RunColourFadesWithTheLabel) {
  Color label{0.2f, 0.3f, 0.4f, 0.5f};
  EXPECT_EQ(RunColor({"a", std::nullopt}, label), label);
  EXPECT_EQ(RunColor({"b", kGreen}, label), (Color{0, 1, 0, 0.5f}));
}

}  // namespace
}  // namespace engine
