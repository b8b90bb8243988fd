// The HUD laid out on the screens it is made for, from 3:4 to 9:20 (and wider than tall, below): everything on the screen, the header
// and the goals inside the top fifth, nothing on top of anything else, and the board's cell in the clear.
#include <gtest/gtest.h>

#include <vector>

#include "board/grid_manager.hpp"
#include "engine/camera.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/screen.hpp"
#include "game/ui/hud_test_support.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack {
namespace {

using testing_support::HudGame;

// Opens the game scene at a list of screen resolutions and compares the rectangles that its HUD
// elements end up with. The fixture sets the resolution before a test body runs, so a HudGame
// built in the body is laid out for the parameter. Screen y grows upwards, so the top of the
// screen is the large y and an element's lower edge is its min.y. Tall and wide screens are
// separate suites on one fixture, and the last test changes the resolution while the scene is open
// and compares the elements before and after.
struct Screen {
  int width, height;
};

class HudLayoutTest : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override { engine::Screen::SetResolution(GetParam().width, GetParam().height); }
  // The resolution is static and outlives the test, so it is put back here, which also happens
  // when an ASSERT has left the body early.
  void TearDown() override { engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  // The component is dereferenced unchecked, so the node must carry a RectTransform.
  static engine::Rect RectOf(const engine::Node& node) { return node.GetComponent<engine::RectTransform>()->ScreenRect(); }
  // The comparisons are strict, so rectangles that only share an edge do not overlap: x from 0 to
  // 10 beside x from 10 to 20 fails on 10 < 10.
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }
  // The bounds are inclusive, so an element flush with the screen's edge passes. The node's name
  // goes into the message because the callers run this in loops.
  void ExpectOnScreen(const engine::Node& node) const {
    const engine::Rect rect = RectOf(node);
    EXPECT_GE(rect.min.x, 0.0f) << node.name();
    EXPECT_GE(rect.min.y, 0.0f) << node.name();
    EXPECT_LE(rect.max.x, static_cast<float>(GetParam().width)) << node.name();
    EXPECT_LE(rect.max.y, static_cast<float>(GetParam().height)) << node.name();
  }
  // The lower border of the top fifth in pixels, counted from the bottom: 1536 on a screen 1920
  // high.
  float TopFifth() const { return 0.8f * static_cast<float>(GetParam().height); }
};

TEST_P(HudLayoutTest, TheHeaderAndTheGoalsShareTheTopFifthSideBySide) {
  // A small board with one goal and a larger one with three, since the level decides both the
  // number of goal tiles and the board that has to stay below the header.
  for (Level level : {testing_support::MakeLevel(3, 3, {{ItemType::Red, 2}}, 10),
                      testing_support::MakeLevel(7, 8, {{ItemType::Red, 2}, {ItemType::Blue, 1}, {ItemType::Green, 3}}, 10)}) {
    SCOPED_TRACE(std::to_string(level.levelData.gridRow) + " lanes");
    HudGame hud;
    // Replaces the level list before Open, so that the scene opens on this level.
    hud.game.content.levels = {level};
    hud.Open();
    // The intro animates the header into place, so its rectangles mean something only after it has
    // ended.
    hud.StepPastIntro();
    const CanvasController& canvas = hud.canvas();
    std::vector<const engine::Node*> top{hud.Find("HeaderBar")->FindChild("RestartButton"), canvas.levelInfo->node(),
                                         canvas.currencyObj, hud.Find("GoalsCard"), hud.Find("TipButton")};
    // The inner loop starts at i + 1, so a pair is compared once and no element with itself: five
    // elements make ten pairs.
    for (std::size_t i = 0; i < top.size(); ++i) {
      ExpectOnScreen(*top[i]);
      // Testing the lower edge puts the whole element above the line, not just a part of it.
      EXPECT_GE(RectOf(*top[i]).min.y, TopFifth()) << top[i]->name();
      for (std::size_t j = i + 1; j < top.size(); ++j)
        EXPECT_FALSE(Overlap(RectOf(*top[i]), RectOf(*top[j]))) << top[i]->name() << " and " << top[j]->name();
    }
    // The tiles must keep within the card's width and leave the moves counter free. Their vertical
    // extent is not compared with the card here.
    for (const GoalImageHandler* tile : hud.goals().goalImageHandlers) {
      const engine::Rect rect = RectOf(*tile->node());
      const engine::Rect card = RectOf(*hud.Find("GoalsCard"));
      EXPECT_GE(rect.min.x, card.min.x);
      EXPECT_LE(rect.max.x, card.max.x);
      EXPECT_FALSE(Overlap(rect, RectOf(*hud.Find("Moves"))));
    }
    // The board's current cell and the lanes it is thrown into are under the top fifth.
    const engine::Camera& camera = *engine::Camera::main;
    // The cell stands in the world, so the camera projects it to pixels before it can be compared
    // with the HUD's line.
    const engine::Vec3 cell = camera.WorldToScreenPoint(StackSlotManager::Instance->CurrentMultiObjectController->transform()->position());
    EXPECT_LT(cell.y, TopFifth());
    const GridManager& board = *GridManager::instance;
    // The last row of lane 0: with 8 rows that is row 7. The grid answers in the container's
    // space, and TransformPoint takes the result to the world before the camera projects it.
    const engine::Vec3 far = board.StackContainer->TransformPoint(board.grid->GetWorldPosition(0, board.grid->height - 1));
    EXPECT_LT(camera.WorldToScreenPoint(far).y, TopFifth());
  }
}

