/*
 * Runs the real scenes in a headless-style game and checks start-up, the boot wait, level
 * progression, stored progress and goal counting. A test puts its stored values, levels or
 * publisher timing in place before opening a scene, because start-up acts on them. It then steps
 * whole frames and reads the outcome from the controllers' static instances, the key-value store
 * and the publisher's recorded calls. Two numbers run through it: a zero-based index that picks
 * the level definition, and a separate running count that is reported to the publisher plus one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/grid_extensions.hpp"
#include "board/grid_manager.hpp"
#include "core/boot_scene_loader.hpp"
#include "core/event_manager.hpp"
#include "core/level_controller.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/screen.hpp"
#include "spine_test_support.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {
namespace {

using testing_support::SpineGame;

// With nothing stored both numbers fall back to 0, so the publisher hears "1". Opening must not
// write those defaults: the two keys stay absent until progress is made.
TEST(StartUp, FirstRunOnAnEmptyStorePlaysTheFirstLevelAndReportsNumberOne) {
  SpineGame game;
  game.Open();
  EXPECT_EQ(CanvasController::instance->level, 0);
  EXPECT_EQ(CanvasController::instance->currentLevel, 0);
  EXPECT_EQ(game.publisher->starts, std::vector<std::string>{"1"});
  EXPECT_FALSE(game.store.HasKey("level"));
  EXPECT_FALSE(game.store.HasKey("currentLevel"));
  game.Step();
  EXPECT_EQ(LevelController::instance->currentGameState, GameStates::Start);
  const Grid& grid = *GridManager::instance->grid;
  EXPECT_EQ(grid.width, game.content.levels[0].levelData.gridRow);
  EXPECT_EQ(grid.height, game.content.levels[0].levelData.gridColoumn);
}

// The two keys differ on purpose, so mixing them up would show. Index 3 selects the definition
// with 3 + 3 % 5 = 6 rows and 10 + 3 = 13 moves, while the count 7 is reported as "8".
TEST(StartUp, PersistedLevelSelectsItsDefinition) {
  SpineGame game;
  game.store.SetInt("level", 3);
  game.store.SetInt("currentLevel", 7);
  game.Open();
  game.Step();
  EXPECT_EQ(GridManager::instance->grid->width, game.content.levels[3].levelData.gridRow);
  EXPECT_EQ(UIController::instance->movesCount, game.content.levels[3].movesCount);
  EXPECT_EQ(game.publisher->starts, std::vector<std::string>{"8"});
}

// An index is valid from 0 to the list size minus one, so both -3 and 400 are replaced when there
// are 300 levels.
TEST(StartUp, StoredLevelOutsideTheListPlaysTheLoopStartLevelAndSaysSo) {
  struct Case {
    int levels, stored, played;
  };
  // Three hundred levels: the loop start (280) is inside; with twelve or five it is not, so the last
  // level plays.
  for (const Case& c : std::vector<Case>{{300, 400, 280}, {300, -3, 280}, {12, 40, 11}, {5, 9, 4}}) {
    SpineGame game(c.levels);
    game.store.SetInt("level", c.stored);
    game.Open();
    game.Step();
    EXPECT_EQ(CanvasController::instance->level, c.played) << c.stored;
    // SpineGame clears the log when it is constructed, so the first line comes from this case and
    // the notice must precede any other message.
    ASSERT_FALSE(engine::Log::Lines().empty());
    EXPECT_NE(engine::Log::Lines()[0].find("outside"), std::string::npos);
  }
}

// The order shows only in its effect: a cell that draws its stacks before the move counter is set
// ends up with one stack instead of two.
TEST(StartUp, GoalsAreSetUpBeforeTheBoardIsBuilt) {
  SpineGame game;
  // Until the move counter is set every new cell gets a single stack; once it is, this table gives two.
  game.content.levels[0].stage.possibilities = {0, 100};
  // No scripted opening cells.
  game.store.SetInt("TUTORIAL1", 1);
  game.Open();
  game.Step();
  const Grid& grid = *GridManager::instance->grid;
  auto cells = GridExtensions::GetElements<MultiObjectController>(grid);
  const auto built = [&cells] {
    return std::all_of(cells.begin(), cells.end(),
                       [](const MultiObjectController* cell) { return cell->IsInitializeStackUpControllerDone; });
  };
  // Cells finish building over a number of frames, so this polls for the flag on each of them. The
  // limit of 600 frames, ten seconds at 60 per second, turns a board that never finishes into a
  // failure instead of a hang.
  for (int frame = 0; frame < 600 && !built(); ++frame) game.Step();
  ASSERT_TRUE(built());
  for (const MultiObjectController* cell : cells) EXPECT_EQ(cell->StackUpGroupCount, 2) << cell->node()->name();
}

// Two triggers compete, the publisher's report and the loader's own wait, and the earlier one
// opens the game. A report at 0.3 s lands in frame 0.3 * 60 = 18; one at 1.5 s would be frame 90,
// so the wait wins in frame 61.
TEST(BootScene, OpensTheGameSceneOnceWhicheverComesFirst) {
  struct Case {
    double reportAt;
    int reports;
    int gameSceneFrame;  // frame at whose end the game scene replaces the boot scene
  };
  // The one-second wait starts with the boot scene, in frame 1 (time 1/60), so it ends in frame 61.
  const std::vector<Case> cases{{0.3, 1, 18}, {0.3, 2, 18}, {1.5, 1, 61}, {-1.0, 0, 61}};
  for (const Case& c : cases) {
    SpineGame game;
    game.publisher->reportAt = c.reportAt;
    game.publisher->reportsLeft = c.reports;
    game.Open(scenes::kBootScene);
    int openedAt = -1;
    // Running to frame 120 goes past both triggers, so a repeated report, or one at 1.5 s after
    // the game has opened, gets its chance to cause a second load.
    for (int frame = 1; frame <= 120; ++frame) {
      game.Step();
      if (openedAt < 0 && game.engine->activeScene()->buildIndex() == scenes::kGameScene) openedAt = frame;
    }
    EXPECT_EQ(openedAt, c.gameSceneFrame) << c.reportAt;
    // One load for the boot scene and one for the game scene; a third would mean that a later
    // trigger restarted the game.
    EXPECT_EQ(game.engine->sceneLoadCount(), 2) << c.reportAt;
  }
}

TEST(BootScene, ADisabledLoaderStopsItsWaitButStillOpensTheGameOnThePackagesReport) {
  struct Case {
    double reportAt;
    int gameSceneFrame;  // -1: the boot scene stays
  };
  // Disabled in frame 30, half way through the one-second wait.
  const std::vector<Case> cases{{-1.0, -1}, {1.5, 90}};
  for (const Case& c : cases) {
    SpineGame game;
    game.publisher->reportAt = c.reportAt;
    game.Open(scenes::kBootScene);
    game.Step(30);
    game.engine->activeScene()->Find("BootSceneLoader")->GetComponent<BootSceneLoader>()->SetEnabled(false);
    int openedAt = -1;
    // Counting resumes at 31 because 30 frames have already run, which keeps the expected frame
    // measured from the opening of the boot scene.
    for (int frame = 31; frame <= 150; ++frame) {
      game.Step();
      if (openedAt < 0 && game.engine->activeScene()->buildIndex() == scenes::kGameScene) openedAt = frame;
    }
    EXPECT_EQ(openedAt, c.gameSceneFrame) << c.reportAt;
  }
}

TEST(BootScene, ShowsTheGameNameInTheMiddleOfTheScreenWhileItWaits) {
  SpineGame game;
  game.publisher->reportAt = -1;
  game.Open(scenes::kBootScene);
  game.Step();
  const engine::Node* title = game.engine->activeScene()->Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->activeInHierarchy());
  const auto* label = title->GetComponent<engine::TextLabel>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Tenstack");
  const engine::Rect area = title->GetComponent<engine::RectTransform>()->ScreenRect();
  // The point tested takes its height from the title itself, so this line checks only the
  // horizontal middle; the two lines below bound the height to between 40% and 70% of the screen.
  EXPECT_TRUE(area.Contains({static_cast<float>(engine::Screen::width()) * 0.5f, area.center().y}));
  EXPECT_GT(area.center().y, static_cast<float>(engine::Screen::height()) * 0.4f);
  EXPECT_LT(area.center().y, static_cast<float>(engine::Screen::height()) * 0.7f);
}

class LevelRuleTest : public ::testing::Test {
 protected:
  // The click leads to a scene reload, and the frame stepped here lets it happen before the
  // checks. Look controllers up through their instances again afterwards, since a pointer taken
  // earlier belongs to the old scene.
  void Next() {
    EventManager::instance->ClickNextButton();
    game.Step();
  }
  // As many levels as are shipped: the rule goes up to index 299, then loops from 280.
  SpineGame game{300};
};

// The index wraps from 299 to 280, but the running count goes from 20 to 21 whatever the index
// does, so the player's level number never jumps back.
TEST_F(LevelRuleTest, NextAdvancesToTheMaximumThenLoopsAndKeepsCountingTheNumber) {
  struct Case {
    int from, to;
  };
  for (const Case& c : std::vector<Case>{{0, 1}, {9, 10}, {298, 299}, {299, 280}, {280, 281}}) {
    // The cases share one game and one store, and the previous case has advanced both keys, so
    // they are set again before each opening. The recorded starts pile up too, which is why only
    // the last is compared.
    game.store.SetInt("level", c.from);
    game.store.SetInt("currentLevel", 20);
    game.Open();
    game.Step();
    Next();
    EXPECT_EQ(game.store.GetInt("level"), c.to) << c.from;
    EXPECT_EQ(game.store.GetInt("currentLevel"), 21);
    EXPECT_EQ(CanvasController::instance->level, c.to);
    EXPECT_EQ(game.publisher->starts.back(), "22");
  }
}

TEST_F(LevelRuleTest, RestartReloadsTheSameLevelAndKeepsTheProgress) {
  game.store.SetInt("level", 4);
  game.store.SetInt("currentLevel", 4);
  game.store.SetFloat("Currency", 650.0f);
  game.Open();
  game.Step();
  EventManager::instance->ClickRestartButton();
  game.Step();
  EXPECT_EQ(game.engine->sceneLoadCount(), 2);
  EXPECT_EQ(game.store.GetInt("level"), 4);
  EXPECT_EQ(game.store.GetInt("currentLevel"), 4);
  EXPECT_EQ(game.store.GetFloat("Currency"), 650.0f);
  // One start from the opening and one from the reload, both 4 + 1, since a restart leaves the
  // count alone.
  EXPECT_EQ(game.publisher->starts, (std::vector<std::string>{"5", "5"}));
  EXPECT_EQ(engine::Log::Lines().back(), "ClickRestartButton");
}

// Reading does not seed anything and gives 0. The first write stores 500 whatever amount is
// passed, here 42; later writes are kept as given.
TEST(Progress, FirstCurrencyWriteSeedsFiveHundred) {
  SpineGame game;
  game.Open();
  auto* canvas = CanvasController::instance;
  EXPECT_EQ(canvas->Currency(), 0.0f);
  canvas->Currency(42.0f);
  EXPECT_EQ(canvas->Currency(), 500.0f);
  canvas->Currency(650.0f);
  EXPECT_EQ(game.store.GetFloat("Currency"), 650.0f);
}

// The fixed level is counted from 1, so 3 becomes index 2 and is reported as "3". The stored level
// 7 is ignored, and the results are checked without stepping a frame, so adding the component must
// do all the work.
TEST(Progress, FixedLevelModeClearsTheStoreAndPlaysItsLevel) {
  SpineGame game;
  game.store.SetFloat("Currency", 900.0f);
  game.store.SetInt("TUTORIAL1", 1);
  game.store.SetInt("level", 7);
  game.Open();
  engine::Scene& scene = *game.engine->activeScene();
  CanvasController::ProgressSettings fixed;
  fixed.isFixedLevel = true;
  fixed.fixedLevel = 3;
  auto* canvas = scene.CreateNode("Fixed")->AddComponent<CanvasController>(fixed);
  EXPECT_EQ(canvas->level, 2);
  EXPECT_EQ(canvas->currentLevel, 2);
  EXPECT_FALSE(game.store.HasKey("Currency"));
  EXPECT_FALSE(game.store.HasKey("TUTORIAL1"));
  EXPECT_EQ(game.publisher->starts.back(), "3");
}

class GoalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The level is replaced before opening so that the goals are known: two red groups, one blue,
    // three moves.
    game.content.levels[0] = testing_support::MakeLevel(3, 3, {{ItemType::Red, 2}, {ItemType::Blue, 1}}, 3);
    game.Open();
    game.Step();
    ui = UIController::instance;
    hub = EventManager::instance;
    hub->OnFinishLevel.Subscribe([this](bool win) { finishes.push_back(win); });
  }
  // Each goal keeps two counts: the pending one drops when a group sets off, the shown one when it
  // arrives. The calls keep that order.
  void SendAndArrive(ItemType colour) {
    ui->UpdateInvisibleGoalHandlers(static_cast<int>(colour));
    ui->UpdateGoalHandlers(static_cast<int>(colour));
  }
  SpineGame game;
  UIController* ui = nullptr;
  EventManager* hub = nullptr;
  std::vector<bool> finishes;
};

TEST_F(GoalsTest, TilesFollowTheLevelsGoalsInOrder) {
  ASSERT_EQ(ui->goalImageHandlers.size(), 2u);
  EXPECT_EQ(ui->goalImageHandlers[0]->itemType, ItemType::Red);
  EXPECT_EQ(ui->goalImageHandlers[0]->CurrentValue(), 2);
  EXPECT_EQ(ui->goalImageHandlers[1]->InvisibleCurrentValue(), 1);
  EXPECT_EQ(ui->goalImageHandlers[0]->goalImage->sprite, "goal_red");
  EXPECT_EQ(ui->GetTotalGoalValues(), 5);
  SendAndArrive(ItemType::Red);
  EXPECT_EQ(ui->GetTotalGoalValues(), 4);
  EXPECT_TRUE(ui->HasGoalNumber(static_cast<int>(ItemType::Blue)));
  EXPECT_FALSE(ui->HasGoalNumber(static_cast<int>(ItemType::Green)));
  // A colour without a goal yields the zero vector, so callers that need a real target should ask
  // HasGoalNumber first.
  EXPECT_EQ(ui->GetGoalUIPosition(static_cast<int>(ItemType::Green)), engine::Vec3(0, 0, 0));
}

// Red needs two groups, and the surplus third is not credited to blue, so play goes on until
// blue's pending count is zero too. The win waits for the shown counts, and a further check must
// not announce it twice.
TEST_F(GoalsTest, PendingCountsEndPlayAtOnceAndTheWinFollowsTheLastArrivalOnce) {
  ui->UpdateInvisibleGoalHandlers(static_cast<int>(ItemType::Red));
  ui->UpdateInvisibleGoalHandlers(static_cast<int>(ItemType::Red));
  // Frozen at zero: a further group changes nothing.
  ui->UpdateInvisibleGoalHandlers(static_cast<int>(ItemType::Red));
  EXPECT_EQ(ui->goalImageHandlers[0]->InvisibleCurrentValue(), 0);
  EXPECT_EQ(LevelController::instance->currentGameState, GameStates::Start);
  ui->UpdateInvisibleGoalHandlers(static_cast<int>(ItemType::Blue));
  EXPECT_EQ(LevelController::instance->currentGameState, GameStates::Finish);
  EXPECT_TRUE(finishes.empty());
  for (ItemType c : {ItemType::Red, ItemType::Red, ItemType::Blue}) ui->UpdateGoalHandlers(static_cast<int>(c));
  EXPECT_EQ(finishes, std::vector<bool>{true});
  EXPECT_TRUE(ui->goalImageHandlers[1]->checkIcon->activeSelf());
  EXPECT_FALSE(ui->goalImageHandlers[1]->goalText->node()->activeSelf());
  ui->CheckLevelComplete();
  EXPECT_EQ(finishes.size(), 1u);
}

// No group has been sent, so reaching zero moves is a loss. Zero is final: setting 5 afterwards is
// ignored, and the second check adds no second result.
TEST_F(GoalsTest, OutOfMovesLosesOnceUnlessEveryGroupIsAlreadyOnItsWay) {
  ui->MovesCount(0);
  ui->MovesCount(5);  // frozen at zero
  EXPECT_EQ(ui->MovesCount(), 0);
  EXPECT_EQ(ui->movesText->runs().empty() ? std::string() : std::string("set"), "set");
  ui->CheckLevelComplete();
  ui->CheckLevelComplete();
  EXPECT_EQ(finishes, std::vector<bool>{false});
}

// All pending counts are zero while the shown ones are still 2 and 1. Zero moves would otherwise
// lose here, but the groups in flight will complete the goals, so nothing is announced yet.
TEST_F(GoalsTest, NoLossWhileTheLastGroupsFly) {
  for (ItemType c : {ItemType::Red, ItemType::Red, ItemType::Blue}) ui->UpdateInvisibleGoalHandlers(static_cast<int>(c));
  ui->MovesCount(0);
  ui->CheckLevelComplete();
  EXPECT_TRUE(finishes.empty());
}

}  // namespace
}  // namespace tenstack
