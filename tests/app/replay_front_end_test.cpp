// The levels and their stars in the terminal game (`m`) and in the state dump: a won level played again
// from the list pays nothing and leaves the progress where it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/app_test_support.hpp"
#include "app/command_player.hpp"
#include "app/terminal_level_list.hpp"
#include "core/kept_level.hpp"
#include "engine/key_value_store.hpp"
#include "engine/storage.hpp"
#include "play/level_keeper.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack::app {
namespace {

namespace fs = std::filesystem;

// Two levels of one throw each: with --seed 1 the first is won by a throw into lane 1 (two moves left:
// two stars), the second lost.
const std::string kOneThrowLevels = std::string(TENSTACK_FIXTURES_DIR) + "/levels/one_throw";

TEST(TerminalLevelListTest, ShowsAPageOfLevelsWithTheirStarsAndTheLockedOnes) {
  engine::KeyValueStore store;
  // One digit per level, so 24 levels have a record: 3+2+1+0 and twenty ones make 26 stars, out of
  // 45 × 3 = 135. Levels 25 to 45 have no digit.
  store.SetText(kKeptStarsKey, "3210" + std::string(20, '1'));
  const KeptStars stars = KeptStars::Read(store, 45);
  // The third argument is the progress as a zero-based index: 3 puts the ">" at level 4. Pages are
  // zero-based too, so page 0 is headed "page 1". Level 5 lies past the progress but shows its
  // star instead of the lock's "x", because it has a digit.
  EXPECT_EQ(LevelListPage(stars, 45, 3, 0),
            "Levels: 26 of 135 stars, page 1 of 3\n"
            "    1 ***      2 **.      3 *..  >   4 ...      5 *..\n"
            "    6 *..      7 *..      8 *..      9 *..     10 *..\n"
            "   11 *..     12 *..     13 *..     14 *..     15 *..\n"
            "   16 *..     17 *..     18 *..     19 *..     20 *..\n");
  // At twenty levels a page, 45 levels leave five for the third page.
  EXPECT_EQ(LevelListPage(stars, 45, 3, 2),
            "Levels: 26 of 135 stars, page 3 of 3\n"
            "   41 x       42 x       43 x       44 x       45 x\n");
  EXPECT_EQ(LevelListPage(stars, 45, 3, 9), LevelListPage(stars, 45, 3, 2)) << "past the last page: the last";
  EXPECT_EQ(LevelListPageOf(3), 0);
  // Index 20 is level 21, the first one on the second page.
  EXPECT_EQ(LevelListPageOf(20), 1);
}

// Each test runs whole terminal games from typed lines and checks the state they dump. The saves
// are in memory, so only the dump touches the disk, and every Play call starts again at level 1
// with the same seed.
class ReplayFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process id keep tests that run at the same time out of each other's
    // dumps.
    dir_ = fs::temp_directory_path() / ("tenstack_replay_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                        "_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  nlohmann::json Play(const std::string& typed, testing_support::RunResult& run) const {
    const std::string state = (dir_ / "state.json").string();
    run = testing_support::RunCommandLine({"--headless", "--seed", "1", "--save", ":memory:", "--set", "TUTORIAL1=1",
                                           "--levels", kOneThrowLevels, "--dump-state", state, "--text"},
                                          typed);
    std::ifstream in(state);
    // Parsing throws if the game wrote no dump, so the test fails here rather than on an empty
    // document.
    return nlohmann::json::parse(in);
  }
  fs::path dir_;
};

TEST_F(ReplayFrontEndTest, TheDumpListsTheStarsByLevelIndex) {
  testing_support::RunResult run;
  const nlohmann::json before = Play("q\n", run);
  // A level not yet won is null, not 0. The array has an entry for each of the two levels, while
  // the stored text below has a digit only for the won one.
  EXPECT_EQ(before["stars"], nlohmann::json::parse("[null, null]"));
  const nlohmann::json after = Play("1\nq\n", run);
  EXPECT_EQ(after["stars"], nlohmann::json::parse("[2, null]")) << run.out;
  EXPECT_EQ(after["store"]["stars"], "2");
  EXPECT_EQ(after["replayLevel"], nullptr);
}

TEST_F(ReplayFrontEndTest, MPlaysAWonLevelAgainWithoutPayingOrMovingTheProgress) {
  // A typed 1 is a lane while a level is in play and a level number while the list is open. The
  // empty line closes the list.
  testing_support::RunResult run;
  // Win level 1, go on to level 2, list the levels, play level 1 again and win it, back to the list, back.
  const nlohmann::json state = Play("1\nn\nm\n1\n1\nn\n\nq\n", run);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("Levels: 2 of 6 stars, page 1 of 1\n    1 **.  >   2 ...\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("level 1 (played again)  moves 3"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("n = back to the levels, q = quit> "), std::string::npos) << run.out;
  EXPECT_EQ(state["levelNumber"], 2) << "the progress stays at level 2";
  // The store keeps the zero-based index, so level number 2 is stored as 1. The replay's index 0
  // below is level 1.
  EXPECT_EQ(state["store"]["level"], 1);
  EXPECT_EQ(state["replayLevel"], 0);
  EXPECT_EQ(state["stars"], nlohmann::json::parse("[2, null]"));
  // The first win's reward, and nothing for the second.
  const nlohmann::json once = Play("1\nn\nq\n", run);
  // The shorter game wins level 1 just once from the same seed and a fresh save, so equal currency
  // means that the second win added nothing.
  EXPECT_EQ(state["currency"], once["currency"]);
  const nlohmann::json& events = state["events"];
  // Stops the test before the indexing below, since reading past the end of a const JSON array is
  // undefined.
  ASSERT_GE(events.size(), 5u);
  EXPECT_EQ(events[3]["event"], "levelStart");
  EXPECT_EQ(events[3]["level"], "1") << "the level played again reports its own number";
}

TEST_F(ReplayFrontEndTest, ALockedLevelIsNotPlayed) {
  testing_support::RunResult run;
  const nlohmann::json state = Play("m\n2\n\nq\n", run);
  EXPECT_NE(run.out.find("Level 2 is locked: win level 1 first."), std::string::npos) << run.out;
  EXPECT_EQ(state["replayLevel"], nullptr);
  EXPECT_EQ(state["levelNumber"], 1);
}

// A level in play, left for the map and a won level played again, goes on afterwards exactly where it was.
TEST(ReplayKeptLevelTest, TheProgressLevelResumesAsItWasAfterAReplay) {
  SessionSettings settings = testing_support::QuietSettings(5);
  settings.sets.push_back({"level", "1"});
  testing_support::HeadlessGame game(testing_support::SmallContent(), settings);
  ASSERT_TRUE(game.StepUntilInput());
  CanvasController* canvas = CanvasController::instance;
  // Records two stars for level index 0 directly, so it counts as won without being played in this
  // session.
  canvas->keptStars.Record(engine::Storage::Current(), 0, 2);
  ScriptCommand throwing;
  throwing.kind = ScriptCommandKind::Throw;
  throwing.lane = 1;
  ASSERT_TRUE(CommandPlayer(*game.session).Execute(throwing).ok()) << game.session->status().message;
  ASSERT_TRUE(game.StepUntilInput());
  // The baseline for both later comparisons: the captured game must already equal the stored text,
  // one throw into the progress level.
  const std::string kept = EncodeKeptLevel(LevelKeeper::Capture());
  ASSERT_EQ(engine::Storage::Current().GetText(kKeptLevelKey), kept);

  ASSERT_TRUE(canvas->ReplayLevel(0));
  // Input was still open when the replay was asked for, so one step runs first. Without it the
  // wait below could end on the level being left.
  game.session->Step();
  ASSERT_TRUE(game.StepUntilInput());
  // Asks the current instance, not `canvas`, which was fetched before the level changed.
  ASSERT_EQ(CanvasController::instance->PlayedLevel(), 0);
  ASSERT_TRUE(CommandPlayer(*game.session).Execute(throwing).ok()) << game.session->status().message;
  ASSERT_TRUE(game.StepUntilInput());
  EXPECT_EQ(engine::Storage::Current().GetText(kKeptLevelKey), kept) << "the replay's turns are not kept";

  CanvasController::instance->PlayProgressLevel();
  game.session->Step();
  ASSERT_TRUE(game.StepUntilInput());
  EXPECT_EQ(CanvasController::instance->PlayedLevel(), 1);
  EXPECT_EQ(EncodeKeptLevel(LevelKeeper::Capture()), kept) << "the level goes on from its kept turn";
}

}  // namespace
}  // namespace tenstack::app