TEST_P(HudLayoutTest, ThePanelsFitTheScreen) {
  HudGame hud;
  hud.Open();
  hud.StepPastIntro();
  const CanvasController& canvas = hud.canvas();
  // The panels are measured without being opened by the test, and the clear-cards panel by its
  // Card child.
  for (engine::Node* panel : {canvas.winPanel, canvas.failPanel, canvas.clearCardsPanel->FindChild("Card"),
                              canvas.endlessTutorialPanel, canvas.horizontalTutorialPanel, canvas.onboardingAnimationPanel})
    ExpectOnScreen(*panel);
  // The onboarding message hangs under the goals.
  EXPECT_LE(RectOf(*canvas.onboardingAnimationPanel).max.y, RectOf(*hud.Find("GoalsCard")).min.y);
}

// 1080x1920 and 720x1280 have the same shape at different pixel sizes, so a layout that depended
// on raw pixels would show up between them.
INSTANTIATE_TEST_SUITE_P(Phones, HudLayoutTest,
                         ::testing::Values(Screen{1536, 2048}, Screen{1080, 1920}, Screen{720, 1280}, Screen{1080, 2340},
                                           Screen{1080, 2400}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           // Gives test names such as 1080x1920. GoogleTest accepts only letters,
                           // digits and underscores in them, so a colon or a space would not do.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });


// Wider than tall: the HUD in a column at each side, the panels still whole on the screen, and a turn back
// to a tall screen puts every element back where it was authored.
using WideHudLayoutTest = HudLayoutTest;

TEST_P(WideHudLayoutTest, TheHudStandsInTwoColumnsAndThePanelsFitTheScreen) {
  HudGame hud;
  hud.game.content.levels = {
      testing_support::MakeLevel(7, 8, {{ItemType::Red, 2}, {ItemType::Blue, 1}, {ItemType::Green, 3}}, 10)};
  hud.Open();
  hud.StepPastIntro();
  const CanvasController& canvas = hud.canvas();
  // Half the width. On a screen 1280 wide it is 640, so the left column must end before 320 and
  // the right one begin after 960, which leaves the middle half to the board.
  const float middle = 0.5f * static_cast<float>(GetParam().width);
  const engine::Node* bar = hud.Find("HeaderBar");
  const std::vector<const engine::Node*> left{bar->FindChild("RestartButton"), bar->FindChild("SettingsButton"),
                                              canvas.levelInfo->node(), canvas.currencyObj};
  const std::vector<const engine::Node*> right{hud.Find("GoalsCard"), hud.Find("TipButton")};
  for (const engine::Node* node : left) EXPECT_LT(RectOf(*node).max.x, middle * 0.5f) << node->name();
  for (const engine::Node* node : right) EXPECT_GT(RectOf(*node).min.x, middle * 1.5f) << node->name();
  // The thumbs' controls at the foot of the columns, the level and the goals at their top.
  for (const char* name : {"RestartButton", "SettingsButton"})
    EXPECT_LT(RectOf(*bar->FindChild(name)).max.y, 0.25f * static_cast<float>(GetParam().height)) << name;
  // The upper edge is tested against a quarter of the height, so the whole button lies in the
  // bottom quarter.
  EXPECT_LT(RectOf(*hud.Find("TipButton")).max.y, 0.25f * static_cast<float>(GetParam().height));
  EXPECT_GT(RectOf(*canvas.levelInfo->node()).min.y, 0.75f * static_cast<float>(GetParam().height));
  // The card may reach further down than the level info: to 0.6 of the height, which is 648 on a
  // screen 1080 high.
  EXPECT_GT(RectOf(*hud.Find("GoalsCard")).min.y, 0.6f * static_cast<float>(GetParam().height));
  for (const GoalImageHandler* tile : hud.goals().goalImageHandlers) {
    const engine::Rect rect = RectOf(*tile->node());
    const engine::Rect card = RectOf(*hud.Find("GoalsCard"));
    EXPECT_GE(rect.min.x, card.min.x);
    EXPECT_LE(rect.max.x, card.max.x);
    // In the column a tile must not hang out below the card either, a check that the tall layout
    // does not make.
    EXPECT_GE(rect.min.y, card.min.y);
    EXPECT_FALSE(Overlap(rect, RectOf(*hud.Find("Moves"))));
  }
  // Adds the restart, pause and settings cards to the panels that the tall screens check.
  for (engine::Node* panel : {canvas.winPanel, canvas.failPanel, canvas.clearCardsPanel->FindChild("Card"),
                              canvas.confirmRestartPanel->FindChild("Card"), canvas.pausePanel->FindChild("Card"),
                              canvas.settingsPanel->FindChild("Card"), canvas.endlessTutorialPanel,
                              canvas.horizontalTutorialPanel, canvas.onboardingAnimationPanel})
    ExpectOnScreen(*panel);
  // The onboarding message in the left column, between the coins and the controls at its foot.
  const engine::Rect message = RectOf(*canvas.onboardingAnimationPanel);
  // Both comparisons allow touching edges, so the message may fill the gap between the coins and
  // the button exactly.
  EXPECT_LE(message.max.y, RectOf(*canvas.currencyObj).min.y);
  EXPECT_GE(message.min.y, RectOf(*bar->FindChild("RestartButton")).max.y);
}

TEST_P(WideHudLayoutTest, TurningBackToATallScreenPutsEveryElementBackAsAuthored) {
  HudGame hud;
  // SetUp has already applied the wide parameter. It is overridden before Open so that the scene
  // starts out on a tall screen.
  engine::Screen::SetResolution(1080, 1920);
  hud.Open();
  // A pointer to the live transform beside copies of its values, so the same element can be read
  // again after the turns. The pointers hold only while the scene does.
  struct Placed {
    engine::RectTransform* rect;
    engine::Vec2 anchorMin, anchorMax, pivot, position, size;
  };
  std::vector<Placed> authored;
  // A lambda cannot name itself, so it gets itself as the first argument, and the recursion needs
  // the return type spelled out. A node without a RectTransform is not recorded, but its children
  // are still visited.
  const auto collect = [&](auto&& self, engine::Node* node) -> void {
    if (auto* rect = node->GetComponent<engine::RectTransform>())
      authored.push_back({rect, rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta});
    for (engine::Node* child : node->children()) self(self, child);
  };
  // As the scene authored them, before any frame.
  collect(collect, hud.canvas().node());
  // Taken by value, so the canvas can change its own resolution without changing the one compared
  // against.
  const engine::Vec2 reference = hud.canvas().node()->GetComponent<engine::Canvas>()->referenceResolution;
  hud.StepPastIntro();

  engine::Screen::SetResolution(GetParam().width, GetParam().height);
  // A single frame must be enough for the layout to follow the new resolution.
  hud.Step();
  // Shows that the turn to wide took effect. Without this the comparison after turning back could
  // pass with nothing ever having moved.
  EXPECT_NE(hud.canvas().node()->GetComponent<engine::Canvas>()->referenceResolution, reference);
  const engine::RectTransform* goals = hud.Find("GoalsArea")->GetComponent<engine::RectTransform>();
  EXPECT_EQ(goals->anchorMin, engine::Vec2(1.0f, 0.0f)) << "the goals stand in the right column";

  engine::Screen::SetResolution(1080, 1920);
  hud.Step();
  EXPECT_EQ(hud.canvas().node()->GetComponent<engine::Canvas>()->referenceResolution, reference);
  // The comparisons are exact, so the authored values themselves have to come back, not a
  // recomputed approximation.
  for (const Placed& placed : authored) {
    SCOPED_TRACE(placed.rect->node()->name());
    EXPECT_EQ(placed.rect->anchorMin, placed.anchorMin);
    EXPECT_EQ(placed.rect->anchorMax, placed.anchorMax);
    EXPECT_EQ(placed.rect->pivot, placed.pivot);
    // The header's place is the intro's to animate.
    if (placed.rect != hud.canvas().header) {
      // Only the position is left out for the header; its anchors, pivot and size are compared
      // like the others.
      EXPECT_EQ(placed.rect->anchoredPosition, placed.position);
    }
    EXPECT_EQ(placed.rect->sizeDelta, placed.size);
  }
}

// From 4:3 at 1024x768 to 21:9 at 2520x1080, with one small screen only 390 pixels high.
INSTANTIATE_TEST_SUITE_P(WideScreens, WideHudLayoutTest,
                         ::testing::Values(Screen{844, 390}, Screen{1280, 800}, Screen{1920, 1080}, Screen{1024, 768},
                                           Screen{2520, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tenstack
