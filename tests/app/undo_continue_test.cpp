// Taking the last throw back and playing a lost level on: real sessions on the shipped levels and on two
// one-throw levels, through the controls the player taps (the script commands press the same ones).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/app_test_support.hpp"
#include "app/command_player.hpp"
#include "app/state_dump.hpp"
#include "core/kept_level.hpp"
#include "core/level_controller.hpp"
#include "engine/local_events_publisher.hpp"
#include "engine/storage.hpp"
#include "play/board_snapshot.hpp"
#include "play/level_keeper.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The first level is won by a throw into lane 1 with --seed 1; the second has one move and a goal no
// throw reaches, so that any throw loses it.
const std::string kOneThrowLevels = std::string(TENSTACK_FIXTURES_DIR) + "/levels/one_throw";
constexpr int kLostLevel = 1;
constexpr float kUndoPrice = 100.0f;
constexpr float kContinuePrice = 300.0f;

SessionSettings Settings(std::uint64_t seed, int level, const std::string& save = ":memory:") {
  SessionSettings settings = testing_support::QuietSettings(seed);
  settings.save = save;
  settings.sets.push_back({"level", std::to_string(level)});
  return settings;
}

scenes::GameContent OneThrowContent() {
  engine::Result<scenes::GameContent> content = LoadContent(kOneThrowLevels);
  return content ? std::move(*content) : scenes::GameContent{};
}

// What taking a throw back must return to: the board, the current cell, the moves and the goals as the
// state dump shows them, and everything the save keeps of the level, the random state included.
struct Turn {
  json dumped;
  std::string kept;
  friend bool operator==(const Turn&, const Turn&) = default;
  friend void PrintTo(const Turn& turn, std::ostream* os) { *os << turn.dumped.dump() << "\n" << turn.kept; }
};

class Game {
 public:
  explicit Game(const SessionSettings& settings, scenes::GameContent content = testing_support::ShippedContent())
      : game_(std::move(content), settings) {}

  bool Start() { return game_.StepUntilInput(); }
  RunStatus Run(ScriptCommandKind kind, int lane = 0) {
    ScriptCommand command;
    command.kind = kind;
    command.lane = lane;
    return CommandPlayer(*game_.session).Execute(command);
  }
  void Throw(int lane) { ASSERT_TRUE(Run(ScriptCommandKind::Throw, lane).ok()) << game_.session->status().message; }
  bool UntilInput() { return game_.session->StepUntil(InputAccepted, 60.0); }
  bool UntilFinish() { return game_.session->StepUntil([this] { return game_.session->invariants().finishEvents() > 0; }, 60.0); }
  void WaitForTheFinishFlow() { CommandPlayer(*game_.session).WaitForTheFinishFlow(); }

  Turn Now() const {
    const json state = DumpState(game_.session->engine());
    return {{{"grid", state["grid"]}, {"currentCell", state["currentCell"]}, {"moves", state["moves"]}, {"goals", state["goals"]}},
            EncodeKeptLevel(LevelKeeper::Capture())};
  }
  static float Currency() { return CanvasController::instance->Currency(); }
  static std::vector<int> Pending() {
    std::vector<int> pending;
    for (const GoalSnapshot& goal : BoardSnapshot::Read().goals) pending.push_back(goal.pending);
    return pending;
  }
  // The level-finish reports sent so far, true for a win.
  std::vector<bool> FinishReports() const {
    std::vector<bool> reports;
    const auto* local = dynamic_cast<const engine::LocalEventsPublisher*>(&engine::PublisherPackage::Current());
    for (const json& event : local->SentEvents())
      if (event["event"] == "levelFinish") reports.push_back(event["completed"].get<bool>());
    return reports;
  }
  GameSession& session() { return *game_.session; }

 private:
  testing_support::HeadlessGame game_;
};

bool Shown(const engine::Node* node) { return node != nullptr && node->activeInHierarchy(); }

struct UndoCase {
  const char* name;
  int level;
  std::uint64_t seed;
  // The throw taken back is the first that lowers a goal's pending count (to zero with `toZero`, the level
  // still in play), its lanes drawn from this seed.
  std::uint64_t laneSeed;
  bool toZero;
  friend void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }
};

class UndoTest : public ::testing::TestWithParam<UndoCase> {};

