/*
 * Plays simulated touches on small levels and checks where the current cell goes, which lane takes
 * the throw and whether a move is spent. Each case builds its own PlayGame, because the helpers
 * and checks read singletons such as GridManager::instance that belong to the running game. The
 * usual path is a press, an optional hold and a release, then stepping frames until the cell's
 * aiming trace goes dark; position and row index are read after that. Later groups cover the
 * onboarding step, which refuses some releases, and states in which a touch must change nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "board/grid_extensions.hpp"
#include "board/grid_manager.hpp"
#include "core/data_manager.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/rect_transform.hpp"
#include "game/play/play_game_support.hpp"

namespace tenstack {
namespace {

using testing_support::MakeLevel;
using testing_support::PlayGame;

// Just the lane count varies between boards, so a difference between cases comes from the width.
Level Lanes(int lanes) { return MakeLevel(lanes, 3, {{ItemType::Red, 2}, {ItemType::Blue, 1}}, 10); }

// Reads the live grid, so a PlayGame must exist before this is called.
float LaneX(int lane) { return GridManager::instance->grid->GetWorldPosition(lane, 0).x; }

// Column 0 holds a lane's entry cell. The position comes from the cell's own node, so it also
// shows where the cell really stands.
engine::Vec3 EntryPosition(int lane) {
  return GridExtensions::GetElement<MultiObjectController>(*GridManager::instance->grid, lane, 0)->transform()->position();
}

// ---- The scene ----

TEST(InputScene, TheCurrentCellWaitsOnScreenInFrontOfTheBoard) {
  for (int lanes = 1; lanes <= 7; ++lanes) {
    SCOPED_TRACE(std::to_string(lanes) + " lanes");
    PlayGame play(Lanes(lanes));
    const engine::Vec3 place = play.current().transform()->position();
    EXPECT_LT(place.z, EntryPosition(0).z);
    const engine::Camera& camera = *engine::Camera::main;
    const engine::Vec3 screen = camera.WorldToScreenPoint(place);
    // Depth is checked along with x and y because a point behind the camera can still project to
    // coordinates inside the screen.
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_GT(screen.x, 0.0f);
    EXPECT_LT(screen.x, static_cast<float>(camera.pixelWidth()));
    EXPECT_GT(screen.y, 0.0f);
    EXPECT_LT(screen.y, static_cast<float>(camera.pixelHeight()));
    // The finger is read at the cell's depth.
    EXPECT_NEAR(play.input().distanceCamToStack, screen.z, 1e-3f);
  }
}

// ---- Aiming and throwing ----

struct TapCase {
  // Lanes are one unit apart and centred on x = 0, so a lane's x is its index minus (lanes - 1) /
  // 2: lane 2 of 4 lies at 2 - 1.5 = 0.5.
  int lanes;
  float snappedX;
  int lane;
};

// On even boards x = 0 is equally far from two lanes. With four lanes these are lane 1 at -0.5 and
// lane 2 at 0.5, and the expected values settle the tie on the higher index.
TEST(InputTap, SnapsTheCellToTheNearestLaneAndThrowsIntoIt) {
  // The current cell waits at x = 0: a lane of its own on odd boards, between two lanes on even ones.
  const TapCase cases[] = {{5, 0.0f, 2}, {3, 0.0f, 1}, {4, 0.5f, 2}, {6, 0.5f, 3}};
  for (const TapCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.lanes) + " lanes");
    PlayGame play(Lanes(c.lanes));
    MultiObjectController& cell = play.current();
    const int moves = play.goals().MovesCount();

    play.Press(0.0f);
    // The finger down shows the aiming trace in the top stack's colour.
    ASSERT_NE(cell.targetTrace, nullptr);
    EXPECT_TRUE(cell.targetTrace->activeSelf());
    // The item type doubles as the index into objectColors, so the enum's order and that list must
    // agree.
    const auto top = static_cast<std::size_t>(cell.GetTopFromObjectStackUpControllerStack()->ItemType);
    EXPECT_EQ(cell.traceSpriteRenderer->material->color, DataManager::instance->objectColors[top]);

    play.Release(0.0f);
    ASSERT_GE(play.StepUntil([&] { return !cell.targetTrace->activeSelf(); }, 120), 0);
    EXPECT_TRUE(play.input().isMousedUp);
    EXPECT_EQ(play.goals().MovesCount(), moves - 1);
    EXPECT_EQ(play.turns().currentRowIndex, c.lane);
    EXPECT_FLOAT_EQ(cell.transform()->position().x, c.snappedX);
    // Ties the table to the grid: the expected x must be exactly the x of the expected lane.
    EXPECT_EQ(c.snappedX, LaneX(c.lane));
  }
}

struct BorderCase {
  int lanes;
  float border;
};

TEST(InputBorder, DraggingFarBeyondTheBoardStopsAtTheOutermostLane) {
  // Two lanes keep the scene's own border.
  const BorderCase cases[] = {{2, 0.5f}, {3, 1.0f}, {4, 1.5f}, {5, 2.0f}, {6, 2.5f}, {7, 3.0f}};
  for (const BorderCase& c : cases) {
    for (const float side : {-1.0f, 1.0f}) {
      SCOPED_TRACE(std::to_string(c.lanes) + " lanes, side " + std::to_string(side));
      PlayGame play(Lanes(c.lanes));
      EXPECT_FLOAT_EQ(play.input().borderValue, c.border);
      const int outermost = side < 0 ? 0 : c.lanes - 1;

      play.Press(0.0f);
      // 20 lies far outside the widest border of 3.0, so the cell's final x comes from the clamp
      // and not from the finger.
      play.Hold(side * 20.0f, 120);
      EXPECT_FLOAT_EQ(play.CurrentX(), side * c.border);
      // The marker lies on the outermost lane's entry cell.
      ASSERT_NE(play.input().waveObject, nullptr);
      EXPECT_TRUE(play.input().waveObject->activeSelf());
      EXPECT_EQ(play.input().waveObject->position(), EntryPosition(outermost) + engine::Vec3(0.0f, 0.05f, 0.0f));

      play.Release(side * 20.0f);
      EXPECT_FALSE(play.input().waveObject->activeSelf());
      // Both conditions are needed: the row index may already hold this lane's number before the
      // throw, and the trace alone does not tell which lane was chosen.
      ASSERT_GE(play.StepUntil([&] { return play.turns().currentRowIndex == outermost && !play.current().targetTrace->activeSelf(); }, 120), 0);
      EXPECT_FLOAT_EQ(play.CurrentX(), side * c.border);
    }
  }
}

// With six lanes and the finger at 1.2, the nearest lane centre is 1.5, which is index 1.5 + 2.5 =
// 4.
struct AimCase {
  int lanes;
  float fingerX;
  float laneX;
  int lane;
};

TEST(InputAiming, AimsAtTheLaneNearestTheCellHalvesIncludedOnEvenBoards) {
  const AimCase cases[] = {
      {4, 0.3f, 0.5f, 2}, {4, -0.3f, -0.5f, 1}, {6, 1.2f, 1.5f, 4}, {5, 0.3f, 0.0f, 2}, {5, 0.6f, 1.0f, 3},
  };
  for (const AimCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.lanes) + " lanes, finger at " + std::to_string(c.fingerX));
    PlayGame play(Lanes(c.lanes));
    play.Press(0.0f);
    play.Hold(c.fingerX, 150);
    // The finger's point is read on the plane where the cell stands, so the cell ends up under it.
    EXPECT_NEAR(play.input().endPoint.x, c.fingerX, 0.01f);
    EXPECT_NEAR(play.input().endPoint.y, play.current().transform()->position().y, 0.01f);
    EXPECT_NEAR(play.input().endPoint.z, play.current().transform()->position().z, 0.01f);
    EXPECT_NEAR(play.CurrentX(), c.fingerX, 0.01f);
    // While the finger is down the marker already sits on the lane, but the cell does not: at 0.3
    // on four lanes the cell stays at 0.3 and the marker at 0.5. The cell snaps after the release.
    EXPECT_FLOAT_EQ(play.input().waveObject->position().x, c.laneX);

    play.Release(c.fingerX);
    ASSERT_GE(play.StepUntil([&] { return !play.current().targetTrace->activeSelf(); }, 120), 0);
    EXPECT_FLOAT_EQ(play.CurrentX(), c.laneX);
    EXPECT_EQ(play.turns().currentRowIndex, c.lane);
  }
}

// ---- The first onboarding step ----

struct OnboardingCase {
  // On five lanes x = 1 is lane 3. Releases at 0.6 and 1.4 still have it as their nearest lane,
  // while 2.0 belongs to lane 4.
  float releaseX;
  bool throws;
};

TEST(InputOnboarding, AcceptsOnlyTheReleaseOverTheLaneAtOne) {
  const OnboardingCase cases[] = {{1.0f, true}, {-1.0f, false}, {0.0f, false}, {2.0f, false}, {1.4f, true}, {0.6f, true}};
  for (const OnboardingCase& c : cases) {
    SCOPED_TRACE("release at " + std::to_string(c.releaseX));
    PlayGame play(Lanes(5), /*firstOnboardingDone=*/false);
    // The right throw closes the onboarding panel, which keeps the step as done once it has scaled out.
    auto stepDone = [&play] { return play.game.store.GetInt("TUTORIAL1") == 1; };
    MultiObjectController& cell = play.current();
    const int moves = play.goals().MovesCount();

    play.Swipe(0.0f, c.releaseX);
    // The trace goes dark after accepted and refused releases alike, so this wait serves both
    // branches.
    ASSERT_GE(play.StepUntil([&] { return !cell.targetTrace->activeSelf(); }, 120), 0);
    if (c.throws) {
      EXPECT_EQ(play.goals().MovesCount(), moves - 1);
      EXPECT_EQ(play.turns().currentRowIndex, 3);
      EXPECT_TRUE(play.input().isMousedUp);
      EXPECT_GE(play.StepUntil(stepDone, 60), 0);
      continue;
    }
    // Refused: the cell goes back to the middle, no move is spent, and input reopens for another try.
    EXPECT_EQ(play.StepUntil(stepDone, 30), -1);
    EXPECT_FLOAT_EQ(cell.transform()->position().x, 0.0f);
    EXPECT_EQ(play.goals().MovesCount(), moves);
    EXPECT_FALSE(play.input().isMousedUp);
    EXPECT_FALSE(play.input().isDragging);
    EXPECT_EQ(play.turns().CurrentMultiObjectController, &cell);

    play.Swipe(0.0f, 1.0f);
    ASSERT_GE(play.StepUntil([&] { return !cell.targetTrace->activeSelf(); }, 120), 0);
    EXPECT_GE(play.StepUntil(stepDone, 60), 0);
    // Counted from before the refused try, so one move less shows that just the second swipe was
    // paid for.
    EXPECT_EQ(play.goals().MovesCount(), moves - 1);
    EXPECT_EQ(play.turns().currentRowIndex, 3);
  }
}

