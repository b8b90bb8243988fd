// A group of ten that counts for a goal is lowered in the tile's shown count only when its trail arrives:
// the flight, the half-second stay, and the count, with and without a free trail.
#include <gtest/gtest.h>

#include <vector>

#include "core/event_manager.hpp"
#include "core/speed_manager.hpp"
#include "effects/star_handler.hpp"
#include "effects/trail_handler.hpp"
#include "effects/vfx_controller.hpp"
#include "engine/rendering/particle_system.hpp"
#include "game/spine_test_support.hpp"
#include "play/turn_time_scale.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {
namespace {

using testing_support::SpineGame;

constexpr int kRedGroups = 20;

// The game scene on a level whose Red goal takes more groups than there are trails.
struct GoalFlightGame {
  GoalFlightGame() {
    game.content.levels[0].goals = {{ItemType::Red, kRedGroups}, {ItemType::Blue, 1}};
    game.Open();
    game.Step();
  }
  int RedShown() const { return UIController::instance->goalImageHandlers[0]->CurrentValue(); }
  // Steps until the Red count has dropped below `from`; the frames it took, or -1 within `limit` frames.
  int FramesUntilRedDropsBelow(int from, int limit = 200) {
    for (int frame = 1; frame <= limit; ++frame) {
      game.Step();
      if (RedShown() < from) return frame;
    }
    return -1;
  }

