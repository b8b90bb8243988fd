// A level in play survives the game being closed, killed or reloaded: real sessions on the shipped
// levels, with a save file, ended between turns and started again on the same save.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/app_test_support.hpp"
#include "app/command_player.hpp"
#include "core/kept_level.hpp"
#include "play/level_manager.hpp"
#include "engine/log.hpp"
#include "engine/storage.hpp"
#include "play/board_snapshot.hpp"
#include "play/level_keeper.hpp"

namespace tenstack::app {
namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessGame;

ScriptCommand Command(ScriptCommandKind kind, int lane = 0) {
  ScriptCommand command;
  command.kind = kind;
  command.lane = lane;
  return command;
}

SessionSettings Settings(std::uint64_t seed, int level, const std::string& save) {
  SessionSettings settings = testing_support::QuietSettings(seed);
  settings.save = save;
  settings.sets.push_back({"level", std::to_string(level)});
  return settings;
}

std::optional<std::string> KeptText() { return engine::Storage::Current().GetText(kKeptLevelKey); }

// What the save would keep now, board, counts and random state: equal texts are equal games.
std::string GameAsKept() { return EncodeKeptLevel(LevelKeeper::Capture()); }

// One game, its throws' lanes drawn from a seeded sequence.
class Player {
 public:
  Player(const SessionSettings& settings, std::uint64_t laneSeed)
      : game_(testing_support::ShippedContent(), settings), lanes_(laneSeed) {}

  bool Start() { return game_.StepUntilInput(); }
  // Throws into the next drawn lane; returns it.
  int Throw() {
    const int lane = static_cast<int>(lanes_() % static_cast<unsigned>(BoardSnapshot::Read().width));
    CommandPlayer player(*game_.session);
    EXPECT_TRUE(player.Execute(Command(ScriptCommandKind::Throw, lane)).ok()) << game_.session->status().message;
    return lane;
  }
  void ThrowInto(int lane) {
    CommandPlayer player(*game_.session);
    EXPECT_TRUE(player.Execute(Command(ScriptCommandKind::Throw, lane)).ok()) << game_.session->status().message;
  }
  // Frames until input opens again; a minute of game time at most (a level that has ended never opens it).
  int FramesUntilInput() {
    constexpr int kMostFrames = 60 * 60;
    int frames = 0;
    while (!InputAccepted() && frames < kMostFrames && game_.session->Step()) ++frames;
    EXPECT_TRUE(InputAccepted()) << game_.session->status().message;
    return frames;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(game_.session->Step()) << game_.session->status().message;
  }
  GameSession& session() { return *game_.session; }

