// The difficulty report: its figures are those of an evaluation of the same levels and seeds, its page
// stands alone with a chart per figure and a row per level, and its command line refuses what it cannot do.
#include "app/level_report.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/app_test_support.hpp"

namespace tenstack::app {
namespace {

// Runs the level report through the command line and inspects the files it leaves, then builds
// pages straight from made-up figures. The first test evaluates the same fixture levels a second
// time and compares the numbers with the report's JSON lines, which rests on equal seeds giving
// equal games. The page is checked by counting pieces of its markup, without parsing it. A test's
// files go into a temporary folder named after it, and the refusal tests inherit that folder to
// make sure no page turns up there.
const std::string kFixture = std::string(TENSTACK_FIXTURES_DIR) + "/levels/evaluation";

// A file that cannot be opened gives an empty string, so a missing report shows up in the caller's
// checks and not here.
std::string Read(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Matches do not overlap, as the search goes on behind the last one: "aa" is found once in "aaa".
// part must not be empty, or the position would never move on and the loop would not end.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class LevelReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tenstack_report_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was broken off may have left its files behind, and an old page could satisfy one
    // check or upset another.
    std::filesystem::remove_all(dir_);
    // The folder is made here because the command does not make it: an output path in a missing
    // folder is refused.
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

// Compares one player's part of a JSON line with the evaluated figures. Counts have to match
// exactly, while rates, means and seconds may differ in the last digits after their trip through
// text.
void ExpectFigures(const nlohmann::json& line, const LevelFigures& figures) {
  EXPECT_EQ(line["games"], figures.games);
  EXPECT_EQ(line["wins"], figures.wins);
  EXPECT_EQ(line["unfinished"], figures.unfinished);
  EXPECT_DOUBLE_EQ(line["winRate"].get<double>(), figures.winRate());
  EXPECT_DOUBLE_EQ(line["meanThrows"].get<double>(), figures.meanThrows);
  EXPECT_DOUBLE_EQ(line["meanMovesLeft"].get<double>(), figures.meanMovesLeft);
  EXPECT_DOUBLE_EQ(line["longestInputClosedSeconds"].get<double>(), figures.longestInputClosedSeconds);
  EXPECT_EQ(line["winsByMovesLeft"].get<std::vector<int>>(), figures.winsByMovesLeft);
}

TEST_F(LevelReportTest, FiguresAreThoseOfAnEvaluationOfTheSameLevelsAndSeeds) {
  constexpr int kSeeds = 3;
  constexpr std::uint64_t kFirstSeed = 40;
  const testing_support::RunResult run =
      testing_support::RunCommandLine({"--level-report", kFixture, "--out", Path("report.html"), "--json",
                                       Path("report.jsonl"), "--seeds", std::to_string(kSeeds), "--seed",
                                       std::to_string(kFirstSeed)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // 3 levels x 2 players x 3 seeds make 18 games.
  EXPECT_NE(run.err.find("3/3 levels, 18/18 games"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("levels: 3\ngames: 18\n"), std::string::npos) << run.out;

  const engine::Result<scenes::GameContent> content = LoadContent(kFixture);
  ASSERT_TRUE(content) << content.error();
  std::vector<EvaluationJob> jobs;
  // The bot's job comes before the casual player's for each level, so level index i finds its
  // figures at 2 * i and 2 * i + 1: the third level reads positions 4 and 5.
  for (int index = 0; index < 3; ++index)
    for (PlayerKind player : {PlayerKind::Bot, PlayerKind::Casual})
      jobs.push_back({content->levels[static_cast<std::size_t>(index)], index, player, kSeeds, kFirstSeed});
  auto evaluated = EvaluateLevels(jobs, content->theme, 1);
  ASSERT_TRUE(evaluated) << evaluated.error();

  std::istringstream lines(Read(Path("report.jsonl")));
  std::string text;
  // The colour counts are written out by hand, so the report's own counting is checked against
  // something independent of it.
  const int colours[] = {2, 3, 3};
  int index = 0;
  for (; std::getline(lines, text); ++index) {
    SCOPED_TRACE("level index " + std::to_string(index));
    // A line too many would index past the end of colours and of the levels, so the test stops
    // here first.
    ASSERT_LT(index, 3);
    const nlohmann::json line = nlohmann::json::parse(text);
    const Level& level = content->levels[static_cast<std::size_t>(index)];
    EXPECT_EQ(line["index"], index);
    EXPECT_EQ(line["level"], index + 1);
    EXPECT_EQ(line["lanes"], level.levelData.gridRow);
    EXPECT_EQ(line["depth"], level.levelData.gridColoumn);
    EXPECT_EQ(line["moves"], level.movesCount);
    EXPECT_EQ(line["colours"], colours[index]);
    EXPECT_EQ(line["goals"].size(), level.goals.size());
    // The index counts from 0 and level numbers from 1, so the band belongs to index + 1.
    const LevelTarget target = CurveBand(index + 1);
    EXPECT_DOUBLE_EQ(line["casualBand"][0].get<double>(), target.casualLeast);
    EXPECT_DOUBLE_EQ(line["casualBand"][1].get<double>(), target.casualMost);
    ExpectFigures(line["bot"], (*evaluated)[static_cast<std::size_t>(2 * index)]);
    ExpectFigures(line["casual"], (*evaluated)[static_cast<std::size_t>(2 * index + 1)]);
  }
  // The checks in the loop do not run for lines that are missing, so too short or empty a file is
  // caught here.
  EXPECT_EQ(index, 3);
}

TEST_F(LevelReportTest, ThePageStandsAloneWithAChartPerFigureAndARowPerLevel) {
  const testing_support::RunResult run =
      testing_support::RunCommandLine({"--level-report", kFixture, "--out", Path("report.html"), "--seeds", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string page = Read(Path("report.html"));
  // A reverse search limited to position 0 can match only at the very start, so this asks whether
  // the page begins with the text.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("</html>"), std::string::npos);
  // Win rates, throws and moves left, boards and colours, turn lengths.
  EXPECT_EQ(Count(page, "<svg "), 4);
  EXPECT_EQ(Count(page, "</svg>"), 4);
  // One term per chart, in the order named above: 2 lines for the win rates, 5 for throws and
  // moves left, 4 for boards and colours and 2 for turn lengths, 13 in all.
  EXPECT_EQ(Count(page, "<polyline class=\"series\""), 2 + 5 + 4 + 2);
  EXPECT_EQ(Count(page, "<rect class=\"band\""), 3);  // the win rates' band, one per level
  // The class name's closing quote is left out, so a row that is also marked as a miss still
  // counts.
  EXPECT_EQ(Count(page, "<tr class=\"level"), 3);
  EXPECT_EQ(Count(page, "<tr class=\"block\""), 1);
  // Nothing fetched from elsewhere.
  for (const char* outside : {"<script", "src=", "href=", "<link", "@import", "url("})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

// Sets the few fields the misses depend on. The rate follows from the counts, so Games(10, 6)
// stands for 60 %. The default turn of 3 s and no unfinished games cause no miss by themselves.
LevelFigures Games(int games, int wins, double longestSeconds = 3.0, int unfinished = 0) {
  LevelFigures figures;
  figures.games = games;
  figures.wins = wins;
  figures.unfinished = unfinished;
  figures.longestInputClosedSeconds = longestSeconds;
  return figures;
}

// misses is the complete list expected, in order; an empty one means the level fits.
struct MissCase {
  const char* name;
  LevelFigures bot;
  LevelFigures casual;
  std::vector<std::string> misses;
};

class ReportMissesTest : public ::testing::TestWithParam<MissCase> {};

TEST_P(ReportMissesTest, NameWhatTheLevelMissesAndMarkItsRow) {
  const MissCase& c = GetParam();
  ReportLevel level;
  // The band is set by hand to 50 to 80 %, so the table does not shift when the curve changes.
  level.target.casualLeast = 0.5;
  level.target.casualMost = 0.8;
  level.bot = c.bot;
  level.casual = c.casual;
  EXPECT_EQ(level.Misses(), c.misses);
  const std::string page = ReportPage({level}, {});
  // The closing quote and bracket belong to the search text, so a row without the mark is not
  // counted. There is one level, hence one row at most, however many misses it has.
  EXPECT_EQ(Count(page, "<tr class=\"level miss\">"), c.misses.empty() ? 0 : 1);
  for (const std::string& miss : c.misses) EXPECT_NE(page.find(miss), std::string::npos) << miss;
}

// The limits themselves still pass: 5 wins of 10 are inside the casual band and 4 are below it,
// and 9 of 10 are enough for the bot while 8 are not. Each of the other rows breaks one rule only,
// so its list names one miss.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportMissesTest,
    ::testing::Values(MissCase{"InTheBand", Games(10, 10), Games(10, 6), {}},
                      MissCase{"TheBandsEdgesCount", Games(10, 9), Games(10, 5), {}},
                      MissCase{"CasualBelow", Games(10, 10), Games(10, 4), {"casual below its band"}},
                      MissCase{"CasualAbove", Games(10, 10), Games(10, 9), {"casual above its band"}},
                      MissCase{"BotBelowNinety", Games(10, 8), Games(10, 6), {"bot below 90 %"}},
                      MissCase{"ALongTurn", Games(10, 10), Games(10, 6, 6.5), {"a throw over 6 s"}},
                      MissCase{"UnfinishedGames", Games(10, 10), Games(10, 6, 3.0, 1), {"unfinished games"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An argument that begins with @ stands for a path in the test's folder. The table is built before
// any test runs, when that folder is not known yet, so the test puts the path in.
struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  const char* says;
};

// The folder comes from LevelReportTest and the row from the parameter interface. TestWithParam
// would bring in Test a second time, as LevelReportTest already derives from it.
class ReportRefusalTest : public LevelReportTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ReportRefusalTest, SaysWhyAndWritesNothing) {
  const RefusalCase& c = GetParam();
  // The row is read through a const reference, so the paths are filled in on a copy.
  std::vector<std::string> args = c.args;
  for (std::string& arg : args)
    if (arg.rfind("@", 0) == 0) arg = Path(arg.substr(1));
  const testing_support::RunResult run = testing_support::RunCommandLine(args);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  // The rows use this name for the page, so one begun in the test's folder before the refusal
  // would be found here.
  EXPECT_FALSE(std::filesystem::exists(Path("r.html")));
}

// The rows cover options that are missing, out of range or given to the wrong command, and paths
// that cannot be used. In the last row the page's folder does not exist, so the report fails on
// writing, and one seed keeps the run short.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportRefusalTest,
    ::testing::Values(
        RefusalCase{"NoOut", {"--level-report", kFixture}, "--level-report needs --out FILE.html"},
        RefusalCase{"NoSeeds", {"--level-report", kFixture, "--out", "@r.html", "--seeds", "0"}, "--seeds: Value 0 not in range"},
        RefusalCase{"OutElsewhere", {"--out", "@r.html", "--soak", "1"}, "--out does nothing with --soak"},
        RefusalCase{"WriteStarsElsewhere", {"--write-stars", "--soak", "1"}, "--write-stars does nothing with --soak"},
        RefusalCase{"BadFolder", {"--level-report", "/nonexistent/levels", "--out", "@r.html"}, "/nonexistent/levels"},
        RefusalCase{"UnwritableOut", {"--level-report", kFixture, "--out", "@missing/r.html", "--seeds", "1"},
                    "cannot write"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenstack::app