// ---- Touches that must do nothing ----

struct BlockedCase {
  const char* name;
  std::function<void(PlayGame&)> arrange;
  // Where the finger goes down.
  float fromX = 0.0f;
};

// Anchors at the parent's opposite corners with a zero sizeDelta stretch the panel over the whole
// canvas. The node is returned so that a test can hide it again.
engine::Node* FullScreenPanel(PlayGame& play) {
  engine::Scene& scene = *play.game.engine->activeScene();
  engine::Node* panel = scene.CreateNode("Panel", scene.Find("Canvas"));
  auto* rect = panel->AddComponent<engine::RectTransform>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 0.0f};
  panel->AddComponent<engine::Image>();
  return panel;
}

TEST(InputBlocked, TouchesDoNothingWhileInputIsShut) {
  const BlockedCase cases[] = {
      {"DuringAThrow", [](PlayGame& play) { play.Swipe(0.0f, 0.0f, 2); }},
      // Away from the next current cell: a finger put on that cell as it shows takes it when input opens.
      {"DuringATidyUp",
       [](PlayGame& play) {
         play.Swipe(0.0f, 0.0f, 2);
         ASSERT_GE(play.StepUntil([&] { return play.turns().IsReleasing; }), 0);
       },
       2.0f},
      {"AfterTheLevelEnded", [](PlayGame&) { LevelController::instance->currentGameState = GameStates::Finish; }},
      {"OverAnInterfaceElement", [](PlayGame& play) { FullScreenPanel(play); }},
  };
  for (const BlockedCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayGame play(Lanes(5));
    c.arrange(play);
    // The snapshot is taken after arrange, which may itself have thrown a cell and spent a move.
    const int moves = play.goals().MovesCount();
    const int lane = play.turns().currentRowIndex;
    MultiObjectController* cell = play.turns().CurrentMultiObjectController;
    const float x = cell->transform()->position().x;
    const bool dragging = play.input().isDragging;

    // If this touch were taken, the drag to 20 would end in outermost lane 4 and cost a move, so
    // the checks below would notice it.
    play.Swipe(c.fromX, 20.0f, 30);
    play.game.Step(5);
    EXPECT_EQ(play.goals().MovesCount(), moves);
    EXPECT_EQ(play.turns().currentRowIndex, lane);
    EXPECT_EQ(play.input().isDragging, dragging);
    // A throw started by arrange may hand over to a new current cell during these frames; the old
    // cell's x then says nothing about the touch.
    if (play.turns().CurrentMultiObjectController == cell) {
      EXPECT_FLOAT_EQ(cell->transform()->position().x, x);
    }
  }
}

TEST(InputBlocked, ATouchThatBeganOverAPanelIsIgnoredAndTheNextOneIsTaken) {
  PlayGame play(Lanes(5));
  engine::Node* panel = FullScreenPanel(play);
  const int moves = play.goals().MovesCount();
  play.Swipe(0.0f, 20.0f, 30);
  EXPECT_FALSE(play.input().isDragging);
  EXPECT_EQ(play.goals().MovesCount(), moves);

  panel->SetActive(false);
  play.Swipe(0.0f, 20.0f, 60);
  // The same drag now counts: 20 is clamped to the border of 2.0, which is lane 4 on five lanes.
  ASSERT_GE(play.StepUntil([&] { return play.turns().currentRowIndex == 4; }, 120), 0);
  EXPECT_EQ(play.goals().MovesCount(), moves - 1);
}

}  // namespace
}  // namespace tenstack