  SpineGame game;
};

TEST(TrailFlight, TheGoalCountDropsWhenTheTrailHasFlownAndStayedHalfASecondNotBefore) {
  // The flight takes the speed settings' goal duration, so a changed setting moves the arrival with it.
  for (const float flight : {0.5f, 1.0f}) {
    GoalFlightGame g;
    SpeedManager::Instance->MovingGoalsDuration = flight;
    VFXController& vfx = *VFXController::instance;
    const engine::Vec3 goal = UIController::instance->GetGoalUIPosition(static_cast<int>(ItemType::Red));
    vfx.ShowTrail({1, 0, 2}, ItemType::Red);
    engine::Node* entry = vfx.trails[0];
    auto* handler = entry->GetComponent<StarHandler>();
    EXPECT_TRUE(entry->activeSelf());
    EXPECT_FALSE(handler->isMoveCompleted);

    const int expectedFrames = static_cast<int>((flight + 0.5f) * 60.0f + 0.5f);
    g.game.Step(expectedFrames - 1);
    EXPECT_EQ(g.RedShown(), kRedGroups) << flight;
    // It has reached the tile and waits there, still busy.
    EXPECT_EQ(entry->position(), goal) << flight;
    EXPECT_TRUE(entry->activeSelf()) << flight;
    EXPECT_FALSE(handler->isMoveCompleted) << flight;

    g.game.Step();
    EXPECT_EQ(g.RedShown(), kRedGroups - 1) << flight;
    EXPECT_FALSE(entry->activeSelf()) << flight;
    EXPECT_TRUE(handler->isMoveCompleted) << flight;
    EXPECT_EQ(vfx.GetDeActiveTrail(), entry);
  }
}

TEST(TrailFlight, AGroupWithNoFreeTrailIsStillCountedWhenItsTrailWouldHaveArrived) {
  GoalFlightGame g;
  VFXController& vfx = *VFXController::instance;
  for (int i = 0; i < 15; ++i) vfx.ShowTrail({static_cast<float>(i), 0, 0}, ItemType::Red);
  EXPECT_EQ(vfx.GetDeActiveTrail(), nullptr);
  g.game.Step(10);
  // Sixteenth group, ten frames later: nothing to show, but it must count, or the level could never be won.
  vfx.ShowTrail({0, 0, 5}, ItemType::Red);
  for (const engine::Node* entry : vfx.trails) EXPECT_NE(entry->position(), (engine::Vec3{0, 0, 5}));

  EXPECT_EQ(g.FramesUntilRedDropsBelow(kRedGroups), 50);
  EXPECT_EQ(g.RedShown(), kRedGroups - 15);
  EXPECT_EQ(g.FramesUntilRedDropsBelow(kRedGroups - 15), 10);
  EXPECT_EQ(g.RedShown(), kRedGroups - 16);
  g.game.Step(120);
  EXPECT_EQ(g.RedShown(), kRedGroups - 16);
}

// Asks for trails from a routine, as the removal of a stack's groups does: in the middle of a frame.
class TrailRequester : public engine::Component {
 public:
  engine::Routine Request(int count, int afterFrames) {
    for (int frame = 0; frame < afterFrames; ++frame) co_await engine::NextFrame{};
    for (int i = 0; i < count; ++i) VFXController::instance->ShowTrail({static_cast<float>(i), 0, 0}, ItemType::Red);
  }
};

TEST(TrailFlight, AGroupWithoutATrailCountsInTheSameFrameAsTheGroupsWithTrailsRequestedAlongsideIt) {
  GoalFlightGame g;
  auto* requester = g.game.engine->activeScene()->CreateNode("Requester")->AddComponent<TrailRequester>();
  // In the middle of a frame a tween of the flight's length ends a frame before a wait of as many seconds.
  requester->StartRoutine(requester->Request(16, 5));
  g.game.Step(5);
  EXPECT_EQ(VFXController::instance->GetDeActiveTrail(), nullptr);
  EXPECT_GT(g.FramesUntilRedDropsBelow(kRedGroups), 0);
  EXPECT_EQ(g.RedShown(), kRedGroups - 16);
}

TEST(TrailFlight, TheLastGroupsArrivingWinTheLevelEvenWhenNoTrailWasFree) {
  SpineGame game;
  game.content.levels[0].goals = {{ItemType::Red, 16}, {ItemType::Blue, 0}};
  game.Open();
  // Every goal sent plays the rest at the fastest time scale; the frames below count at the scale of 1.
  TurnTimeScale::instance->scalesTurns = false;
  game.Step();
  bool won = false;
  EventManager::instance->OnFinishLevel.Subscribe([&won](bool isWin) { won = isWin; });
  for (int i = 0; i < 16; ++i) {
    UIController::instance->UpdateInvisibleGoalHandlers(static_cast<int>(ItemType::Red));
    VFXController::instance->ShowTrail({0, 0, 0}, ItemType::Red);
  }
  game.Step(59);
  EXPECT_FALSE(won);
  game.Step();
  EXPECT_TRUE(won);
}

TEST(TrailHandlerFlight, FliesAtTwentyUnitsASecondLandsOnTheTileAndCountsHalfASecondLater) {
  GoalFlightGame g;
  engine::Scene& scene = *g.game.engine->activeScene();
  engine::Node* node = scene.CreateNode("ConstantTrail");
  auto* handler = node->AddComponent<TrailHandler>();
  handler->trail = scene.CreateNode("Trail", node)->AddComponent<engine::ParticleSystem>();
  handler->trailFlakes = scene.CreateNode("Flakes", node)->AddComponent<engine::ParticleSystem>();
  const engine::Vec3 goal = UIController::instance->GetGoalUIPosition(static_cast<int>(ItemType::Red));
  // Five units at a third of a unit per frame.
  node->SetPosition(goal + engine::Vec3{3, 0, 4});
  handler->MoveGoalUI(ItemType::Red);

  int landedAfter = -1;
  float previousDistance = engine::mathf::Distance(node->position(), goal);
  for (int frame = 1; frame <= 20 && landedAfter < 0; ++frame) {
    g.game.Step();
    const float distance = engine::mathf::Distance(node->position(), goal);
    EXPECT_LE(previousDistance - distance, 20.0f / 60.0f + 1e-4f) << frame;
    previousDistance = distance;
    // On the goal within the flight's own arrival distance.
    if (distance < 1e-4f) landedAfter = frame;
  }
  // The first step is taken when the flight starts, so fourteen frames bring the other fourteen.
  EXPECT_EQ(landedAfter, 14);
  EXPECT_FALSE(handler->isMoveCompleted);
  // The landing is seen one frame later, and the stay runs from there.
  EXPECT_EQ(g.FramesUntilRedDropsBelow(kRedGroups), 31);
  EXPECT_TRUE(handler->isMoveCompleted);
  EXPECT_FALSE(node->activeSelf());
}

}  // namespace
}  // namespace tenstack