// The board before the throw comes back exactly, a goal's count raised again included, for the price; the
// same throw again plays to exactly the board the first one made.
TEST_P(UndoTest, RestoresTheTurnBeforeTheThrowAndTheSameThrowPlaysTheSameAgain) {
  const UndoCase& c = GetParam();
  Game game(Settings(c.seed, c.level));
  ASSERT_TRUE(game.Start());
  std::mt19937 lanes(static_cast<unsigned>(c.laneSeed));
  std::optional<Turn> before, after;
  int lane = 0;
  for (int turn = 0; turn < 60 && !after; ++turn) {
    const Turn now = game.Now();
    const std::vector<int> pendingBefore = Game::Pending();
    lane = static_cast<int>(lanes() % static_cast<unsigned>(BoardSnapshot::Read().width));
    game.Throw(lane);
    ASSERT_TRUE(game.UntilInput()) << "the level ended before the throw the case takes back";
    const std::vector<int> pending = Game::Pending();
    for (std::size_t i = 0; i < pending.size(); ++i)
      if (pending[i] < pendingBefore[i] && (!c.toZero || pending[i] == 0)) {
        before = now;
        after = game.Now();
      }
  }
  ASSERT_TRUE(after) << "no throw of the case lowered a goal";
  const float coins = Game::Currency();

  ASSERT_TRUE(game.Run(ScriptCommandKind::Undo).ok()) << game.session().status().message;
  ASSERT_TRUE(game.UntilInput());
  EXPECT_EQ(game.Now(), *before);
  EXPECT_FLOAT_EQ(Game::Currency(), coins - kUndoPrice);
  EXPECT_EQ(engine::Storage::Current().GetText(kKeptLevelKey), before->kept);
  for (const GoalSnapshot& goal : BoardSnapshot::Read().goals) EXPECT_EQ(goal.completed, goal.shown == 0);

  game.Throw(lane);
  ASSERT_TRUE(game.UntilInput());
  EXPECT_EQ(game.Now(), *after);
  EXPECT_TRUE(game.session().status().ok()) << game.session().status().message;
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoTest,
                         ::testing::Values(UndoCase{"FirstLevel", 0, 3, 3, false}, UndoCase{"LargestBoard", 10, 5, 5, false},
                                           UndoCase{"LaterLevel", 60, 1, 2, false},
                                           UndoCase{"AGoalBackFromZero", 1, 2, 1, true}),
                         [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  const char* currency;  // what the store holds
  int throwsBefore;
  int undosBefore;
  bool lostLevel;  // the one-throw level that any throw loses
  const char* reason;
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class UndoRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// A refused undo charges nothing and changes nothing on the board; its control shakes and says why.
TEST_P(UndoRefusalTest, ChargesNothingChangesNothingAndSaysWhy) {
  const RefusalCase& c = GetParam();
  SessionSettings settings = Settings(1, c.lostLevel ? kLostLevel : 0);
  settings.sets.push_back({"Currency", c.currency});
  Game game(settings, c.lostLevel ? OneThrowContent() : testing_support::ShippedContent());
  ASSERT_TRUE(game.Start());
  for (int i = 0; i < c.throwsBefore; ++i) {
    game.Throw(1);
    if (!c.lostLevel) {
      ASSERT_TRUE(game.UntilInput());
    }
  }
  if (c.lostLevel) {
    ASSERT_TRUE(game.UntilFinish());
  }
  for (int i = 0; i < c.undosBefore; ++i) {
    ASSERT_TRUE(game.Run(ScriptCommandKind::Undo).ok()) << game.session().status().message;
    ASSERT_TRUE(game.UntilInput());
  }
  const Turn board = game.Now();
  const float coins = Game::Currency();

  const RunStatus refused = game.Run(ScriptCommandKind::Undo);
  EXPECT_EQ(refused.exitCode, RunStatus::kBadInput);
  EXPECT_NE(refused.message.find(std::string("undo: refused: ") + c.reason), std::string::npos) << refused.message;
  const CanvasController& canvas = *CanvasController::instance;
  EXPECT_TRUE(Shown(canvas.undoRefusalText->node()));
  EXPECT_EQ(canvas.undoRefusalText->text(), c.reason);
  game.session().StepUntil([] { return false; }, 0.5);
  EXPECT_FLOAT_EQ(Game::Currency(), coins);
  EXPECT_EQ(game.Now(), board);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoRefusalTest,
    ::testing::Values(RefusalCase{"BeforeAnyThrow", "500.0", 0, 0, false, "No throw to take back"},
                      RefusalCase{"TwiceForOneThrow", "500.0", 2, 1, false, "No throw to take back"},
                      RefusalCase{"WithTooFewCoins", "99.0", 1, 0, false, "Not enough coins"},
                      RefusalCase{"AfterTheLevelEnded", "500.0", 1, 0, true, "The level is over"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

class SaveDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tenstack_undo_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Save() const { return (dir_ / "save.db").string(); }

  fs::path dir_;
};

using UndoAcrossARestartTest = SaveDir;

// The turn before the last throw is in the save: a game closed after a throw and started again (with
// another seed) takes the throw back to the same turn, and once taken back it stays so.
TEST_F(UndoAcrossARestartTest, TakesTheThrowBackToTheSameTurn) {
  Turn before, after;
  {
    Game first(Settings(4, 7, Save()));
    ASSERT_TRUE(first.Start());
    first.Throw(2);
    ASSERT_TRUE(first.UntilInput());
    before = first.Now();
    first.Throw(0);
    ASSERT_TRUE(first.UntilInput());
    after = first.Now();
  }
  {
    Game second(Settings(99, 7, Save()));
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.Now(), after);
    ASSERT_TRUE(second.Run(ScriptCommandKind::Undo).ok()) << second.session().status().message;
    ASSERT_TRUE(second.UntilInput());
    EXPECT_EQ(second.Now(), before);
    EXPECT_FLOAT_EQ(Game::Currency(), 500.0f - kUndoPrice);
  }
  Game third(Settings(7, 7, Save()));
  ASSERT_TRUE(third.Start());
  EXPECT_EQ(third.Now(), before);
  EXPECT_EQ(third.Run(ScriptCommandKind::Undo).exitCode, RunStatus::kBadInput) << "one throw, one take-back";
}

using ContinueTest = SaveDir;

// A loss offers 5 more moves for the price, once a try: the counter frozen at 0 shows 5, play goes on from
// the board as it stood, and the second loss sends a second level-finish report and offers no continue.
TEST_F(ContinueTest, GivesFiveMovesOnceATryAndTheNextFinishIsReportedAgain) {
  Game game(Settings(1, kLostLevel), OneThrowContent());
  ASSERT_TRUE(game.Start());
  game.Throw(1);
  ASSERT_TRUE(game.UntilFinish());
  game.WaitForTheFinishFlow();
  const CanvasController& canvas = *CanvasController::instance;
  ASSERT_TRUE(ContinueControlShown());
  EXPECT_EQ(game.FinishReports(), std::vector<bool>{false});
  const json boardAtTheLoss = game.Now().dumped["grid"];
  const float coins = Game::Currency();

  ASSERT_TRUE(game.Run(ScriptCommandKind::Continue).ok()) << game.session().status().message;
  ASSERT_TRUE(game.UntilInput());
  EXPECT_EQ(UIController::instance->MovesCount(), 5);
  EXPECT_FLOAT_EQ(Game::Currency(), coins - kContinuePrice);
  EXPECT_EQ(LevelController::instance->currentGameState, GameStates::Start);
  EXPECT_FALSE(Shown(canvas.failPanel));
  EXPECT_FALSE(Shown(canvas.finishPanel));
  EXPECT_EQ(game.Now().dumped["grid"], boardAtTheLoss);
  EXPECT_EQ(game.FinishReports().size(), 1u) << "a continue sends no report of its own";

  for (int move = 5; move > 1; --move) {
    game.Throw(1);
    ASSERT_TRUE(game.UntilInput());
    EXPECT_EQ(UIController::instance->MovesCount(), move - 1);
  }
  game.Throw(1);
  ASSERT_TRUE(game.UntilFinish());
  game.WaitForTheFinishFlow();
  EXPECT_TRUE(game.session().status().ok()) << game.session().status().message;
  EXPECT_EQ(game.FinishReports(), (std::vector<bool>{false, false}));
  EXPECT_TRUE(RestartControlShown());
  EXPECT_FALSE(ContinueControlShown());
  const RunStatus again = game.Run(ScriptCommandKind::Continue);
  EXPECT_EQ(again.exitCode, RunStatus::kBadInput);
  EXPECT_NE(again.message.find("no continue control is shown"), std::string::npos) << again.message;
  EXPECT_EQ(UIController::instance->MovesCount(), 0);
}

TEST_F(ContinueTest, WithTooFewCoinsTheControlShakesAndTheLevelStaysLost) {
  SessionSettings settings = Settings(1, kLostLevel);
  settings.sets.push_back({"Currency", "299.0"});
  Game game(settings, OneThrowContent());
  ASSERT_TRUE(game.Start());
  game.Throw(1);
  ASSERT_TRUE(game.UntilFinish());
  game.WaitForTheFinishFlow();
  const RunStatus refused = game.Run(ScriptCommandKind::Continue);
  EXPECT_EQ(refused.exitCode, RunStatus::kBadInput);
  EXPECT_NE(refused.message.find("refused: Not enough coins"), std::string::npos) << refused.message;
  const CanvasController& canvas = *CanvasController::instance;
  EXPECT_EQ(canvas.continueRefusalText->text(), "Not enough coins");
  EXPECT_TRUE(Shown(canvas.continueRefusalText->node()));
  EXPECT_TRUE(ContinueControlShown());
  EXPECT_FLOAT_EQ(Game::Currency(), 299.0f);
  EXPECT_EQ(UIController::instance->MovesCount(), 0);
  EXPECT_EQ(LevelController::instance->currentGameState, GameStates::Finish);
}

// The continue is kept with the level: a game closed after it goes on with its moves, and its next loss
// offers none, as on the same try.
TEST_F(ContinueTest, IsKeptWithTheLevelAcrossARestart) {
  {
    Game game(Settings(1, kLostLevel, Save()), OneThrowContent());
    ASSERT_TRUE(game.Start());
    game.Throw(1);
    ASSERT_TRUE(game.UntilFinish());
    game.WaitForTheFinishFlow();
    ASSERT_TRUE(game.Run(ScriptCommandKind::Continue).ok()) << game.session().status().message;
    ASSERT_TRUE(game.UntilInput());
    game.Throw(1);
    ASSERT_TRUE(game.UntilInput());
  }
  Game again(Settings(2, kLostLevel, Save()), OneThrowContent());
  ASSERT_TRUE(again.Start());
  EXPECT_EQ(UIController::instance->MovesCount(), 4);
  for (int i = 0; i < 4; ++i) again.Throw(1);
  ASSERT_TRUE(again.UntilFinish());
  again.WaitForTheFinishFlow();
  EXPECT_TRUE(RestartControlShown());
  EXPECT_FALSE(ContinueControlShown());
}

// Whole levels played with a take-back every third throw and a continue at the loss: the invariants hold at
// every turn (no disk, stack or cell lost or left out of its pool, counts in bounds), input always opens
// again, and each try ends in one finish.
TEST(UndoAndContinueInPlayTest, KeepTheInvariantsThroughWholeLevels) {
  int totalContinues = 0;
  for (const auto& [level, seed] : {std::pair{0, 11}, std::pair{10, 12}, std::pair{60, 13}, std::pair{150, 14}}) {
    SCOPED_TRACE("level " + std::to_string(level));
    SessionSettings settings = Settings(static_cast<std::uint64_t>(seed), level);
    settings.sets.push_back({"Currency", "100000.0"});
    Game game(settings);
    ASSERT_TRUE(game.Start());
    std::mt19937 lanes(static_cast<unsigned>(seed));
    int undos = 0, continues = 0;
    for (int turn = 1; turn < 200; ++turn) {
      const bool finished = !game.UntilInput();
      if (finished) {
        game.WaitForTheFinishFlow();
        if (!ContinueControlShown()) break;
        ASSERT_TRUE(game.Run(ScriptCommandKind::Continue).ok()) << game.session().status().message;
        ++continues;
        continue;
      }
      if (turn % 3 == 0 && game.Run(ScriptCommandKind::Undo).ok()) ++undos;
      game.Throw(static_cast<int>(lanes() % static_cast<unsigned>(BoardSnapshot::Read().width)));
      ASSERT_TRUE(game.session().status().ok()) << game.session().status().message;
    }
    EXPECT_TRUE(game.session().status().ok()) << game.session().status().message;
    EXPECT_EQ(LevelController::instance->currentGameState, GameStates::Finish);
    EXPECT_GT(undos, 0);
    totalContinues += continues;
    EXPECT_EQ(game.FinishReports().size(), static_cast<std::size_t>(1 + continues));
  }
  EXPECT_GT(totalContinues, 0) << "one of the levels is lost at least once";
}

}  // namespace
}  // namespace tenstack::app
