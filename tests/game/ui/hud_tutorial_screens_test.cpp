// The tutorial screens that the hub's tutorial event opens: which screen each type shows, the hand that
// sweeps on the horizontal one, and the touch that ends a screen and starts the level.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/event_manager.hpp"
#include "core/level_controller.hpp"
#include "engine/log.hpp"
#include "game/ui/hud_test_support.hpp"

namespace tenstack {
namespace {

using testing_support::HudGame;

// Raises tutorial events on the hub and checks what the canvas shows, whether the hand sweeps and
// which state the level is in. An event takes down a finished level's panels, then shows the
// screen of its type or logs one line for a type it does not know. The touch that ends a screen is
// noticed by a routine that the tests start themselves, and it moves the level from Tutorial to
// Start. The log is shared by the whole process, so each game clears it once the scene is up.
constexpr const char* kUnknownTypeLine = "There is not a such tutorial type";
// A number cast to the enum, so that it reaches the code as a type with no screen of its own.
const TutorialTypes kUnknownType = static_cast<TutorialTypes>(7);

struct ScreenGame {
  ScreenGame() {
    hud.Open();
    hud.StepPastIntro();
    // Comes last, so that lines logged while opening and during the intro are not counted.
    engine::Log::ClearLines();
  }
  CanvasController& canvas() { return hud.canvas(); }
  // Counts only lines equal to the whole text, so other log output does not disturb the number.
  int UnknownTypeLines() const {
    const auto& lines = engine::Log::Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), kUnknownTypeLine));
  }
  HudGame hud;
};

TEST(TutorialScreens, EachTypeShowsItsScreenAndAnUnknownOneIsLogged) {
  struct Case {
    const char* name;
    TutorialTypes type;
    // Panel is the common parent of the screens. The hand is expected to sweep only with the
    // horizontal one.
    bool panel, endless, horizontal, handSweeps;
    int loggedLines;
  };
  for (const Case& c : {Case{"Endless", TutorialTypes::Endless, true, true, false, false, 0},
                        Case{"Horizontal", TutorialTypes::Horizontal, true, false, true, true, 0},
                        Case{"None", TutorialTypes::None, false, false, false, false, 0},
                        Case{"unknown", kUnknownType, false, false, false, false, 1}}) {
    SCOPED_TRACE(c.name);
    ScreenGame screens;
    CanvasController& canvas = screens.canvas();
    // A finish panel up: every tutorial event takes it down first.
    canvas.finishPanel->SetActive(true);
    canvas.winPanel->SetActive(true);
    // The checks follow with no frame stepped, so the event has to take effect before it returns.
    EventManager::instance->StartTutorial(c.type);
    EXPECT_EQ(canvas.tutorialPanel->activeSelf(), c.panel);
    EXPECT_EQ(canvas.endlessTutorialPanel->activeSelf(), c.endless);
    EXPECT_EQ(canvas.horizontalTutorialPanel->activeSelf(), c.horizontal);
    EXPECT_EQ(canvas.horizontalMoveHandIcon.IsRunning(), c.handSweeps);
    EXPECT_FALSE(canvas.finishPanel->activeSelf());
    EXPECT_FALSE(canvas.winPanel->activeSelf());
    EXPECT_EQ(screens.UnknownTypeLines(), c.loggedLines);
  }
}

TEST(TutorialScreens, NoneHidesTheScreensAndLeavesTheHandSweeping) {
  ScreenGame screens;
  EventManager::instance->StartTutorial(TutorialTypes::Horizontal);
  // None takes the panel down but does not stop the sweep, which therefore goes on unseen. Only
  // the end of the screen by a touch stops it.
  EventManager::instance->StartTutorial(TutorialTypes::None);
  EXPECT_FALSE(screens.canvas().tutorialPanel->activeSelf());
  EXPECT_TRUE(screens.canvas().horizontalMoveHandIcon.IsRunning());
}

