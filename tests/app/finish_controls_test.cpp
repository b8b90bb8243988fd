// What the front ends do around a level's end, end to end through the command line: next and restart act
// only when their control shows, a win's finish flow runs to its end before the next level, the save's
// warnings reach standard error whoever drives the game, and any byte in the state's text is written.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/app_test_support.hpp"

namespace tenstack::app {
namespace {

namespace fs = std::filesystem;

using testing_support::RunResult;

// Two levels of one throw each: with --seed 1 the first is won by a throw into lane 1, the second lost.
const std::string kOneThrowLevels = std::string(TENSTACK_FIXTURES_DIR) + "/levels/one_throw";

class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = "tenstack_front_end_";
    name += ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string File(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name)) << text;
    return Path(name);
  }
  static nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
  }

  fs::path dir_;
};

// Whether the events hold the report of level 1's finish, as a win, before level 2 starts.
bool WinReportedBeforeLevelTwo(const nlohmann::json& events) {
  bool reported = false;
  for (const nlohmann::json& event : events) {
    if (event["event"] == "levelFinish" && event["level"] == "1") reported = event["completed"] == true;
    if (event["event"] == "levelStart" && event["level"] == "2") return reported;
  }
  return false;
}

struct FinishControlCase {
  const char* name;
  const char* script;  // played with --script; none: the terminal game, `typed` on its input
  const char* typed;
  int exitCode;
  const char* says;        // in standard error (script) or standard output (terminal game)
  int levelNumberAtExit;   // the level shown when the run ends
  bool winReported;        // level 1's win was reported before level 2 started
};

class FinishControlTest : public FrontEndTest, public ::testing::WithParamInterface<FinishControlCase> {};

TEST_P(FinishControlTest, ActsOnlyWhenItsControlShowsAndAfterTheFinishFlow) {
  const FinishControlCase& c = GetParam();
  const std::string state = Path("state.json");
  std::vector<std::string> args{"--headless", "--seed",     "1",     "--save", ":memory:", "--set", "TUTORIAL1=1",
                                "--levels",   kOneThrowLevels, "--dump-state", state};
  if (c.script) {
    args.push_back("--script");
    args.push_back(File("case.txt", c.script));
  } else {
    args.push_back("--text");
  }
  const RunResult run = testing_support::RunCommandLine(args, c.typed ? c.typed : "");
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err << run.out;
  EXPECT_NE((c.script ? run.err : run.out).find(c.says), std::string::npos) << run.err << run.out;
  const nlohmann::json dumped = ReadJson(state);
  EXPECT_EQ(dumped["levelNumber"], c.levelNumberAtExit) << dumped["events"];
  EXPECT_EQ(WinReportedBeforeLevelTwo(dumped["events"]), c.winReported) << dumped["events"];
}

