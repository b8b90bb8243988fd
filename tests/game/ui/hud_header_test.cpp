// The header of the HUD: what it shows on a first and a later run, its entrance and the opening of the
// game panel, the controls that raise the hub's next and restart, and the points things fly to.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/event_manager.hpp"
#include "core/level_controller.hpp"
#include "engine/camera.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/log.hpp"
#include "ui/number_format.hpp"
#include "game/ui/hud_test_support.hpp"

namespace tenstack {
namespace {

using testing_support::HudGame;

TEST(HudHeader, ShowsTheLevelNumberAndTheCurrencyAndSeedsThePurseOnAFirstRun) {
  struct Case {
    const char* name;
    bool firstRun;
    int currentLevel;
    float currency;
    const char* levelLine;
    const char* amount;
  };
  // The level line is one more than the stored count: 6 reads as "Level 7". The 0 and 0.0f of the
  // first run are never used, as that case writes nothing to the store.
  for (const Case& c : {Case{"first run", true, 0, 0.0f, "Level 1", "500"},
                        Case{"later run", false, 6, 720.0f, "Level 7", "720"}}) {
    SCOPED_TRACE(c.name);
    HudGame hud;
    // A first run is told by missing keys, so they are left out rather than stored as zero. The
    // purse is then expected to start at 500.
    if (!c.firstRun) {
      hud.game.store.SetInt("currentLevel", c.currentLevel);
      hud.game.store.SetFloat("Currency", c.currency);
    }
    hud.Open();
    hud.Step();
    CanvasController& canvas = hud.canvas();
    EXPECT_EQ(canvas.levelInfo->text(), c.levelLine);
    EXPECT_TRUE(canvas.levelInfo->node()->activeInHierarchy());
    EXPECT_EQ(canvas.currencyText->text(), c.amount);
    EXPECT_TRUE(canvas.currencyObj->activeSelf());
    EXPECT_FALSE(canvas.levelSlider->activeSelf()) << "the shipped header shows no level slider";
    // Parsing the shown text gives one expected number for the label, the store and the amount the
    // level started with.
    EXPECT_FLOAT_EQ(hud.game.store.GetFloat("Currency"), std::stof(c.amount));
    EXPECT_FLOAT_EQ(canvas.lastLevelCurreny, std::stof(c.amount));
  }
}

// The checks follow the entrance in order: the header grows, then moves, then the blocking panel
// goes. After the first frame the steps add up to 1.55, 2.85 and 3.05 seconds, so the last two
// looks fall just before and just after the three-second mark.
TEST(HudHeader, ComesInOverThreeSecondsAndOnlyThenLetsTouchesThrough) {
  HudGame hud;
  hud.Open();
  CanvasController& canvas = hud.canvas();
  engine::Node* header = canvas.header->node();
  // Taken before any step, while the header is still at scale 0 and away from its resting place,
  // so the later check can tell growing from moving.
  const engine::Vec2 start = canvas.header->anchoredPosition;
  EXPECT_EQ(header->localScale().x, 0.0f);
  EXPECT_NE(start, CanvasController::kHeaderRestPosition);
  // The start event shows the game panel and nothing over it but the blocking panel.
  hud.Step();
  EXPECT_TRUE(canvas.gamePanel->activeSelf());
  for (engine::Node* panel : {canvas.finishPanel, canvas.winPanel, canvas.failPanel, canvas.tutorialPanel,
                              canvas.onboardingPanel, canvas.clearCardsPanel})
    EXPECT_FALSE(panel->activeSelf()) << panel->name();
  EXPECT_TRUE(canvas.blockingPanel->activeSelf());

  hud.StepSeconds(1.55);
  EXPECT_FLOAT_EQ(header->localScale().x, 1.0f) << "grown after half a second and one more";
  EXPECT_EQ(canvas.header->anchoredPosition, start) << "it moves only once it has grown";
  hud.StepSeconds(1.3);
  EXPECT_TRUE(canvas.blockingPanel->activeSelf());
  hud.StepSeconds(0.2);
  EXPECT_FALSE(canvas.blockingPanel->activeSelf());
  EXPECT_EQ(canvas.header->anchoredPosition, CanvasController::kHeaderRestPosition);
  auto* drawn = canvas.node()->GetComponent<engine::Canvas>();
  EXPECT_EQ(drawn->sortingOrder, 0);
  EXPECT_FLOAT_EQ(drawn->planeDistance, 15.8f);
}

// The controls of the HUD raise the hub's next and restart; the level rule and the progress follow.
TEST(HudControls, NextAndRestartFollowTheLevelRuleAndKeepTheProgress) {
  // storedLevel and level are the index of the level to play before and after; currentLevel and
  // currency are what the store must hold at the end. Every case starts with 5 levels passed and
  // 650 coins. A win from index 3 gives 4, 6 and 650 + 150 = 800, while a restart leaves 3, 5 and
  // 650 as they were.
  struct Case {
    const char* control;
    bool win;
    int storedLevel;
    int level;
    int currentLevel;
    float currency;
  };
  // A win pays 150 before its panel shows; the fail panel's and the header's controls replay the level.
  for (const Case& c : {Case{"NextButton", true, 3, 4, 6, 800.0f}, Case{"NextButton", true, 299, 280, 6, 800.0f},
                        Case{"RestartButton", false, 3, 3, 5, 650.0f}, Case{"HeaderRestart", false, 3, 3, 5, 650.0f}}) {
    SCOPED_TRACE(std::string(c.control) + " from level " + std::to_string(c.storedLevel));
    HudGame hud;
    // As many levels as are shipped: after the last index the rule loops back to 280.
    hud.game.content.levels.resize(300, hud.game.content.levels.back());
    // The level list and the stored values have to be in place before Open, which registers the
    // scenes with that content and loads the game scene.
    hud.game.store.SetInt("level", c.storedLevel);
    hud.game.store.SetInt("currentLevel", 5);
    hud.game.store.SetFloat("Currency", 650.0f);
    hud.Open();
    hud.StepPastIntro();
    engine::Node* control = nullptr;
    if (std::string(c.control) == "HeaderRestart") {
      // In the middle of the level the header's control asks first; the answer restarts.
      hud.Tap(*hud.Find("HeaderBar")->FindChild("RestartButton"));
      // The one load is the one Open made, so the tap on the header has only asked so far.
      EXPECT_EQ(hud.game.engine->sceneLoadCount(), 1);
      control = hud.canvas().confirmRestartPanel->FindChild("Card")->FindChild("RestartButton");
    } else {
      // The end of the level is staged: the counters are set and the finish event is raised by
      // hand, with no throw played. The 3.5 seconds that follow give the end panel time to come
      // up, which the ASSERT on activeInHierarchy confirms before the tap.
      hud.goals().movesCount = c.win ? 3 : 0;
      hud.goals().isLevelCompleted = true;
      EventManager::instance->FinishLevel(c.win);
      hud.StepSeconds(3.5);
      control = (c.win ? hud.canvas().winPanel : hud.canvas().failPanel)->FindChild(c.control);
    }
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->activeInHierarchy());
    hud.Tap(*control);
    EXPECT_EQ(hud.game.engine->sceneLoadCount(), 2);
    EXPECT_EQ(hud.game.store.GetInt("level"), c.level);
    EXPECT_EQ(hud.game.store.GetInt("currentLevel"), c.currentLevel);
    EXPECT_FLOAT_EQ(hud.game.store.GetFloat("Currency"), c.currency);
    // The reloaded scene gets one frame before its level line is read. The line is one above the
    // stored count, so 6 shows "Level 7".
    hud.Step();
    EXPECT_EQ(hud.canvas().levelInfo->text(), "Level " + std::to_string(c.currentLevel + 1));
  }
}

TEST(HudProgress, TheCountOfLevelsPassedStopsAtTheLastLevelNumberThereIsRatherThanWrapping) {
  struct Case {
    int stored;
    const char* levelLine;
    int storedAfterNext;
  };
  // The line shows the count plus one, so the count may not pass 2147483646, one below the largest
  // int. From 2147483645 the next level stores 2147483646; from there it stays put, and a stored
  // 2147483647 is brought down to the same value. A negative count such as -7 is taken as 0: it
  // shows "Level 1" and the next level stores 1.
  for (const Case& c : {Case{5, "Level 6", 6}, Case{-7, "Level 1", 1}, Case{2147483645, "Level 2147483646", 2147483646},
                        Case{2147483646, "Level 2147483647", 2147483646},
                        Case{2147483647, "Level 2147483647", 2147483646}}) {
    SCOPED_TRACE(c.stored);
    HudGame hud;
    hud.game.store.SetInt("currentLevel", c.stored);
    hud.Open();
    hud.StepPastIntro();
    EXPECT_EQ(hud.canvas().levelInfo->text(), c.levelLine);
    // Called directly, without winning first, so only the progress rule is at work.
    hud.canvas().NextLevel();
    EXPECT_EQ(hud.game.store.GetInt("currentLevel"), c.storedAfterNext);
    hud.Step(2);
    EXPECT_EQ(hud.game.engine->sceneLoadCount(), 2);
    EXPECT_EQ(hud.canvas().levelInfo->text(), "Level " + std::to_string(c.storedAfterNext + 1));
  }
}

// A stored amount the purse cannot hold reads as the nearest one it can, said once: shown, stored back,
// counted up by a win and dumped as that number (not "inf", "nan" or a JSON null).
TEST(HudProgress, AStoredAmountOutOfRangeReadsAsTheNearestSoundOne) {
  // The upper bound 2147483520 is the largest float below 2^31, where floats lie 128 apart, so an
  // amount up to it still fits an int. Infinity and 3e9 come down to it; minus infinity, nan and
  // -40 become 0. The bound itself and 12.5 are kept without a word in the log.
  struct Case {
    float stored;
    const char* shown;
    const char* logged;  // none for a sound amount
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case& c :
       {Case{inf, "2147483520", "Stored Currency inf is not an amount the purse can hold (0 to 2147483520); playing with 2147483520 instead."},
        Case{-inf, "0", "Stored Currency -inf is not an amount the purse can hold (0 to 2147483520); playing with 0 instead."},
        Case{std::numeric_limits<float>::quiet_NaN(), "0",
             "Stored Currency nan is not an amount the purse can hold (0 to 2147483520); playing with 0 instead."},
        Case{-40.0f, "0", "Stored Currency -40 is not an amount the purse can hold (0 to 2147483520); playing with 0 instead."},
        Case{3e9f, "2147483520", "Stored Currency 3e+09 is not an amount the purse can hold (0 to 2147483520); playing with 2147483520 instead."},
        Case{2147483520.0f, "2147483520", nullptr}, Case{12.5f, "12.5", nullptr}}) {
    SCOPED_TRACE(c.shown);
    // The log is shared by the whole process, so a line left by the case before would otherwise be
    // counted here.
    engine::Log::ClearLines();
    HudGame hud;
    hud.game.store.SetFloat("Currency", c.stored);
    hud.Open();
    hud.StepPastIntro();
    EXPECT_EQ(hud.canvas().currencyText->text(), c.shown);
    EXPECT_EQ(FormatNumber(hud.canvas().Currency()), c.shown);
    EXPECT_EQ(FormatNumber(hud.game.store.GetFloat("Currency")), c.shown) << "the sound amount is stored back";
    std::vector<std::string> said;
    for (const std::string& line : engine::Log::Lines())
      if (line.find("Stored Currency") != std::string::npos) said.push_back(line);
    // Comparing the whole list requires the line exactly once, even though the amount is read many
    // times. In the other branch said.front() is evaluated only when the expectation fails, and
    // then the list is not empty.
    if (c.logged)
      EXPECT_EQ(said, std::vector<std::string>{c.logged});
    else
      EXPECT_TRUE(said.empty()) << said.front();
    // From the top amount, 150 more rounds to 2^31 as a float, which is over the bound, so the
    // setter has to clamp as well as the load.
    hud.canvas().Currency(hud.canvas().Currency() + 150.0f);
    EXPECT_LE(hud.canvas().Currency(), 2147483520.0f) << "a win at the top stays within the purse";
  }
}

TEST(HudFlightTargets, CurrencyAndGoalPointsLieOnTheLineOfSightThroughTheirElements) {
  HudGame hud;
  hud.Open();
  hud.StepPastIntro();
  const engine::Camera& camera = *engine::Camera::main;
  const engine::Vec3 eye = camera.node()->position();

  const engine::Vec3 purse = hud.canvas().GetGoalUIPosition();
  const engine::Vec2 amount = hud.canvas().currencyText->rectTransform()->ScreenPosition();
  // The world point is projected back to the screen and must land within half a pixel of the
  // amount's text.
  EXPECT_NEAR(camera.WorldToScreenPoint(purse).x, amount.x, 0.5f);
  EXPECT_NEAR(camera.WorldToScreenPoint(purse).y, amount.y, 0.5f);
  // The screen match leaves the depth open, as every point on the line of sight projects to the
  // same pixel. The dot product with the camera's forward direction measures that depth, which
  // must equal the distance from the eye to (0, 0, 90).
  EXPECT_NEAR(glm::dot(purse - eye, camera.node()->forward()),
              engine::mathf::Distance(eye, {0.0f, 0.0f, 90.0f}), 1e-2f);

  // Each goal's point is asked for by the tile's own number, not by its place in the list, and
  // compared with the middle of that tile.
  for (const GoalImageHandler* tile : hud.goals().goalImageHandlers) {
    const engine::Vec3 goal = hud.goals().GetGoalUIPosition(tile->number);
    const engine::Vec2 middle = HudGame::MiddleOf(*tile->node());
    EXPECT_NEAR(camera.WorldToScreenPoint(goal).x, middle.x, 0.5f) << tile->number;
    EXPECT_NEAR(camera.WorldToScreenPoint(goal).y, middle.y, 0.5f) << tile->number;
  }
  // Two tiles, side by side in the goals row.
  ASSERT_EQ(hud.goals().goalImageHandlers.size(), 2u);
  const engine::Vec2 first = HudGame::MiddleOf(*hud.goals().goalImageHandlers[0]->node());
  const engine::Vec2 second = HudGame::MiddleOf(*hud.goals().goalImageHandlers[1]->node());
  EXPECT_LT(first.x + 100.0f, second.x);
  EXPECT_FLOAT_EQ(first.y, second.y);
}

}  // namespace
}  // namespace tenstack