 private:
  HeadlessGame game_;
  std::mt19937 lanes_;
};

class SaveDir : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEnabled(true);
    dir_ = fs::temp_directory_path() /
           ("tenstack_resume_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Save(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

struct RoundTripCase {
  const char* name;
  int level;
  std::uint64_t seed;
  int turnsBeforeTheBreak;
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class ResumeRoundTripTest : public SaveDir, public ::testing::WithParamInterface<RoundTripCase> {};

// The game ends at a random frame of a throw (the break): the save still has the turn before it, and a
// game started on the save shows that turn and plays the same throw to the same end as the game that
// went on, although it was started with another seed.
TEST_P(ResumeRoundTripTest, AGameEndedBetweenTurnsGoesOnWithTheSameBoardAndTheSameNextThrow) {
  const RoundTripCase& c = GetParam();
  std::string keptAtTheBreak, boardAfterTheThrow;
  int throwFrames = 0, lane = 0;
  {
    Player straight(Settings(c.seed, c.level, ":memory:"), c.seed);
    ASSERT_TRUE(straight.Start());
    for (int turn = 0; turn < c.turnsBeforeTheBreak; ++turn) {
      straight.Throw();
      straight.FramesUntilInput();
    }
    keptAtTheBreak = GameAsKept();
    ASSERT_EQ(KeptText(), keptAtTheBreak);
    lane = straight.Throw();
    throwFrames = straight.FramesUntilInput();
    boardAfterTheThrow = GameAsKept();
  }
  const std::string save = Save("save.db");
  {
    Player broken(Settings(c.seed, c.level, save), c.seed);
    ASSERT_TRUE(broken.Start());
    for (int turn = 0; turn < c.turnsBeforeTheBreak; ++turn) {
      broken.Throw();
      broken.FramesUntilInput();
    }
    broken.ThrowInto(lane);
    std::mt19937 breakFrame(static_cast<unsigned>(c.seed));
    broken.Step(static_cast<int>(breakFrame() % static_cast<unsigned>(throwFrames)));
    ASSERT_FALSE(InputAccepted()) << "the break falls within the throw";
    EXPECT_EQ(KeptText(), keptAtTheBreak);
  }
  Player resumed(Settings(c.seed + 1000, c.level, save), c.seed + 1000);
  ASSERT_TRUE(resumed.Start());
  EXPECT_EQ(GameAsKept(), keptAtTheBreak);
  for (const GoalSnapshot& goal : BoardSnapshot::Read().goals) EXPECT_EQ(goal.shown, goal.pending);
  resumed.ThrowInto(lane);
  resumed.FramesUntilInput();
  EXPECT_EQ(GameAsKept(), boardAfterTheThrow);
  EXPECT_EQ(KeptText(), boardAfterTheThrow);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeRoundTripTest,
                         ::testing::Values(RoundTripCase{"FirstLevel", 0, 3, 2}, RoundTripCase{"LargestBoard", 10, 5, 3},
                                           RoundTripCase{"BeforeTheFirstThrow", 4, 8, 0},
                                           RoundTripCase{"LaterInALevel", 7, 21, 4}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

struct DropCase {
  const char* name;
  // Spoils a kept level of level 0, as JSON; the text as a whole for the unreadable case.
  std::function<void(nlohmann::json&)> spoil;
  int levelPlayed;
  const char* expected;  // in the log line
  friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

// `count` stacks of 3 disks, of the first two colours found on the kept board, taking turns.
nlohmann::json TowerOfTwoColours(const nlohmann::json& kept, int count) {
  std::vector<int> colours;
  for (const nlohmann::json& cell : kept["cells"])
    for (const nlohmann::json& stack : cell)
      if (colours.size() < 2 && (colours.empty() || colours[0] != stack[0].get<int>())) colours.push_back(stack[0].get<int>());
  nlohmann::json tower = nlohmann::json::array();
  for (int i = 0; i < count && colours.size() == 2; ++i) tower.push_back({colours[static_cast<std::size_t>(i % 2)], 3});
  return tower;
}

class DropKeptLevelTest : public SaveDir, public ::testing::WithParamInterface<DropCase> {};

// A kept level that does not fit is dropped with one log line; the level is drawn afresh, exactly as on
// a save that never kept one, and the rest of the save stays as it was.
TEST_P(DropKeptLevelTest, DropsItWithOneLineAndDrawsTheLevelAfresh) {
  const DropCase& c = GetParam();
  std::string kept, fresh;
  {
    Player first(Settings(4, 0, ":memory:"), 4);
    ASSERT_TRUE(first.Start());
    first.Throw();
    first.FramesUntilInput();
    kept = KeptText().value_or("");
  }
  {
    Player afresh(Settings(9, c.levelPlayed, ":memory:"), 9);
    ASSERT_TRUE(afresh.Start());
    fresh = GameAsKept();
  }
  nlohmann::json document = nlohmann::json::parse(kept);
  c.spoil(document);
  const std::string save = Save("save.db");
  {
    engine::OpenStoreResult opened = engine::OpenStore(save);
    opened.store.SetText(kKeptLevelKey, document.is_string() ? document.get<std::string>() : document.dump());
    opened.store.SetFloat("Currency", 650.0f);
  }
  engine::Log::ClearLines();
  Player played(Settings(9, c.levelPlayed, save), 9);
  ASSERT_TRUE(played.Start());
  std::vector<std::string> dropped;
  for (const std::string& line : engine::Log::Lines())
    if (line.find("kept level") != std::string::npos) dropped.push_back(line);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_NE(dropped[0].find(c.expected), std::string::npos) << dropped[0];
  EXPECT_EQ(GameAsKept(), fresh);
  EXPECT_EQ(engine::Storage::Current().GetFloat("Currency"), 650.0f);
  EXPECT_EQ(engine::Storage::Current().GetInt("level"), c.levelPlayed);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, DropKeptLevelTest,
    ::testing::Values(
        DropCase{"AnotherLevel", [](nlohmann::json&) {}, 1, "kept for level index 0 (number 1) and the progress is at level index 1"},
        DropCase{"ChangedLevelFile", [](nlohmann::json& k) { k["hash"] = "0123456789abcdef"; }, 0, "file has changed"},
        DropCase{"AnotherBoardSize", [](nlohmann::json& k) { k["lanes"] = 4; }, 0, "is not the level's 5 x 4"},
        DropCase{"AColourOutsideTheLevel", [](nlohmann::json& k) { k["cells"][0][0][0] = 9; }, 0,
                 "colour 9, which the level does not use"},
        DropCase{"BadVersion", [](nlohmann::json& k) { k["v"] = 2; }, 0, "format version 2"},
        DropCase{"Unreadable", [](nlohmann::json& k) { k = "{\"v\":1,\"cells\":"; }, 0, "unreadable"},
        DropCase{"AFieldMissing", [](nlohmann::json& k) { k.erase("random"); }, 0, "\"random\" is missing"},
        DropCase{"AStackThatNeverFinishesBuilding", [](nlohmann::json& k) { k["cells"][0][0][1] = 2147483647; }, 0,
                 "a stack of 2147483647 disks, and ten or more leave as groups"},
        DropCase{"ATowerOfStacks", [](nlohmann::json& k) { k["cells"][0] = TowerOfTwoColours(k, 500); }, 0,
                 "a board cell holds 500 stacks, and the level's hold at most"}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

class KeptLevelEndsTest : public SaveDir {};

TEST_F(KeptLevelEndsTest, RestartClearsItAndTheLevelIsDrawnAgain) {
  Player player(Settings(6, 2, Save("save.db")), 6);
  ASSERT_TRUE(player.Start());
  player.Throw();
  player.FramesUntilInput();
  const std::optional<std::string> keptBeforeTheRestart = KeptText();
  ASSERT_TRUE(keptBeforeTheRestart);
  CommandPlayer commands(player.session());
  ASSERT_TRUE(commands.Execute(Command(ScriptCommandKind::Restart)).ok()) << player.session().status().message;
  ASSERT_TRUE(player.session().StepUntil(InputAccepted, 60.0));
  EXPECT_EQ(BoardSnapshot::Read().moves, LevelManager::instance->CurrentGridLevel->movesCount)
      << "a restarted level has all its moves back";
  EXPECT_NE(KeptText(), keptBeforeTheRestart);
  EXPECT_EQ(KeptText(), GameAsKept()) << "the restarted level's own first turn is kept";
}

TEST_F(KeptLevelEndsTest, AFinishedLevelLeavesNothingKept) {
  // The last move of level 2 (20 moves) is the only one left: its throw ends the level in a win or a loss.
  const std::string save = Save("save.db");
  std::string kept;
  {
    Player player(Settings(6, 2, save), 6);
    ASSERT_TRUE(player.Start());
    kept = KeptText().value_or("");
  }
  nlohmann::json document = nlohmann::json::parse(kept);
  document["moves"] = 1;
  {
    engine::OpenStoreResult opened = engine::OpenStore(save);
    opened.store.SetText(kKeptLevelKey, document.dump());
  }
  Player player(Settings(6, 2, save), 6);
  ASSERT_TRUE(player.Start());
  EXPECT_EQ(BoardSnapshot::Read().moves, 1);
  player.Throw();
  ASSERT_TRUE(player.session().StepUntil(GameFinished, 60.0));
  EXPECT_FALSE(engine::Storage::Current().HasKey(kKeptLevelKey));
}

// A game process killed with SIGKILL at a seeded turn, somewhere in the throw after it: the save holds a
// whole turn, the last one reported or the one after it, and a game on the save goes on from it.
TEST_F(SaveDir, ASigkilledGameGoesOnFromTheLastTurnItKept) {
  constexpr int kLevel = 10;
  constexpr std::uint64_t kSeed = 13;
  constexpr int kTurns = 6;
  std::vector<std::string> turns;  // what the save keeps at each turn boundary, the first current cell first
  {
    Player reference(Settings(kSeed, kLevel, ":memory:"), kSeed);
    ASSERT_TRUE(reference.Start());
    turns.push_back(KeptText().value_or(""));
    for (int turn = 0; turn < kTurns; ++turn) {
      reference.Throw();
      reference.FramesUntilInput();
      turns.push_back(KeptText().value_or(""));
    }
  }
  std::mt19937 seeds(7);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const std::string save = Save("killed-" + std::to_string(round) + ".db");
    const int killAfter = static_cast<int>(seeds() % kTurns);  // reports before the kill
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      Player game(Settings(kSeed, kLevel, save), kSeed);
      game.Start();
      for (int turn = 0; turn < kTurns; ++turn) {
        if (write(fds[1], "t", 1) != 1) _exit(1);
        game.Throw();
        game.FramesUntilInput();
      }
      if (write(fds[1], "t", 1) != 1) _exit(1);
      // Waits for the kill between turns, however late it comes.
      for (;;) game.Step(1);
    }
    close(fds[1]);
    int reported = 0;
    char report = 0;
    while (reported <= killAfter && read(fds[0], &report, 1) == 1) ++reported;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &report, 1) == 1) ++reported;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped before it was killed";

    engine::Log::ClearLines();
    Player resumed(Settings(kSeed + 1, kLevel, save), kSeed + 1);
    ASSERT_TRUE(resumed.Start());
    const std::string goesOnFrom = GameAsKept();
    // The boundary after the last report may have been kept before its report was written.
    const bool lastReported = goesOnFrom == turns[static_cast<std::size_t>(reported - 1)];
    const bool oneMore = static_cast<std::size_t>(reported) < turns.size() && goesOnFrom == turns[static_cast<std::size_t>(reported)];
    EXPECT_TRUE(lastReported || oneMore) << reported << " turns reported";
    for (const std::string& line : engine::Log::Lines()) EXPECT_EQ(line.find("kept level"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace tenstack::app