INSTANTIATE_TEST_SUITE_P(
    Table, FinishControlTest,
    ::testing::Values(
        FinishControlCase{"ScriptNextMidLevel", "until input\nnext\n", nullptr, 1,
                          "case.txt:2: next: no next control is shown (it is on the win panel, once the level is won)",
                          1, false},
        FinishControlCase{"ScriptRestartOnTheWinPanel", "until input\nthrow 1\nuntil win 30\nrestart\n", nullptr, 1,
                          "case.txt:4: restart: no restart control is shown (there is one during play and on the "
                          "fail panel)",
                          1, false},
        FinishControlCase{"ScriptNextAfterTheWin", "until input\nthrow 1\nuntil win 30\nnext\nuntil input\n",
                          nullptr, 0, "", 2, true},
        FinishControlCase{"ScriptUndoBeforeAnyThrow", "until input\nundo\n", nullptr, 1,
                          "case.txt:2: undo: refused: No throw to take back", 1, false},
        FinishControlCase{"ScriptContinueMidLevel", "until input\ncontinue\n", nullptr, 1,
                          "case.txt:2: continue: no continue control is shown", 1, false},
        FinishControlCase{"ScriptContinueAfterALoss",
                          "until input\nthrow 1\nuntil win 30\nnext\nuntil input\nthrow 1\nuntil fail 30\ncontinue\n"
                          "until input\nthrow 1\n",
                          nullptr, 0, "", 2, true},
        FinishControlCase{"ScriptRestartDuringPlay", "until input\nrestart\nuntil input\n", nullptr, 0, "", 1, false},
        FinishControlCase{"ScriptRestartOnTheFailPanel",
                          "until input\nthrow 1\nuntil win 30\nnext\nuntil input\nthrow 1\nuntil fail 30\nrestart\n"
                          "until input\n",
                          nullptr, 0, "", 2, true},
        // The terminal game answers in its own words, never with a script's line and command.
        FinishControlCase{"TerminalNextMidLevel", nullptr, "n\nq\n", 0,
                          "> There is no next level yet: collect every goal first.\nlane 0-2", 1, false},
        FinishControlCase{"TerminalNextAfterTheWin", nullptr, "1\nn\nq\n", 0, "n = next level, m = levels, q = quit> ", 2, true},
        // The win tells what the panel shows: the coins earned and the stars (two moves were left).
        FinishControlCase{"TerminalWinShowsTheCoinsAndTheStars", nullptr, "1\nq\n", 0,
                          "Level complete!  +150 coins (650 in all)  **. 2 of 3 stars\n", 1, false},
        FinishControlCase{"TerminalRestartOnTheWinPanel", nullptr, "1\nr\nq\n", 0,
                          "> This level is won: type n for the next level.\nn = next level", 1, false},
        FinishControlCase{"TerminalNextAfterALoss", nullptr, "1\nn\n1\nn\nq\n", 0,
                          "> This level was lost: type r to play it again.\nc = continue, r = restart", 2, true},
        // After a loss nothing is left to lose: `r` retries without asking.
        FinishControlCase{"TerminalRetryAfterALoss", nullptr, "1\nn\n1\nr\nq\n", 0,
                          "c = continue, r = restart, m = levels, q = quit> \nlevel 2  moves 1", 2, true},
        FinishControlCase{"TerminalContinueAfterALoss", nullptr, "1\nn\n1\nc\nq\n", 0,
                          "Continue: 5 more moves for 300 coins (you have 650).\nc = continue, r = restart, m = levels, "
                          "q = quit> \nlevel 2  moves 5",
                          2, true},
        FinishControlCase{"TerminalContinueOnceATry", nullptr, "1\nn\n1\nc\n1\n1\n1\n1\n1\nc\nq\n", 0,
                          "Out of moves.\nr = restart, m = levels, q = quit> There is no continue on offer: it comes "
                          "when the moves run out, once a try.\n",
                          2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The save's and the events file's warnings go to standard error in every kind of run.
struct WarningCase {
  const char* name;
  std::vector<std::string> args;
  const char* typed;
  int exitCode;
  const char* says;
};

class SaveWarningTest : public FrontEndTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(SaveWarningTest, ReachesStandardError) {
  const WarningCase& c = GetParam();
  const std::string save = File("save.db", std::string(5000, 'x'));
  std::vector<std::string> args{"--headless", "--seed", "3", "--set", "TUTORIAL1=1"};
  for (const std::string& arg : c.args) args.push_back(arg == "SAVE" ? save : arg == "SCRIPT" ? File("s.txt", "wait 0.1\n") : arg);
  const RunResult run = testing_support::RunCommandLine(args, c.typed);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "the warning once, alone: " << run.err;
}

const char* const kMovedAside = "is not a valid save (it is not a SQLite database); kept it as";

INSTANTIATE_TEST_SUITE_P(
    Table, SaveWarningTest,
    ::testing::Values(WarningCase{"TerminalGame", {"--save", "SAVE", "--text"}, "q\n", 0, kMovedAside},
                      WarningCase{"Autoplay", {"--save", "SAVE", "--autoplay", "1"}, "", 0, kMovedAside},
                      WarningCase{"Script", {"--save", "SAVE", "--script", "SCRIPT"}, "", 0, kMovedAside},
                      WarningCase{"EventsOnAFullDisk",
                                  {"--save", ":memory:", "--autoplay", "1", "--events", "/dev/full"},
                                  "",
                                  1,
                                  "LocalEventsPublisher: writing the events file /dev/full failed"}),
    [](const auto& info) { return std::string(info.param.name); });

// A store key may hold any bytes; every text of the state is still whole JSON, the bad byte replaced.
TEST_F(FrontEndTest, AKeyThatIsNotUtf8IsWrittenInEveryStateText) {
  const std::string file = Path("exit.json");
  const std::string scripted = Path("scripted.json");
  const std::string badKey = "\xff\xfe";
  const std::vector<std::string> common{"--headless", "--save", ":memory:", "--set", badKey + "=1"};
  std::vector<std::string> timed = common;
  timed.insert(timed.end(), {"--frames", "2", "--dump-state", file});
  const RunResult printed = testing_support::RunCommandLine(timed);
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  std::vector<std::string> script = common;
  script.insert(script.end(), {"--script", File("dump.txt", "wait 0.1\ndump " + scripted + "\n")});
  ASSERT_EQ(testing_support::RunCommandLine(script).exitCode, 0);

  const std::string replaced = "\xef\xbf\xbd\xef\xbf\xbd";
  for (const nlohmann::json& state : {nlohmann::json::parse(printed.out), ReadJson(file), ReadJson(scripted)})
    EXPECT_EQ(state["store"].value(replaced, 0), 1) << state["store"];
}

}  // namespace
}  // namespace tenstack::app
