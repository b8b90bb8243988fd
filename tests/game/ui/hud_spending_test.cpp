// The currency of the HUD: the count-up of the amount, and what the tip and the clear-cards panel cost and
// do.
#include <gtest/gtest.h>

#include "board/grid_manager.hpp"
#include "core/event_manager.hpp"
#include "core/level_controller.hpp"
#include "game/play/play_game_support.hpp"
#include "game/ui/hud_test_support.hpp"
#include "play/board_snapshot.hpp"
#include "play/interaction_controller.hpp"
#include "play/throw_advisor.hpp"
#include "ui/lane_hint_handler.hpp"

namespace tenstack {
namespace {

using testing_support::HudGame;
using testing_support::PlayGame;

// The game scene, its header in place, with this much currency.
struct PurseGame {
  // The amount is stored before Open so the scene loads with it. Stepping past the intro matters
  // for the taps, because the blocking panel holds touches back until the header is in place.
  explicit PurseGame(float currency) {
    hud.game.store.SetFloat("Currency", currency);
    hud.Open();
    hud.StepPastIntro();
  }
  CanvasController& canvas() { return hud.canvas(); }
  // Reads the store rather than the canvas, so the tests check what would survive a reload.
  float Stored() const { return hud.game.store.GetFloat("Currency"); }
  const engine::Vec3& AmountScale() { return canvas().currencyText->node()->localScale(); }
  HudGame hud;
};

TEST(CurrencyCountUp, CountsUpOverItsTimeAndSettlesTheAmountAtItsRestingScale) {
  struct Case {
    int value;
    float time;
    // Frames after the start until the count-up has ended.
    int firstFrame, lastFrame;
  };
  // At 60 frames a second, 1 second is 60 frames and 0.5 is 30, with one frame of slack for the
  // end. A time of 0 must settle in a single frame.
  for (const Case& c : {Case{20, 1.0f, 60, 61}, Case{20, 0.0f, 1, 1}, Case{150, 0.5f, 30, 31}}) {
    SCOPED_TRACE(std::to_string(c.value) + " over " + std::to_string(c.time));
    PurseGame purse(700.0f);
    CanvasController& canvas = purse.canvas();
    // A scale set here for the test makes the jump visible. It is compared before any frame is
    // stepped, so SetCurrency has to apply it at once.
    canvas.currencyTextAnimScale = {1.2f, 1.2f, 1.2f};
    canvas.SetCurrency(c.value, c.time);
    EXPECT_EQ(purse.AmountScale(), canvas.currencyTextAnimScale);
    if (c.time > 0.0f) {
      purse.hud.StepSeconds(c.time / 2.0f);
      // The tolerance is a twentieth of the value plus one coin: 20 over a second must stand at
      // 710 give or take 2, and 150 over half a second at 775 give or take 8.5.
      EXPECT_NEAR(purse.Stored(), 700.0f + c.value / 2.0f, c.value / 20.0f + 1.0f) << "half way, half the value";
      EXPECT_EQ(canvas.currencyText->text(), std::to_string(static_cast<int>(purse.Stored())));
    }
    const int frames = purse.hud.StepUntil([&canvas] { return !canvas.currencyCo.IsRunning(); }, 120);
    // Frames already used by the half-way check, added to those StepUntil counts so that the total
    // runs from the start: 30 for a time of 1 second, 15 for 0.5 and none for 0.
    const int started = c.time > 0.0f ? static_cast<int>(c.time / 2.0f * 60.0f + 0.5f) : 0;
    EXPECT_GE(started + frames, c.firstFrame);
    EXPECT_LE(started + frames, c.lastFrame);
    EXPECT_FLOAT_EQ(purse.Stored(), 700.0f + c.value);
    EXPECT_EQ(canvas.currencyText->text(), std::to_string(700 + c.value));
    const float rest = CanvasController::kCurrencyRestScale;
    EXPECT_EQ(purse.AmountScale(), (engine::Vec3{rest, rest, rest}));
    // The handle must be back to its empty value, not merely point at a routine that has ended.
    EXPECT_EQ(canvas.currencyCo, engine::RoutineHandle{});
  }
}

TEST(CurrencyCountUp, ASecondCountUpStopsTheFirstAndCountsFromWhereItWas) {
  PurseGame purse(700.0f);
  purse.canvas().SetCurrency(100, 1.0f);
  purse.hud.StepSeconds(0.5);
  // The store follows the count as it runs, so this is the amount reached so far, about 750. The
  // second count-up adds its 10 to that, giving about 760; had the first gone on, its remaining 50
  // would show up as well.
  const float halfway = purse.Stored();
  purse.canvas().SetCurrency(10, 0.0f);
  purse.hud.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(purse.Stored(), halfway + 10.0f);
}

TEST(ClearCards, ClearingCostsFiveHundredOrSaysThereIsNotEnough) {
  struct Case {
    float currency;
    bool cleared;
  };
  // 500 pays the price exactly and leaves 0, 499 is one short and stays untouched, and 1200 leaves
  // 700. A refusal also keeps the panel open, with the message showing.
  for (const Case& c : {Case{500.0f, true}, Case{499.0f, false}, Case{1200.0f, true}}) {
    SCOPED_TRACE(c.currency);
    PurseGame purse(c.currency);
    CanvasController& canvas = purse.canvas();
    canvas.OpenClearCardsPanel(0.0f);
    purse.hud.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(canvas.clearCardsPanel->localScale().x, 1.0f) << "opened along the curve's end";
    purse.hud.Tap(*canvas.clearCardsPanel->FindChild("Card")->FindChild("ClearButton"));
    purse.hud.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(purse.Stored(), c.cleared ? c.currency - 500.0f : c.currency);
    EXPECT_FLOAT_EQ(canvas.lastLevelCurreny, c.cleared ? c.currency - 500.0f : c.currency)
        << "the purchase does not count against the level's earnings";
    EXPECT_EQ(canvas.clearCardsPanel->activeSelf(), !c.cleared);
    EXPECT_EQ(canvas.noEnoughMoneyText->activeSelf(), !c.cleared);
    if (!c.cleared) {
      EXPECT_FLOAT_EQ(canvas.noEnoughMoneyText->localScale().x, 1.0f);
    }
  }
}

TEST(ClearCards, EndingTheGameLosesTheLevelWithMovesLeftOnceOnly) {
  PurseGame purse(500.0f);
  CanvasController& canvas = purse.canvas();
  int finishes = 0;
  // A loss adds 1 and a win adds 100, so one number tells both count and kind: 1 is a single loss,
  // 2 would be a loss raised twice and 101 a loss followed by a win.
  EventManager::instance->OnFinishLevel.Subscribe([&finishes](bool isWin) { finishes += isWin ? 100 : 1; });
  canvas.OpenClearCardsPanel(0.0f);
  purse.hud.StepSeconds(0.5);
  purse.hud.Tap(*canvas.clearCardsPanel->FindChild("Card")->FindChild("EndGameButton"));
  EXPECT_EQ(LevelController::instance->currentGameState, GameStates::Finish);
  // The goals completing afterwards raise nothing more.
  for (GoalImageHandler* tile : purse.hud.goals().goalImageHandlers) tile->isCompleted = true;
  // With every tile marked complete this check has all it needs for a win, and only the level
  // already being finished holds it back.
  purse.hud.goals().CheckLevelComplete();
  purse.hud.StepSeconds(1.0);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(canvas.clearCardsPanel->activeSelf());
  EXPECT_TRUE(canvas.failPanel->activeSelf());
  EXPECT_EQ(canvas.introFailedLabel->text(), "Circle is full");
  EXPECT_FLOAT_EQ(purse.Stored(), 500.0f);
}

// ---- The tip ----

Level TipLevel() { return testing_support::MakeLevel(5, 4, {{ItemType::Red, 3}, {ItemType::Blue, 2}}, 12); }

// Unlike PurseGame, this stores the currency after the game has opened, so the sale is judged by
// what the store holds when the tip is pressed.
struct TipGame {
  // Opened past the header's entrance, with this much currency.
  explicit TipGame(float currency) : play(TipLevel()) { play.game.store.SetFloat("Currency", currency); }
  LaneHintHandler& hint() const { return *LaneHintHandler::instance; }
  float Stored() const { return play.game.store.GetFloat("Currency"); }
  // Down and up go into separate frames, so the engine sees a press and then a release on the same
  // spot.
  void PressTip() {
    engine::Node* tip = play.game.engine->activeScene()->Find("TipButton");
    const engine::Vec2 at = HudGame::MiddleOf(*tip);
    play.game.engine->input().QueueTouch(0, engine::PointerAction::Down, at.x, at.y);
    play.game.Step();
    play.game.engine->input().QueueTouch(0, engine::PointerAction::Up, at.x, at.y);
    play.game.Step();
  }
  // The grid gives positions local to StackContainer, so they are turned into world space before
  // being compared with the markers. Row 0 will do, since only x is used.
  float LaneX(int lane) const {
    const GridManager& board = *GridManager::instance;
    return board.StackContainer->TransformPoint(board.grid->GetWorldPosition(lane, 0)).x;
  }
  PlayGame play;
};

TEST(Tip, APaidTipHighlightsTheLaneTheBotRecommendsUntilTheThrow) {
  struct Case {
    float currency;
    float left;
    bool shown;
  };
  for (const Case& c : {Case{400.0f, 400.0f, false}, Case{500.0f, 0.0f, true}, Case{900.0f, 400.0f, true}}) {
    SCOPED_TRACE(c.currency);
    TipGame tip(c.currency);
    // The advice is worked out before the press, from the board and the moves count the tip itself
    // will meet, so both should name the same lane.
    const int advised = ThrowAdvisor().RecommendedLane(BoardSnapshot::Read(), static_cast<std::uint64_t>(tip.play.goals().movesCount));
    tip.PressTip();
    EXPECT_FLOAT_EQ(tip.Stored(), c.left);
    engine::Node* strip = tip.hint().laneHighlight->node();
    EXPECT_EQ(strip->activeSelf(), c.shown);
    EXPECT_EQ(tip.hint().entryMarker->activeSelf(), c.shown);
    if (!c.shown) {
      // -1 stands for no hint, since 0 is a lane like any other.
      EXPECT_EQ(tip.hint().hintedLane, -1);
      continue;
    }
    ASSERT_GE(advised, 0);
    EXPECT_EQ(tip.hint().hintedLane, advised);
    EXPECT_NEAR(strip->position().x, tip.LaneX(advised), 1e-4f);
    EXPECT_NEAR(tip.hint().entryMarker->position().x, tip.LaneX(advised), 1e-4f);

    // A second tip for the same throw is not sold.
    tip.PressTip();
    EXPECT_FLOAT_EQ(tip.Stored(), c.left);

    tip.play.Swipe(0.0f, tip.LaneX(advised));
    // Waits up to 60 frames for the hint to clear; the strip and the marker must be hidden by the
    // time it does.
    ASSERT_GE(tip.play.StepUntil([&tip] { return tip.hint().hintedLane < 0; }, 60), 0) << "the throw takes it down";
    EXPECT_FALSE(strip->activeSelf());
    EXPECT_FALSE(tip.hint().entryMarker->activeSelf());
  }
}

TEST(Tip, NoTipIsSoldWhileThereIsNoThrowToAdviseOn) {
  TipGame tip(900.0f);
  // 900 coins would cover the price, so the flag set here is the only thing that can refuse the
  // sale. The handler is called directly to keep a simulated touch from disturbing that flag.
  tip.play.input().isMousedUp = true;
  CanvasController::instance->OnClickTipButton();
  EXPECT_FLOAT_EQ(tip.Stored(), 900.0f);
  EXPECT_EQ(tip.hint().hintedLane, -1);
}

// Before the first onboarding step is done, the tip is refused only where the step runs, its hand showing
// the lane already. On a level the step cannot run on (four lanes: no lane at x = 1) nothing shows one,
// and the tip is sold as on any level (it used to be refused there too, for a hand that is not shown).
TEST(Tip, BeforeTheFirstStepIsDoneTheTipIsRefusedOnlyWhereTheStepRunsAndTheHandShowsTheLane) {
  struct Case {
    const char* name;
    int lanes;
    bool sold;
  };
  // Both levels start with 900 coins, enough for a tip, so the lane count alone decides: with five
  // lanes the tip is refused and 900 stays, with four it is sold and 400 is left.
  for (const Case& c : {Case{"the step runs", 5, false}, Case{"the step cannot run", 4, true}}) {
    SCOPED_TRACE(c.name);
    PlayGame play(testing_support::MakeLevel(c.lanes, 4, {{ItemType::Red, 3}, {ItemType::Blue, 2}}, 12),
                  /*firstOnboardingDone=*/false);
    play.game.store.SetFloat("Currency", 900.0f);
    CanvasController::instance->OnClickTipButton();
    const LaneHintHandler& hint = *LaneHintHandler::instance;
    EXPECT_EQ(hint.hintedLane >= 0, c.sold);
    EXPECT_EQ(hint.laneHighlight->node()->activeSelf(), c.sold);
    EXPECT_FLOAT_EQ(play.game.store.GetFloat("Currency"), c.sold ? 400.0f : 900.0f);
    EXPECT_FALSE(play.game.store.HasKey("TUTORIAL1")) << "the step still waits for a level it runs on";
  }
}

}  // namespace
}  // namespace tenstack
