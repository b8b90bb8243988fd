// Stars that follow a level's own thresholds and are kept, the level map that shows them (opened from the
// header and the finish panels, scrolled by finger or wheel, opening at the current level), and a won
// level played again from it: it pays nothing, moves no progress and leaves the progress level's kept
// level where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/event_manager.hpp"
#include "play/level_manager.hpp"
#include "engine/log.hpp"
#include "game/ui/hud_test_support.hpp"
#include "ui/kept_stars.hpp"
#include "ui/level_map.hpp"
#include "ui/star.hpp"

namespace tenstack {
namespace {

using testing_support::HudGame;

// As the goal part raises a finish: once, with the moves left on the counter.
void Finish(HudGame& hud, bool isWin, int movesLeft) {
  // The counter and the flag are set before the event is raised, so that its listeners find the
  // moves left from which the stars are worked out.
  hud.goals().movesCount = movesLeft;
  hud.goals().isLevelCompleted = true;
  EventManager::instance->FinishLevel(isWin);
}

// Counts stars whose animation has ended, not those merely awarded. Callers must first step the
// game long enough for the panel to play through, or the count comes out too low.
int StarsLit(const CanvasController& canvas) {
  return static_cast<int>(std::count_if(canvas.stars.begin(), canvas.stars.end(), [](const Star* star) { return star->animDone; }));
}

LevelMap& MapOf(HudGame& hud) { return *hud.canvas().levelMapPanel->GetComponent<LevelMap>(); }

// The map's stop for a level, when it shows.
const engine::Node* StopOf(HudGame& hud, int level) {
  // A stop is not asked for its level directly. The map is asked which level lies at the middle of
  // the stop's rectangle, as it would be for a touch there. The answer holds only for the current
  // scroll position, and null means that no active stop shows the level.
  for (const LevelMap::Stop& stop : MapOf(hud).stops)
    if (stop.rect->node()->activeInHierarchy() && MapOf(hud).LevelAt(HudGame::MiddleOf(*stop.rect->node())) == level)
      return stop.rect->node();
  return nullptr;
}

// One win and the stars it should earn. Empty thresholds mean that the level has none of its own
// and the default ones apply.
struct WinCase {
  std::optional<StarThresholds> thresholds;
  int movesLeft;
  int stars;
};

TEST(LevelStarsTest, AWinLightsAndKeepsTheStarsOfTheLevelsOwnThresholds) {
  // The thresholds are inclusive: with {5, 8}, 4 moves left give one star, exactly 5 give two and
  // exactly 8 give three. Without thresholds of its own, a level gives one star for 1 move left,
  // two for 3 and three for 4.
  const WinCase cases[] = {{StarThresholds{5, 8}, 4, 1}, {StarThresholds{5, 8}, 5, 2}, {StarThresholds{5, 8}, 8, 3},
                           {std::nullopt, 3, 2},         {std::nullopt, 4, 3},         {std::nullopt, 1, 1}};
  for (const WinCase& c : cases) {
    // Each case needs a new game with its own store. Kept stars are never lowered, so the three
    // stars of the third case would otherwise hide the two of the fourth.
    HudGame hud;
    hud.game.content.levels[0].stars = c.thresholds;
    hud.Open();
    hud.StepPastIntro();
    Finish(hud, true, c.movesLeft);
    // Four seconds, or 240 frames, let the star animations end before StarsLit counts them.
    hud.StepSeconds(4.0);
    EXPECT_EQ(StarsLit(hud.canvas()), c.stars) << c.movesLeft << " moves left";
    EXPECT_EQ(hud.game.store.GetText(kKeptStarsKey), std::to_string(c.stars)) << c.movesLeft << " moves left";
  }
}

TEST(LevelStarsTest, AWorseWinKeepsTheBetterStars) {
  HudGame hud;
  hud.game.store.SetText(kKeptStarsKey, "3");
  hud.Open();
  hud.StepPastIntro();
  // A win with no moves left still earns one star, the lowest a win can give, so it is worse than
  // the three already kept.
  Finish(hud, true, 0);
  hud.StepSeconds(4.0);
  EXPECT_EQ(StarsLit(hud.canvas()), 1) << "the panel shows this win's stars";
  EXPECT_EQ(hud.game.store.GetText(kKeptStarsKey), "3");
}

class ReplayTest : public ::testing::Test {
 protected:
  // The player is at level index 3, has won the first four levels, and has a level 4 in play kept.
  void SetUp() override {
    engine::KeyValueStore& store = hud.game.store;
    store.SetInt("level", 3);
    store.SetInt("currentLevel", 3);
    store.SetFloat("Currency", 100.0f);
    // Indexes 0 to 3 hold 2, 2, 2 and 1 stars, seven in all. Index 3 is left at one star so that a
    // later win can raise it.
    store.SetText(kKeptStarsKey, "2221");
    store.SetText("keptLevel", kKeptLevel);
  }
  static constexpr const char* kKeptLevel = "the kept level of index 3";
  HudGame hud;
};

TEST_F(ReplayTest, AReplayPaysNothingAndLeavesTheProgressAndItsKeptLevel) {
  // The replay is put in the store before Open, because the scene decides while opening which
  // level it plays.
  hud.game.store.SetInt("replayLevel", 1);
  hud.Open();
  hud.StepPastIntro();
  CanvasController& canvas = hud.canvas();
  ASSERT_TRUE(canvas.Replaying());
  EXPECT_EQ(canvas.PlayedLevel(), 1);
  EXPECT_EQ(LevelManager::instance->CurrentGridLevel->movesCount, hud.game.content.levels[1].movesCount)
      << "the level played is the replayed one, not the progress level's";
  EXPECT_EQ(hud.goals().movesCount, hud.game.content.levels[1].movesCount);
  EXPECT_EQ(canvas.levelInfo->text(), "Level 2");
  // The publisher is given levels counted from one, so index 1 is reported as "2".
  EXPECT_EQ(hud.game.publisher->starts.back(), "2");
  Finish(hud, true, 5);
  hud.StepSeconds(4.0);
  EXPECT_FLOAT_EQ(canvas.Currency(), 100.0f) << "a level won before pays once";
  EXPECT_EQ(canvas.winCurrencyText->text(), "0");
  // Five moves left earn three stars on index 1, so only the second digit rises from 2 to 3.
  EXPECT_EQ(hud.game.store.GetText(kKeptStarsKey), "2321") << "but it can earn more stars";
  EXPECT_EQ(hud.game.publisher->finishes.back(), "win 1 2");
  EXPECT_EQ(hud.game.store.GetInt("level"), 3);
  EXPECT_EQ(hud.game.store.GetInt("currentLevel"), 3);
  EXPECT_EQ(hud.game.store.GetText("keptLevel"), kKeptLevel) << "the replay neither kept nor dropped it";

  // Next returns to the map; the map plays on at the progress level.
  EventManager::instance->ClickNextButton();
  hud.Step();
  EXPECT_TRUE(canvas.LevelMapOpen());
  EXPECT_EQ(hud.game.store.GetInt("level"), 3);
  canvas.PlayProgressLevel();
  // From here on the controller is fetched again through hud.canvas(), because the reference taken
  // above may belong to a scene that has since been replaced.
  hud.Step(2);
  EXPECT_FALSE(hud.canvas().Replaying());
  EXPECT_FALSE(hud.game.store.HasKey("replayLevel"));
  EXPECT_EQ(hud.canvas().PlayedLevel(), 3);
  EXPECT_EQ(hud.canvas().levelInfo->text(), "Level 4");
}

TEST_F(ReplayTest, AReplayThatIsLostIsRetriedAsAReplay) {
  hud.game.store.SetInt("replayLevel", 0);
  hud.Open();
  hud.StepPastIntro();
  Finish(hud, false, 0);
  hud.StepSeconds(1.0);
  EventManager::instance->ClickRestartButton();
  hud.Step(2);
  // The restart stays on index 0 and does not fall back to the progress level, index 3. The loss
  // leaves the kept stars as they were.
  EXPECT_EQ(hud.canvas().PlayedLevel(), 0);
  EXPECT_EQ(hud.game.store.GetText(kKeptStarsKey), "2221");
}

TEST_F(ReplayTest, OnlyAWonLevelIsPlayedAgain) {
  // Stars are kept for indexes 0 to 3 only, so index 7 has never been won. Opening must ignore the
  // request and also remove the key, or it would come back at each start.
  hud.game.store.SetInt("replayLevel", 7);
  hud.Open();
  EXPECT_FALSE(hud.canvas().Replaying()) << "a stored replay of a level never won plays the progress level";
  EXPECT_FALSE(hud.game.store.HasKey("replayLevel"));
  // The same rule when asked directly: index 5 has no star, so the call returns false and stores
  // nothing.
  EXPECT_FALSE(hud.canvas().ReplayLevel(5));
  EXPECT_FALSE(hud.game.store.HasKey("replayLevel"));
}

TEST_F(ReplayTest, TheHeadersLevelPillOpensTheMapAtTheCurrentLevel) {
  hud.Open();
  hud.StepPastIntro();
  // The tap goes to the label's parent, the pill that holds the text.
  hud.Tap(*hud.canvas().levelInfo->node()->parent());
  ASSERT_TRUE(hud.canvas().LevelMapOpen());
  LevelMap& map = MapOf(hud);
  // Seven is 2 + 2 + 2 + 1 from the kept stars, and 36 is three stars for each of 12 levels.
  EXPECT_EQ(map.totalText->text(), "7 / 36");
  EXPECT_EQ(map.playText->text(), "Play level 4");
  ASSERT_NE(StopOf(hud, 3), nullptr) << "the current level shows when the map opens";
  // A locked level does nothing; the back control returns to the level in play, which goes on.
  if (const engine::Node* locked = StopOf(hud, 4)) hud.Tap(*locked);
  EXPECT_TRUE(hud.canvas().LevelMapOpen());
  EXPECT_FALSE(hud.game.store.HasKey("replayLevel"));
  hud.Tap(*hud.canvas().levelMapPanel->FindChild("Bar")->FindChild("BackButton"));
  EXPECT_FALSE(hud.canvas().LevelMapOpen());
  EXPECT_TRUE(hud.canvas().LevelInProgress());
}

TEST_F(ReplayTest, ATapOnAWonLevelPlaysItAgain) {
  hud.Open();
  hud.StepPastIntro();
  hud.canvas().OpenLevelMap();
  hud.Step();
  const engine::Node* won = StopOf(hud, 1);
  ASSERT_NE(won, nullptr);
  hud.Tap(*won);
  hud.Step();
  // The default of -1 is no level index, so a missing key cannot pass for a stored level.
  EXPECT_EQ(hud.game.store.GetInt("replayLevel", -1), 1);
  EXPECT_EQ(hud.canvas().PlayedLevel(), 1);
}

TEST_F(ReplayTest, TheMapScrollsWithTheWheelAndTheFingerWithoutPlayingALevel) {
  // Nine won levels put the player at index 9, far enough up the path for the map to open scrolled
  // away from its start. Both values replace those of SetUp and must be in the store before Open.
  hud.game.store.SetText(kKeptStarsKey, "333333333");
  hud.game.store.SetInt("level", 9);
  hud.Open();
  hud.StepPastIntro();
  hud.canvas().OpenLevelMap();
  hud.Step();
  LevelMap& map = MapOf(hud);
  ASSERT_NE(StopOf(hud, 9), nullptr);
  const float opened = map.scroll();
  // The exact difference checked below needs room for a whole wheel step beneath the opening
  // position.
  ASSERT_GT(opened, LevelMap::kWheelStep) << "opened at level 10, above the first levels";
  hud.game.engine->input().QueueScroll(-1.0f);
  hud.Step();
  EXPECT_FLOAT_EQ(map.scroll(), opened - LevelMap::kWheelStep);
  EXPECT_EQ(StopOf(hud, 0), nullptr) << "the first level is still below the view";

  // A drag of the path upwards brings the first levels into view; a drag is no tap.
  const engine::Vec2 from = HudGame::MiddleOf(*hud.canvas().levelMapPanel->FindChild("View"));
  auto& input = hud.game.engine->input();
  input.QueueTouch(0, engine::PointerAction::Down, from.x, from.y);
  hud.Step();
  // Ten moves of 100 pixels, each with a frame of its own, so that the map sees a gradual drag.
  // Every position is reckoned from the starting point, which makes 1000 pixels in all.
  for (int i = 1; i <= 10; ++i) {
    input.QueueTouch(0, engine::PointerAction::Move, from.x, from.y + 100.0f * static_cast<float>(i));
    hud.Step();
  }
  // The finger lifts where the last move ended, so the release itself adds no movement.
  input.QueueTouch(0, engine::PointerAction::Up, from.x, from.y + 1000.0f);
  hud.Step(2);
  EXPECT_LT(map.scroll(), opened - LevelMap::kWheelStep);
  EXPECT_NE(StopOf(hud, 0), nullptr);
  EXPECT_FALSE(hud.game.store.HasKey("replayLevel"));
  EXPECT_TRUE(hud.canvas().LevelMapOpen());
}

TEST_F(ReplayTest, AfterAWinTheMapShowsTheNextLevelAndPlaysIt) {
  hud.Open();
  hud.StepPastIntro();
  // Three moves left earn two stars on index 3, which held one, so the total goes from 7 to 8.
  Finish(hud, true, 3);
  hud.StepSeconds(4.0);
  hud.Tap(*hud.canvas().winPanel->FindChild("MapButton"));
  ASSERT_TRUE(hud.canvas().LevelMapOpen());
  EXPECT_EQ(MapOf(hud).playText->text(), "Play level 5");
  EXPECT_EQ(MapOf(hud).totalText->text(), "8 / 36") << "the win raised level 4's one star to two";
  hud.Tap(*hud.canvas().levelMapPanel->FindChild("PlayButton"));
  hud.Step();
  // The win has already moved the progress from index 3 to 4; the play button starts that level,
  // shown to the player as level 5.
  EXPECT_EQ(hud.game.store.GetInt("level"), 4);
  EXPECT_EQ(hud.canvas().PlayedLevel(), 4);
}

}  // namespace
}  // namespace tenstack
