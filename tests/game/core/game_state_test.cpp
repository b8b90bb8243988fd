/*
 * Checks how the level controller's game state follows the events raised on the EventManager. The
 * fixture loads a scene holding only those two components, and the tests raise events on the hub
 * and read the controller's fields. Two further tests take each side alone: the hub with plain
 * listeners, and the controller with no hub to listen to.
 */
#include <gtest/gtest.h>

#include "core/event_manager.hpp"
#include "core/level_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace tenstack {
namespace {

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearLines();
    // The callback runs during the load below and fills in both pointers, so they are null until
    // then.
    engine.RegisterScene(1, [this](engine::Scene& scene) {
      hub = scene.CreateNode("EventManager")->AddComponent<EventManager>();
      controller = scene.CreateNode("LevelController")->AddComponent<LevelController>();
    });
    engine.LoadSceneImmediately(1);
  }
  engine::Engine engine;
  EventManager* hub = nullptr;
  LevelController* controller = nullptr;
};

TEST_F(GameStateTest, StartsInTutorialAndEntersStartOnItsFirstFrame) {
  EXPECT_EQ(controller->currentGameState, GameStates::Tutorial);
  // Loading alone leaves the tutorial state in place; it takes the first frame to raise the
  // level's start.
  engine.Step();
  EXPECT_EQ(controller->currentGameState, GameStates::Start);
}

TEST_F(GameStateTest, FollowsTheHubWithoutGuards) {
  struct Case {
    std::function<void(EventManager&)> raise;
    GameStates state;
  };
  // The order matters, since one controller goes through all the cases: Tutorial, Finish, Start,
  // Finish, Tutorial. The first step finishes a level that was never started, and that is
  // accepted.
  const std::vector<Case> cases{
      {[](EventManager& h) { h.FinishLevel(true); }, GameStates::Finish},
      {[](EventManager& h) { h.StartLevel(); }, GameStates::Start},
      {[](EventManager& h) { h.FinishLevel(false); }, GameStates::Finish},
      {[](EventManager& h) { h.StartTutorial(TutorialTypes::Horizontal); }, GameStates::Tutorial},
  };
  for (const auto& c : cases) {
    c.raise(*hub);
    EXPECT_EQ(controller->currentGameState, c.state);
  }
  // Set by the last case above, so that case has to stay last.
  EXPECT_EQ(controller->currentTutorialType, TutorialTypes::Horizontal);
  // No operation changes the finish type, whatever the outcome.
  EXPECT_EQ(controller->currentFinishType, FinishTypes::Win);
}

TEST_F(GameStateTest, ButtonsWriteTheirLogLines) {
  hub->ClickNextButton();
  hub->ClickRestartButton();
  // Comparing the whole log works because the fixture cleared it and loading the scene writes
  // nothing.
  EXPECT_EQ(engine::Log::Lines(), (std::vector<std::string>{"ClickNextButton", "ClickRestartButton"}));
}

TEST(EventManagerTest, NotifiesSubscribersInOrderAndSkipsEmptyEvents) {
  engine::Engine engine;
  engine.RegisterScene(1, [](engine::Scene&) {});
  engine.LoadSceneImmediately(1);
  auto* hub = engine.activeScene()->CreateNode("hub")->AddComponent<EventManager>();
  // With nobody subscribed these do nothing (and must not fail).
  hub->FinishLevel(true);
  hub->StartTutorial(TutorialTypes::Endless);
  std::vector<int> order;
  hub->OnFinishLevel.Subscribe([&](bool) { order.push_back(1); });
  // Writes 2 for a win and 3 for a loss, so the expected {1, 3} proves both the calling order and
  // that the outcome is passed on.
  hub->OnFinishLevel.Subscribe([&](bool win) { order.push_back(win ? 2 : 3); });
  hub->FinishLevel(false);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

// Without the hub the level controller cannot hear or raise the level's start: it says which manager is
// missing, from where (the game's own source folder, not the build's), and stays as it was.
TEST(GameStateWithoutTheHubTest, SaysSoAndStaysInTheTutorial) {
  engine::Log::SetEcho(false);
  engine::Log::ClearLines();
  engine::Engine engine;
  LevelController* controller = nullptr;
  engine.RegisterScene(1, [&controller](engine::Scene& scene) {
    controller = scene.CreateNode("LevelController")->AddComponent<LevelController>();
  });
  engine.LoadSceneImmediately(1);
  engine.Step();
  EXPECT_EQ(controller->currentGameState, GameStates::Tutorial);
  // Exactly two lines are expected by the end of the first frame. The prefix stops at the colon,
  // so edits that move code within the controller's source do not break the check.
  ASSERT_EQ(engine::Log::Lines().size(), 2u);
  for (const std::string& line : engine::Log::Lines())
    EXPECT_TRUE(line.starts_with("EventManager: none in the scene (core/level_controller.cpp:")) << line;
}

}  // namespace
}  // namespace tenstack
