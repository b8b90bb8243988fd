// A player's very first run, scripted through the runner: the onboarding opens about three seconds in,
// a release away from the lane at x = 1 is refused without spending a move, the right one is taken, and
// the store keeps the step as done.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_test_support.hpp"
#include "app/command_player.hpp"
#include "app/headless_runner.hpp"
#include "app/input_script.hpp"
#include "app/options.hpp"
#include "play/board_snapshot.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/tutorial_manager.hpp"

namespace tenstack::app {
namespace {

using testing_support::HeadlessGame;

// Plays the onboarding through short text scripts, which are parsed into commands. Most tests
// execute the commands one at a time, so that the panel, the hand, the moves and the store can be
// checked between two throws. The last two go through the command line or the headless runner
// instead, and look at the output, the dumped state and the save file. Commands are picked by
// position, so a change to a script's lines shifts the indexes used after it.
ParsedScript Script(const std::string& text) {
  std::istringstream in(text);
  ParsedScript script = ParseScript(in);
  // The message is read only when the check fails, which is when there is an error to read.
  EXPECT_FALSE(script.error) << script.error->message;
  return script;
}

TEST(OnboardingScenario, AFirstRunOpensTheOnboardingRefusesTheWrongLaneAndKeepsTheRightThrow) {
  SessionSettings settings = testing_support::QuietSettings(4);
  settings.invariants.fullCheckEveryFrame = true;
  // An empty store: a first run.
  settings.sets.clear();
  HeadlessGame game(testing_support::SmallContent(), settings);
  CommandPlayer player(*game.session);
  // Three lanes at x = -1, 0 and 1: the onboarding takes only lane 2.
  const ParsedScript script = Script(
      "until input 10\n"
      "throw 0\n"
      "until input\n"
      "throw 2\n"
      "wait 1\n");
  ASSERT_EQ(script.commands.size(), 5u);

  ASSERT_TRUE(player.Execute(script.commands[0]).ok()) << game.session->status().message;
  // In game time (the boot scene's one step included): the level's opening plays several steps a frame.
  const double openedAt = game.session->engine().time().time;
  EXPECT_GT(openedAt, 2.8);
  EXPECT_LT(openedAt, 3.3);
  CanvasController& canvas = *CanvasController::instance;
  EXPECT_TRUE(canvas.onboardingPanel->activeSelf());
  EXPECT_TRUE(TutorialManager::instance->hand->activeSelf());
  EXPECT_EQ(canvas.onboardingText->text().rfind("Throw disks to ", 0), 0u);
  const int moves = BoardSnapshot::Read().moves;

  ASSERT_TRUE(player.Execute(script.commands[1]).ok()) << game.session->status().message;
  ASSERT_TRUE(player.Execute(script.commands[2]).ok()) << game.session->status().message;
  EXPECT_EQ(BoardSnapshot::Read().moves, moves) << "refused: no move spent";
  EXPECT_FALSE(game.session->store().HasKey("TUTORIAL1"));
  EXPECT_TRUE(canvas.onboardingPanel->activeSelf());
  // The refusal says so, shows the hand again, and the step's message comes back.
  EXPECT_EQ(canvas.onboardingText->text(), "Not that lane: throw where the hand points");
  EXPECT_TRUE(TutorialManager::instance->hand->activeSelf());
  EXPECT_TRUE(game.session->StepUntil([&canvas] { return canvas.onboardingText->text().rfind("Throw disks to ", 0) == 0; }, 3.0));

  ASSERT_TRUE(player.Execute(script.commands[3]).ok()) << game.session->status().message;
  ASSERT_TRUE(player.Execute(script.commands[4]).ok()) << game.session->status().message;
  EXPECT_EQ(BoardSnapshot::Read().moves, moves - 1);
  EXPECT_EQ(game.session->store().GetInt("TUTORIAL1"), 1);
  EXPECT_FALSE(canvas.onboardingPanel->activeSelf());
  EXPECT_FALSE(TutorialManager::instance->hand->activeSelf());
}

TEST(OnboardingScenario, RunsOnlyWhereItsLaneExistsAndTakesAStepStoredAsAFloatForDone) {
  // The sets are key and value pairs put in the store before the game starts; none at all makes a
  // first run.
  struct Case {
    const char* name;
    bool shippedLevels;
    std::vector<std::pair<std::string, std::string>> sets;
    bool opens;
  };
  // Four lanes lie at -1.5, -0.5, 0.5 and 1.5, so none is at x = 1. The level key counts from 0,
  // so "2" is the third level. Of the stored values, 1.0 counts as done but 2 does not.
  const std::vector<Case> cases{
      {"not done, on a level with the lane at x = 1", false, {}, true},
      // The third shipped level has four lanes, at x = -1.5 to 1.5.
      {"not done, on a level with an even number of lanes", true, {{"level", "2"}}, false},
      {"stored as the float 1.0", false, {{"TUTORIAL1", "1.0"}}, false},
      {"stored as 2", false, {{"TUTORIAL1", "2"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionSettings settings = testing_support::QuietSettings(3);
    settings.sets = c.sets;
    HeadlessGame game(c.shippedLevels ? testing_support::ShippedContent() : testing_support::SmallContent(), settings);
    CommandPlayer player(*game.session);
    // Lane 0 is never the lane at x = 1: the onboarding refuses it.
    const ParsedScript script = Script("until input 10\nwait 4\nthrow 0\nuntil input\n");
    ASSERT_TRUE(player.Execute(script.commands[0]).ok()) << game.session->status().message;
    // The onboarding opens about three seconds in, so after four more a panel still closed is one
    // that is not coming.
    ASSERT_TRUE(player.Execute(script.commands[1]).ok()) << game.session->status().message;
    EXPECT_EQ(CanvasController::instance->onboardingPanel->activeSelf(), c.opens);
    // The list of accepted lanes must agree with the panel: it is empty exactly when the
    // onboarding is not open.
    EXPECT_EQ(LanesTheOnboardingAccepts().empty(), !c.opens);
    const int moves = BoardSnapshot::Read().moves;
    ASSERT_TRUE(player.Execute(script.commands[2]).ok()) << game.session->status().message;
    ASSERT_TRUE(player.Execute(script.commands[3]).ok()) << game.session->status().message;
    // The same throw costs a move only where no onboarding is there to refuse it.
    EXPECT_EQ(BoardSnapshot::Read().moves, c.opens ? moves : moves - 1);
  }
}

// If the onboarding waited here for a lane the level lacks, no throw could satisfy it and the
// level would not end. Either outcome will do, as only the presence of a result is checked.
TEST(OnboardingScenario, TheBotFinishesALevelWithoutTheOnboardingsLaneOnAFreshSave) {
  const testing_support::RunResult run =
      testing_support::RunCommandLine({"--headless", "--save", ":memory:", "--set", "level=2", "--autoplay", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\"level\":2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"result\""), std::string::npos) << run.out;
}

TEST(OnboardingScenario, TheFirstRunOfTheShippedGameKeepsTheStepInItsSaveFile) {
  // The process id keeps test processes running side by side out of each other's save file.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tenstack_onboarding_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string script = (dir / "first_run.txt").string();
  const std::string state = (dir / "state.json").string();
  // The first shipped level has five lanes, at x = -2 to 2: the onboarding takes lane 3.
  std::ofstream(script) << "until input 10\nthrow 1\nuntil input\nthrow 3\nwait 1\ndump " << state << "\n";
  std::vector<std::string> args{"tenstack", "--headless", "--seed", "5", "--save", (dir / "save.db").string(),
                                "--script", script};
  // The pointers lead into the strings of args, which must therefore stay unchanged until the
  // options are parsed.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  ParseResult parsed = ParseOptions(static_cast<int>(argv.size()), argv.data());
  ASSERT_FALSE(parsed.exitCode);
  // Left empty, as the commands come from the script file.
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(parsed.options, in, out, err), 0) << err.str();

  std::ifstream dumped(state);
  const nlohmann::json dump = nlohmann::json::parse(dumped);
  EXPECT_EQ(dump["store"]["TUTORIAL1"], 1);
  // Opened again after the run has returned, so the values are read back from the file and not
  // from the live session that the dump shows.
  engine::OpenStoreResult saved = engine::OpenStore((dir / "save.db").string());
  EXPECT_EQ(saved.store.GetInt("TUTORIAL1"), 1);
  EXPECT_FLOAT_EQ(saved.store.GetFloat("Currency"), 500.0f);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tenstack::app
