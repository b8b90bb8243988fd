// The command line end to end, in process: options as main() would parse them, the shipped levels, and
// what the run writes and returns.
#include "app/headless_runner.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_test_support.hpp"
#include "app/options.hpp"
#include "play/turn_time_scale.hpp"

namespace tenstack::app {
namespace {

namespace fs = std::filesystem;

using testing_support::RunResult;

// Runs the command line against a directory that belongs to the current test alone. SetUp makes
// it, File hands out paths inside it, and TearDown deletes it with whatever the run left there, so
// scripts, saves and dumps never pass from one test to the next.
class HeadlessRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = "tenstack_runner_";
    name += ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterized test's name holds a slash, as in "TellsWhatTheTurnDid/NothingSent". Left in,
    // it would make a nested directory, and TearDown would remove only the inner one.
    std::replace(name.begin(), name.end(), '/', '_');
    name += '_';
    // The process id keeps two test processes that run the same test at the same time out of each
    // other's directory.
    name += std::to_string(::getpid());
    dir_ = fs::temp_directory_path() / name;
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns a path in the test's directory and writes the file only when there is text. Called
  // with a name alone it creates nothing, so a test can hand the path to the run as an output and
  // then check whether the run wrote it. The temporary stream closes at the end of its statement,
  // so the text is on disk before the path is returned.
  std::string File(const std::string& name, const std::string& text = {}) {
    const fs::path path = dir_ / name;
    if (!text.empty()) std::ofstream(path) << text;
    return path.string();
  }

  // `typed` becomes the run's standard input; with the default the input ends at once.
  static RunResult Start(std::vector<std::string> args, const std::string& typed = {}) {
    return testing_support::RunCommandLine(std::move(args), typed);
  }

  // parse throws on a missing, empty or broken file, so a dump that was never written fails the
  // test here and not at some later comparison.
  static nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
  }

  fs::path dir_;
};

// The arguments of a repeatable run: a fixed seed, a save held in memory that leaves nothing for
// the next run, and TUTORIAL1 set so that the onboarding does not limit the first throw to one
// lane. The exact moves, goals and lanes expected below depend on seed 3. DrivenRunTest::Show
// looks for --headless in here to take it out, so it has to stay in the list.
const std::vector<std::string> kQuiet = {"--headless", "--seed", "3", "--save", ":memory:", "--set", "TUTORIAL1=1"};

// Works on a copy, so kQuiet stays as it is for the next test, and puts the extra arguments after
// the common ones.
std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> args = kQuiet;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(HeadlessRunnerTest, AScriptedTurnSpendsAMoveAndTheDumpShowsTheBoard) {
  // Both paths are only named here; the script's dump commands create the files.
  const std::string before = File("before.json");
  const std::string after = File("after.json");
  const std::string script =
      File("turn.txt", "until input 30\ndump " + before + "\nthrow 2   # the middle lane\nuntil input\ndump " + after + "\n");
  // The throw line of the script carries a trailing # remark, so this run also shows that the
  // script reader drops one after a command.
  RunResult run = Start(With({"--script", script}));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  nlohmann::json first = ReadJson(before);
  nlohmann::json second = ReadJson(after);
  EXPECT_EQ(first["scene"], 1);
  EXPECT_TRUE(first["inputOpen"]);
  EXPECT_EQ(second["moves"], first["moves"].get<int>() - 1);
  EXPECT_GT(second["frame"].get<int>(), first["frame"].get<int>());
  EXPECT_EQ(first["levelNumber"], 1);
  EXPECT_EQ(first["gameState"], "Start");
  const nlohmann::json& grid = second["grid"];
  // The dump lists the grid as one flat array, so its length has to be width times height, with
  // empty places included.
  ASSERT_EQ(grid["cells"].size(), grid["width"].get<std::size_t>() * grid["height"].get<std::size_t>());
  // Looked at after the throw: a stack that was used up must be gone from its cell, not listed
  // with 0 disks, and no cell of this board may be left bare.
  for (const nlohmann::json& cell : grid["cells"]) {
    EXPECT_TRUE(cell["present"]) << cell;
    EXPECT_FALSE(cell["stacks"].empty()) << cell;
    for (const nlohmann::json& stack : cell["stacks"]) EXPECT_GT(stack["disks"].get<int>(), 0) << cell;
  }
  EXPECT_FALSE(second["currentCell"].empty());
  EXPECT_FALSE(second["goals"].empty());
  EXPECT_EQ(second["store"]["TUTORIAL1"], 1);
  EXPECT_EQ(second["events"][0]["event"], "levelStart");
  EXPECT_TRUE(second["labels"].is_array());
  EXPECT_TRUE(second["panels"].is_object());
}