TEST(TutorialScreens, TheHandSweepsFromLeftToRightAndBackAtItsSpeed) {
  ScreenGame screens;
  CanvasController& canvas = screens.canvas();
  EventManager::instance->StartTutorial(TutorialTypes::Horizontal);
  // How far the hand moves in a frame: at 400 units a second, about 6.67.
  const float step = canvas.swipeAnimSpeed / 60.0f;
  EXPECT_NEAR(canvas.handIcon->anchoredPosition.x, -184.0f + step, 1e-3f) << "the first step is taken at once";
  // Lies below the whole sweep, so the first frame replaces it.
  float highest = -1000.0f;
  int framesToTheRight = -1;
  // The way is 484 units, or 73 steps of 6.67 with the last one cut short. The first step was
  // taken by the event itself, so the right end is reached in frame 72 of this loop.
  for (int frame = 1; frame <= 90; ++frame) {
    screens.hud.Step();
    highest = std::max(highest, canvas.handIcon->anchoredPosition.x);
    // An exact comparison works because the hand lands on the end itself. Only the first arrival
    // is kept.
    if (framesToTheRight < 0 && canvas.handIcon->anchoredPosition.x == canvas.maxPosX) framesToTheRight = frame;
  }
  EXPECT_EQ(highest, canvas.maxPosX) << "it lands on the end, never past it";
  // 484 units at 400 a second: about 1.2 seconds each way.
  EXPECT_EQ(framesToTheRight, 72);
  // After 90 frames the hand has turned and been on its way back for 18.
  EXPECT_LT(canvas.handIcon->anchoredPosition.x, canvas.maxPosX);
  const int framesBack = screens.hud.StepUntil([&canvas] { return canvas.handIcon->anchoredPosition.x == canvas.minPosX; }, 90);
  // The 18 frames already spent on the way back and the remaining ones make 73, the full number of
  // steps, as none was taken ahead this time.
  EXPECT_EQ(90 - framesToTheRight + framesBack, 73) << "and as long back";

  // Takes effect only when a sweep begins, so the current one still runs to its end; three seconds
  // are more than enough for that.
  canvas.movable = false;
  screens.hud.StepSeconds(3.0);
  EXPECT_FALSE(canvas.horizontalMoveHandIcon.IsRunning()) << "a hand that may not move stops at the next sweep";
}

TEST(TutorialScreens, TheFirstTouchEndsTheScreenAndStartsTheLevel) {
  for (TutorialTypes type : {TutorialTypes::Horizontal, TutorialTypes::Endless}) {
    SCOPED_TRACE(static_cast<int>(type));
    ScreenGame screens;
    CanvasController& canvas = screens.canvas();
    EventManager::instance->StartTutorial(type);
    ASSERT_EQ(LevelController::instance->currentGameState, GameStates::Tutorial);
    // The handle is kept so that the test can see the routine waiting and, later, ended.
    const engine::RoutineHandle check = canvas.StartRoutine(canvas.CheckScreenClicked());
    screens.hud.Step(10);
    EXPECT_TRUE(check.IsRunning()) << "waits for a touch";
    screens.hud.Tap(*canvas.tutorialPanel);
    // The state and the panels change during the tap, while the routine itself gets one more frame
    // to notice and end.
    EXPECT_EQ(LevelController::instance->currentGameState, GameStates::Start);
    EXPECT_FALSE(canvas.tutorialPanel->activeSelf());
    EXPECT_FALSE(canvas.endlessTutorialPanel->activeSelf());
    EXPECT_FALSE(canvas.horizontalTutorialPanel->activeSelf());
    EXPECT_FALSE(canvas.horizontalMoveHandIcon.IsRunning());
    EXPECT_TRUE(canvas.gamePanel->activeSelf());
    screens.hud.Step();
    EXPECT_FALSE(check.IsRunning()) << "out of the tutorial state it ends";
  }
}

TEST(TutorialScreens, ATouchOnAScreenOfAnUnknownTypeIsLoggedAndTheScreenStays) {
  ScreenGame screens;
  CanvasController& canvas = screens.canvas();
  EventManager::instance->StartTutorial(TutorialTypes::Endless);
  // Changed after the screen is up, so the event has shown a proper screen and only the touch
  // meets the unknown type.
  LevelController::instance->currentTutorialType = kUnknownType;
  const engine::RoutineHandle check = canvas.StartRoutine(canvas.CheckScreenClicked());
  screens.hud.Tap(*canvas.tutorialPanel);
  // The tap spans a press and a release in separate frames, yet it is logged once.
  EXPECT_EQ(screens.UnknownTypeLines(), 1);
  EXPECT_EQ(LevelController::instance->currentGameState, GameStates::Tutorial);
  EXPECT_TRUE(canvas.endlessTutorialPanel->activeSelf());
  // The state is still Tutorial, so the routine goes on waiting for another touch.
  EXPECT_TRUE(check.IsRunning());
}

}  // namespace
}  // namespace tenstack