TEST_F(HeadlessRunnerTest, TheStateAtExitGoesToTheDumpFile) {
  const std::string state = File("exit.json");
  RunResult run = Start(With({"--seconds", "2", "--dump-state", state}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json dumped = ReadJson(state);
  // The same state is printed to standard output and written to the file; the frame and time
  // compared below show that both were taken at the same moment.
  const nlohmann::json printed = nlohmann::json::parse(run.out);
  // Two seconds of game time: the level's opening plays several steps a frame.
  EXPECT_GE(dumped["time"].get<double>(), 2.0 - 1e-6);
  // The run stops after the frame that reaches two seconds, so it can pass them by no more than
  // one frame's steps. At four steps of 1/60 s a frame that is 4/60, or about 2.067 s at the
  // latest.
  EXPECT_LT(dumped["time"].get<double>(), 2.0 + TurnTimeScale::kOpeningScale / 60.0);
  EXPECT_GT(dumped["frame"].get<int>(), 0);
  // Two seconds at one step a frame would take 120 frames. Frames that play several steps bring
  // the count below that.
  EXPECT_LT(dumped["frame"].get<int>(), 120);
  EXPECT_EQ(printed["frame"], dumped["frame"]);
  EXPECT_EQ(printed["time"], dumped["time"]);
}

// A run throws twice and ends; a second run on the same save, with another seed, finds the level as the
// first one left it.
TEST_F(HeadlessRunnerTest, ASecondRunOnTheSameSaveGoesOnWithTheLevelTheFirstLeft) {
  // Only a path: the first run creates the save, and the second opens what it finds there.
  const std::string save = File("save.db");
  const std::string first = File("first.json");
  const std::string second = File("second.json");
  const std::string twoThrows = File("two.txt", "until input 30\nthrow 1\nuntil input\nthrow 3\nuntil input\ndump " + first + "\n");
  const std::string look = File("look.txt", "until input 30\ndump " + second + "\n");
  RunResult run = Start({"--headless", "--seed", "5", "--save", save, "--set", "TUTORIAL1=1", "--script", twoThrows});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // No --set this time, and another seed: the board and the moves have to come from the save, not
  // from the same random sequence played again.
  run = Start({"--headless", "--seed", "9", "--save", save, "--script", look});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json left = ReadJson(first);
  const nlohmann::json found = ReadJson(second);
  // Only what belongs to the level is compared. Frame and time count from the start of each run
  // and differ.
  for (const char* part : {"grid", "currentCell", "moves", "goals", "levelNumber"}) EXPECT_EQ(found[part], left[part]) << part;
  EXPECT_LT(found["frame"].get<int>(), left["frame"].get<int>()) << "the second run threw nothing";
}

TEST_F(HeadlessRunnerTest, TextPrintsTheBoardAfterEveryTurn) {
  // The script throws without waiting for open input first, so the run also depends on throw
  // managing that by itself.
  const std::string script = File("two.txt", "throw 0\nthrow 4\nuntil input\n");
  RunResult run = Start(With({"--script", script, "--text"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The first current cell, then one board per turn.
  std::size_t boards = 0;
  // The lane-number line under a board ends in "(lanes)", once per board, so counting that text
  // counts the boards printed.
  for (std::size_t at = run.out.find("(lanes)"); at != std::string::npos; at = run.out.find("(lanes)", at + 1)) ++boards;
  EXPECT_EQ(boards, 3u) << run.out;
  EXPECT_EQ(run.out.find("\x1b["), std::string::npos) << "no colours when the output is not a terminal";
}

TEST_F(HeadlessRunnerTest, TheBotPrintsOneLinePerFinishedLevel) {
  RunResult run = Start(With({"--autoplay", "2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(run.out);
  std::vector<nlohmann::json> results;
  // Each line is parsed by itself, so anything else printed among the results throws and fails the
  // test.
  for (std::string line; std::getline(lines, line);) results.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(results.size(), 2u) << run.out;
  // level is an index from 0, while number is the count shown to the player. They are separate
  // values: the recorded games below start at level 299 and still report number 1.
  EXPECT_EQ(results[0]["level"], 0);
  EXPECT_EQ(results[0]["number"], 1);
  for (const nlohmann::json& result : results) {
    EXPECT_TRUE(result["result"] == "win" || result["result"] == "fail") << result;
    EXPECT_GE(result["movesLeft"].get<int>(), 0);
    EXPECT_GT(result["frames"].get<int>(), 0);
    EXPECT_GT(result["throws"].get<int>(), 0);
  }
  // A win moves on to level 2; a loss plays level 1 again.
  EXPECT_EQ(results[1]["number"], results[0]["result"] == "win" ? 2 : 1);
}

TEST_F(HeadlessRunnerTest, TheBotPlaysTheSameGameForTheSameSeed) {
  RunResult first = Start(With({"--autoplay", "1"}));
  RunResult second = Start(With({"--autoplay", "1"}));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The whole line is compared, with its frame count, so a change in timing breaks this even when
  // the throws stay the same. Both runs save in memory, so the second does not continue the first.
  EXPECT_EQ(first.out, second.out);
}

// Games recorded from the bot on shipped levels: work on the frame loop, the interface or the checks must
// play them exactly so. A change meant to alter play (timing, levels, the bot) records them again. The
// checks watch the game and never steer it, however often they run.
TEST_F(HeadlessRunnerTest, TheBotPlaysTheRecordedGames) {
  struct RecordedGame {
    const char* level;
    const char* seed;
    bool checkEveryFrame;
    const char* line;
  };
  // The first row shows how the numbers fit: 7 throws and 13 moves left make the 20 moves level 0
  // starts with. The last two rows differ only in checkEveryFrame and expect the same line, which
  // shows that the checks do not disturb play.
  const std::vector<RecordedGame> games{
      {"0", "0", false, R"({"frames":1000,"level":0,"movesLeft":13,"number":1,"result":"win","throws":7})"},
      {"2", "1", false, R"({"frames":1055,"level":2,"movesLeft":16,"number":1,"result":"win","throws":6})"},
      {"5", "3", false, R"({"frames":2601,"level":5,"movesLeft":6,"number":1,"result":"win","throws":20})"},
      {"10", "2", false, R"({"frames":1473,"level":10,"movesLeft":18,"number":1,"result":"win","throws":7})"},
      {"299", "2", false, R"({"frames":2730,"level":299,"movesLeft":10,"number":1,"result":"win","throws":23})"},
      {"299", "2", true, R"({"frames":2730,"level":299,"movesLeft":10,"number":1,"result":"win","throws":23})"},
  };
  for (const RecordedGame& game : games) {
    SCOPED_TRACE(std::string("level ") + game.level + ", seed " + game.seed);
    // Spelled out instead of built with With, because each row brings its own seed.
    std::vector<std::string> args{"--headless", "--save",         ":memory:",      "--set", "TUTORIAL1=1", "--set",
                                  std::string("level=") + game.level, "--seed", game.seed, "--autoplay", "1"};
    if (game.checkEveryFrame) args.push_back("--check-every-frame");
    RunResult run = Start(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Compared as text, not as parsed JSON, so the order of the keys and the form of the numbers
    // count too.
    EXPECT_EQ(run.out, std::string(game.line) + "\n");
  }
}

TEST_F(HeadlessRunnerTest, TheTerminalGameThrowsTheTypedLanesAndQuitsAtTheEndOfInput) {
  // Of the five typed lines only 1 and 3 are throws. The empty line, the word and lane 7, on a
  // board of lanes 0 to 4, must cost nothing, which is why the moves go from 20 to 18 and no
  // further.
  RunResult run = Start(With({"--text"}), "1\n\nnine\n7\n3\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Type a lane number, or q to quit."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("There are lanes 0 to 4."), std::string::npos) << run.out;
  // Before each of the two throws and after the second.
  std::size_t boards = 0;
  for (std::size_t at = run.out.find("(lanes)"); at != std::string::npos; at = run.out.find("(lanes)", at + 1)) ++boards;
  EXPECT_EQ(boards, 3u) << run.out;
  EXPECT_NE(run.out.find("moves 18"), std::string::npos) << run.out;
}

// `u` takes the last throw back: the board and the moves before it come back, and the price is paid.
TEST_F(HeadlessRunnerTest, TheTerminalGameTakesTheLastThrowBackOnU) {
  // One throw, one undo that works, and one that has nothing left to undo.
  RunResult run = Start(With({"--text"}), "1\nu\nu\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::size_t offer = run.out.find("Type u to take the last throw back (100 coins).");
  ASSERT_NE(offer, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("moves 19", 0), std::string::npos) << run.out;
  // After the offer, the board is the first one again, and a second u has nothing to take back.
  const std::size_t first = run.out.find("level 1  moves 20");
  // Searched from the offer onwards, which comes after the throw, so this cannot find the opening
  // board again.
  const std::size_t back = run.out.find("level 1  moves 20", offer);
  ASSERT_NE(back, std::string::npos) << run.out;
  const std::size_t end = run.out.find("(lanes)", first);
  // Compares from the moves up to "(lanes)", which takes in the goals and every row of cells. What
  // stands under the board is left out, because the note on the order of stacks is printed only
  // the first time.
  EXPECT_EQ(run.out.substr(back, run.out.find("(lanes)", back) - back), run.out.substr(first, end - first));
  EXPECT_NE(run.out.find("The last throw is taken back."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("No throw to take back.", back), std::string::npos) << run.out;
}

TEST_F(HeadlessRunnerTest, TheTerminalGameNamesTheOnlyLaneTheFirstThrowMayTake) {
  // A first run: the onboarding takes its scripted throw over lane 3 only.
  RunResult run = Start({"--headless", "--seed", "3", "--save", ":memory:", "--text"}, "0\n3\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("form stacks of 10 or more to collect them: throw into lane 3."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("The first throw goes into lane 3."), std::string::npos) << run.out;
  // Lane 0 spent nothing; lane 3 spent the first move, and the hint is gone with the step.
  const std::size_t afterThrow = run.out.find("moves 19");
  ASSERT_NE(afterThrow, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("throw into lane", afterThrow), std::string::npos) << run.out;
}

// One row of the table: what is typed, and the report expected after one of its turns.
struct TurnLineCase {
  const char* name;
  const char* levels;  // a fixture's level folder, or the shipped levels
  const char* seed;
  const char* typed;
  // Counted over the whole run, so it goes on across levels: in TheLastMove the first throw wins
  // level 1, n is not a turn, and turn 2 is the first throw of level 2.
  int turn;  // the line after this turn, counting from 1
  const char* line;
};

class TerminalTurnLineTest : public HeadlessRunnerTest, public ::testing::WithParamInterface<TurnLineCase> {};

// After each throw one line tells the groups of ten it sent, what every goal still wants and the moves.
TEST_P(TerminalTurnLineTest, TellsWhatTheTurnDid) {
  const TurnLineCase& c = GetParam();
  std::vector<std::string> args = {"--headless", "--seed", c.seed, "--save", ":memory:", "--set", "TUTORIAL1=1", "--text"};
  // Null leaves --levels out, and the run plays the shipped levels.
  if (c.levels) {
    args.push_back("--levels");
    args.push_back(std::string(TENSTACK_FIXTURES_DIR) + "/levels/" + c.levels);
  }
  RunResult run = Start(args, c.typed);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);)
    if (line.find(" of ten") != std::string::npos) lines.push_back(line);
  // Guards the index below: a run that took fewer turns than the row expects fails with its output
  // and does not read past the end.
  ASSERT_GE(lines.size(), static_cast<std::size_t>(c.turn)) << run.out;
  EXPECT_EQ(lines[static_cast<std::size_t>(c.turn - 1)], c.line) << run.out;
}

// The group count and "1 move used" describe the last throw alone, while the goals and the moves
// left carry the whole level. In TwoGroupsToOneGoal the fourth throw sends two blue groups, so
// Blue goes from 4 to 2, and four throws leave 16 of 20 moves. In AGoalDone Blue and Red together
// are down by six groups although the fourth throw sent four, so earlier throws had sent the other
// two.
INSTANTIATE_TEST_SUITE_P(
    Table, TerminalTurnLineTest,
    ::testing::Values(
        TurnLineCase{"NothingSent", nullptr, "3", "0\n", 1, "No group of ten: Blue 4 left, Red 4 left; 1 move used, 19 left"},
        TurnLineCase{"TwoGroupsToOneGoal", nullptr, "3", "0\n0\n0\n0\n", 4,
                     "2 groups of ten: Blue 2 left, Red 4 left; 1 move used, 16 left"},
        TurnLineCase{"AGoalDone", nullptr, "3", "1\n1\n1\n1\n", 4,
                     "4 groups of ten: Blue 2 left, Red done; 1 move used, 16 left"},
        // Two yellow groups, a colour no goal wants.
        TurnLineCase{"GroupsOfAColourNoGoalWants", nullptr, "0", "1\n2\n3\n4\n", 4,
                     "2 groups of ten: Blue 4 left, Red 4 left; 1 move used, 16 left"},
        // The whole red board of 45 disks and the 5 thrown: the goal wanted one of the five groups.
        TurnLineCase{"TheWinningThrowAndGroupsBeyondTheGoal", "one_throw", "1", "1\n", 1,
                     "5 groups of ten: Red done; 1 move used, 2 left"},
        TurnLineCase{"TheLastMove", "one_throw", "1", "1\nn\n0\n", 2,
                     "4 groups of ten: Blue 16 left; 1 move used, 0 left"}),
    [](const auto& info) { return std::string(info.param.name); });

// Five lanes of cells that start with three stacks each and grow over sixty throws.
TEST_F(HeadlessRunnerTest, TheTerminalGameKeepsToEightyColumnsHoweverTallTheStacks) {
  std::string typed;
  // The lanes take turns, 0 to 4 and round again, so each is offered twelve throws and all the
  // piles grow, not just one.
  for (int turn = 0; turn < 60; ++turn) typed += std::to_string(turn % 5) + "\n";
  RunResult run = Start({"--headless", "--seed", "2", "--save", ":memory:", "--set", "TUTORIAL1=1", "--levels",
                         std::string(TENSTACK_FIXTURES_DIR) + "/levels/tall_stacks", "--text"},
                        typed);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream out(run.out);
  bool wrapped = false;  // some cell went on over a second line
  for (std::string line; std::getline(out, line);) {
    // size() counts bytes, so this holds as a width only while the output carries no colour codes,
    // as is the case when it does not go to a terminal.
    EXPECT_LE(line.size(), 80u) << line;
    // A row starts with its number, as in "0 | "; a line with a blank in that place continues the
    // row above it.
    wrapped = wrapped || line.rfind("  | ", 0) == 0;
  }
  EXPECT_TRUE(wrapped) << run.out;
  EXPECT_NE(run.out.find("Out of moves."), std::string::npos) << "the game should play to its end\n" << run.out;
}

// One answer to the restart question, with the text it must bring and the moves left at the end.
struct RestartCase {
  const char* name;
  const char* typed;
  const char* says;
  const char* boardAtEnd;  // the moves on the last board printed
};

class TerminalRestartTest : public HeadlessRunnerTest, public ::testing::WithParamInterface<RestartCase> {};

// `r` mid-level asks first: only `y` restarts (all moves back), any other answer plays on.
TEST_P(TerminalRestartTest, RestartsOnlyOnAYes) {
  const RestartCase& c = GetParam();
  RunResult run = Start(With({"--text"}), c.typed);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Restart this level? y/n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
  // The last "moves " belongs to the header of the last board. The report after a throw says "1
  // move used", without the s, so it is not picked up by mistake.
  const std::size_t lastBoard = run.out.rfind("moves ");
  ASSERT_NE(lastBoard, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(lastBoard, std::string(c.boardAtEnd).size()), c.boardAtEnd) << run.out;
  // The bottom-first order of a cell's stacks is told once, under the first board.
  const std::size_t order = run.out.find("stacks bottom first");
  ASSERT_NE(order, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("stacks bottom first", order + 1), std::string::npos) << run.out;
}

// The board starts with 20 moves and the first throw leaves 19. In Yes the 19 proves that the
// throw was made before the restart brought back 20. In AnotherLine the 3 is used up as the answer
// and is not thrown, so only lanes 1 and 2 cost a move: 18, not 17. Input that ends at the
// question counts as a no.
INSTANTIATE_TEST_SUITE_P(Table, TerminalRestartTest,
                         ::testing::Values(RestartCase{"Yes", "1\nr\ny\n", "moves 19", "moves 20"},
                                           RestartCase{"No", "1\nr\nn\n", "Playing on.", "moves 19"},
                                           RestartCase{"AnotherLine", "1\nr\n3\n2\n", "Playing on.", "moves 18"},
                                           RestartCase{"EndOfInput", "1\nr\n", "Playing on.", "moves 19"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One run with the status it must end with and the text it must leave on standard error.
struct ExitCase {
  const char* name;
  std::vector<std::string> args;
  const char* script;  // written to a file and passed with --script when set
  int exitCode;
  const char* mentions;
};

class ExitStatusTest : public HeadlessRunnerTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitStatusTest, EndsWithItsStatusAndSaysWhy) {
  const ExitCase& c = GetParam();
  std::vector<std::string> args = With(c.args);
  if (c.script) {
    args.push_back("--script");
    args.push_back(File("case.txt", c.script));
  }
  RunResult run = Start(args);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
}

// The statuses told apart here: 0 for a run that got through, 1 for input that cannot be used, 2
// for an until that was not reached in its time, and 3 for a check of the game that broke. Script
// errors name the line as an editor counts it: the blank line in BadScriptLine and the remark in
// LaneOffTheBoard both count, which gives 3 and 2. Asking for --stats without a window brings only
// a message, and the status stays 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ExitStatusTest,
    ::testing::Values(
        ExitCase{"ScriptRunsThrough", {}, "wait 0.5\nuntil input\n", 0, ""},
        ExitCase{"BadScriptLine", {}, "wait 1\n\nthrow left\n", 1, "case.txt:3: expected \"throw LANE\""},
        ExitCase{"LaneOffTheBoard", {}, "# five lanes\nthrow 5\n", 1, "case.txt:2: throw 5: the board has 5 lanes"},
        ExitCase{"BadSetValue", {"--set", "Currency=lots"}, nullptr, 1, "--set Currency=lots: the value is not a number"},
        ExitCase{"MissingLevels", {"--levels", "/nonexistent/levels"}, nullptr, 1, "/nonexistent/levels"},
        ExitCase{"UntilNotReached", {}, "until win 1\n", 2, "case.txt:1: until win: not reached within"},
        ExitCase{"ScreenshotNeedsAWindow", {}, "wait 0.5\nscreenshot shot.png\n", 1,
                 "case.txt:2: screenshot needs a window"},
        ExitCase{"ScreenshotOptionNeedsAWindow", {"--screenshot", "shot.png"}, nullptr, 1,
                 "--screenshot needs a window"},
        ExitCase{"StatsWithoutAWindowSaySo", {"--stats", "--frames", "2"}, nullptr, 0,
                 "--stats measures the window; a run without one has no frame times to print"},
        ExitCase{"StallDumpsTheState", {"--stall-seconds", "0.2"}, "wait 3\n", 3,
                 "input reopens after every turn"}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(HeadlessRunnerTest, ABrokenRunWritesTheStateToStandardErrorOrTheDumpFile) {
  const std::string script = File("stall.txt", "wait 3\n");
  RunResult toStderr = Start(With({"--stall-seconds", "0.2", "--script", script}));
  ASSERT_EQ(toStderr.exitCode, 3);
  // The state follows the message about the broken check, so the first brace starts the JSON.
  // Everything from there must parse, so nothing may be printed after it.
  const std::size_t json = toStderr.err.find('{');
  ASSERT_NE(json, std::string::npos) << toStderr.err;
  // The stall limit of 0.2 s runs out while input is still closed, and the dumped state has to
  // show exactly that.
  EXPECT_FALSE(nlohmann::json::parse(toStderr.err.substr(json))["inputOpen"]);

  const std::string state = File("broken.json");
  RunResult toFile = Start(With({"--stall-seconds", "0.2", "--script", script, "--dump-state", state}));
  ASSERT_EQ(toFile.exitCode, 3);
  // With a dump file given, the state goes there instead, and standard error keeps only the
  // message.
  EXPECT_EQ(toFile.err.find('{'), std::string::npos) << toFile.err;
  EXPECT_FALSE(ReadJson(state)["inputOpen"]);
}

TEST_F(HeadlessRunnerTest, AHeadlessRunRefusesAScriptWithAScreenshotBeforeItStarts) {
  // The script's first command would create this file, so its absence shows that the whole script
  // was refused before any of it was played.
  const std::string state = File("never.json");
  RunResult run = Start(With({"--script", File("shots.txt", "dump " + state + "\nscreenshot board.png\n")}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(fs::exists(state)) << "the script's first line ran";
}

// Stands in for a window: counts the frames it shows, records the screenshots it is asked for and the
// frame each shows, and is closed after a given frame when told to.
class FakeWindow final : public FrameHost {
 public:
  // Keeps a plain pointer and does not own the engine. It must be called before the first
  // AfterFrame, which reads through it.
  void Attach(engine::Engine& engine) override { engine_ = &engine; }
  // Returning false means the window is closed. With closedAfter 45 it still returns true when 44
  // frames have been shown, so exactly 45 are shown.
  bool BeforeFrame() override { return !closedAfter || shown < *closedAfter; }
  void AfterFrame() override {
    ++shown;
    // One engine frame per frame shown.
    if (engine_->framesPlayed() != shown) ++framesOutOfStep;
  }
  engine::Status WriteScreenshot(const std::string& path) override {
    // Noted before the result is decided, so a refused screenshot is recorded too. `shown` is the
    // number of the last frame that was shown.
    shots.emplace_back(path, shown);
    return writable ? engine::Status(engine::Ok()) : engine::Error("cannot write " + path + " (No space left on device)");
  }

  std::int64_t shown = 0;
  int framesOutOfStep = 0;
  std::optional<std::int64_t> closedAfter;
  bool writable = true;
  std::vector<std::pair<std::string, std::int64_t>> shots;

 private:
  engine::Engine* engine_ = nullptr;
};

// Runs the same options through RunDriven with a FakeWindow, so tests can count the frames shown
// and the pictures taken without a real window.
class DrivenRunTest : public HeadlessRunnerTest {
 protected:
  RunResult Show(std::vector<std::string> args, FakeWindow& window) {
    args = With(args);
    // With puts --headless in every list. Were it missing, find would return end(), which erase
    // must not be given.
    args.erase(std::find(args.begin(), args.end(), "--headless"));
    args.insert(args.begin(), "tenstack");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args has to be complete, program name
    // included, before this loop and must not change after it.
    for (std::string& arg : args) argv.push_back(arg.data());
    ParseResult parsed = ParseOptions(static_cast<int>(argv.size()), argv.data());
    EXPECT_FALSE(parsed.exitCode);
    EXPECT_FALSE(parsed.options.headless) << "a script or the bot plays in the window";
    std::ostringstream out, err;
    std::optional<ParsedScript> script = ReadScript(parsed.options, err);
    RunResult run;
    // ReadScript gives nothing when the script cannot be used and has then written to err; the run
    // ends with 1, as it does from the command line.
    run.exitCode = script ? RunDriven(parsed.options, *script, window, out, err) : 1;
    run.out = out.str();
    run.err = err.str();
    EXPECT_EQ(window.framesOutOfStep, 0);
    return run;
  }
};

TEST_F(DrivenRunTest, AScriptPlaysThroughTheWindowAndPhotographsTheFrameLastShown) {
  FakeWindow window;
  const std::string state = File("state.json");
  RunResult run = Show({"--script", File("turn.txt", "until input\nthrow 2\nscreenshot thrown.png\nwait 0.5\n"
                                                    "screenshot later.png\n"),
                        "--dump-state", state},
                       window);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(window.shots.size(), 2u);
  EXPECT_EQ(window.shots[0].first, "thrown.png");
  EXPECT_EQ(window.shots[1].first, "later.png");
  // No frame is stepped for a picture: the second is half a second of frames after the first.
  EXPECT_EQ(window.shots[1].second - window.shots[0].second, 30);
  // The script's last command is the screenshot, and the run ends there without showing another
  // frame.
  EXPECT_EQ(window.shots[1].second, window.shown);
  const nlohmann::json end = ReadJson(state);
  EXPECT_EQ(end["frame"], window.shown);
  EXPECT_EQ(end["moves"], 19) << "the throw went through the game's input";
}

// One way for a run to end normally, with the exact number of frames the window must have shown by
// then.
struct LengthCase {
  const char* name;
  std::vector<std::string> args;
  const char* script;  // passed with --script when set
  std::optional<std::int64_t> closedAfter;
  std::int64_t framesShown;
};

class RunLengthTest : public DrivenRunTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(RunLengthTest, EndsNormallyAfterItsFrames) {
  const LengthCase& c = GetParam();
  std::vector<std::string> args = c.args;
  if (c.script) {
    args.push_back("--script");
    args.push_back(File("case.txt", c.script));
  }
  FakeWindow window;
  window.closedAfter = c.closedAfter;
  RunResult run = Show(args, window);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(window.shown, c.framesShown);
}

// A script's wait counts 60 frames to the second even during the opening, so "wait 1" is 60
// frames, while --seconds counts game time and gets through half a second in 10. With --frames 150
// the script ends at 60 and the game goes on for 90 more. Where the length or the closed window
// cuts in, the "until win" that was not reached is no failure, and the status is still 0.
INSTANTIATE_TEST_SUITE_P(
    Table, RunLengthTest,
    ::testing::Values(LengthCase{"TheScriptsEndEndsTheRun", {}, "wait 1\n", std::nullopt, 60},
                      LengthCase{"TheGameGoesOnAfterTheScriptForTheLength", {"--frames", "150"}, "wait 1\n",
                                 std::nullopt, 150},
                      // Half a second of game time, in the level's opening, which plays four steps a frame.
                      LengthCase{"TheLengthCutsTheScriptShort", {"--seconds", "0.5"}, "wait 1\nuntil win\n",
                                 std::nullopt, 10},
                      LengthCase{"ClosingTheWindowStopsTheScript", {}, "wait 2\nuntil win\n", 45, 45},
                      LengthCase{"TheLengthCutsTheBotShort", {"--autoplay", "3", "--frames", "90"}, nullptr,
                                 std::nullopt, 90}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

TEST_F(DrivenRunTest, AScreenshotThatCannotBeWrittenStopsTheRunAsBadInput) {
  FakeWindow window;
  window.writable = false;
  RunResult run = Show({"--script", File("shot.txt", "wait 0.1\nscreenshot /nowhere/shot.png\nwait 1\n")}, window);
  EXPECT_EQ(run.exitCode, 1);
  // The message joins the script's file and line, the command as written, and the reason the
  // window gave.
  EXPECT_NE(run.err.find("shot.txt:2: screenshot /nowhere/shot.png: cannot write /nowhere/shot.png (No space left on device)"),
            std::string::npos)
      << run.err;
  // The wait of 0.1 s shows 6 frames. The count stays there because the run stops at the failed
  // screenshot and never begins the second wait.
  EXPECT_EQ(window.shown, 6);
}

TEST_F(HeadlessRunnerTest, BotAndScriptCannotBothDrive) {
  // Each would throw into the same game, so the pair is turned down with the status for bad input.
  EXPECT_EQ(Start(With({"--autoplay", "1", "--script", File("s.txt", "wait 1\n")})).exitCode, 1);
}

}  // namespace
}  // namespace tenstack::app
