/*
 * Checks where interface rectangles land on the screen by building small node trees and comparing
 * their computed edges with numbers worked out by hand. A tree hangs from a canvas: the canvas
 * turns the screen into canvas units, a rectangle is placed inside its parent, and scales are
 * applied on the way back to pixels. Many tests change one input after a first read and read
 * again, so stale placements would show. Group tests lay out a row either by calling Arrange
 * directly or by running an engine frame. The fixture supplies a 1080x1920 screen at the start of
 * each test and puts the default one back afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/interface/horizontal_layout_group.hpp"
#include "interface_fixture.hpp"

namespace engine {
namespace {

using testing_support::InterfaceFixture;

// Compares corners, not sizes, within a thousandth of a pixel, because float anchor arithmetic
// need not land exactly on whole numbers. A failure is reported at the lines in here, and the
// caller is not named.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
  EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
  EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

// One row of the anchor table. The rows fill it by position, so a field moved or inserted here
// silently shifts the values of the rows.
struct AnchorCase {
  std::string name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Expected pixel rectangles on a 1080x1920 and on a 1536x2048 screen.
  Rect onPhone, onTablet;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class AnchorLayoutTest : public InterfaceFixture, public ::testing::WithParamInterface<AnchorCase> {};

// The width is the anchors' span of the parent plus sizeDelta, and the pivot point stands at
// anchoredPosition from the matching point between the anchors. StretchWithMargins on the phone:
// 1080 - 20 = 1060 wide, centred on 540, so x runs from 10 to 1070.
TEST_P(AnchorLayoutTest, ScreenRectFollowsTheAnchorsOnEveryScreen) {
  const AnchorCase& c = GetParam();
  Canvas* canvas = MakeCanvas();
  auto* rect = scene().CreateNode("element", canvas->node())->AddComponent<RectTransform>();
  rect->anchorMin = c.anchorMin;
  rect->anchorMax = c.anchorMax;
  rect->pivot = c.pivot;
  rect->anchoredPosition = c.anchoredPosition;
  rect->sizeDelta = c.sizeDelta;
  ExpectRect(rect->ScreenRect(), c.onPhone);
  // The same tree is read again, not rebuilt, so the second check also proves that the first read
  // does not pin the rectangle to the old screen.
  Screen::SetResolution(1536, 2048);
  ExpectRect(rect->ScreenRect(), c.onTablet);
}

// HeaderStretchedAcrossTheTop hangs from the top edge by a pivot of y = 1: its top is 1920 - 30 =
// 1890 and its bottom 1890 - 150 = 1740. On the tablet only the parent differs, giving 2048 - 30 =
// 2018 and 1868.
INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchorLayoutTest,
    ::testing::Values(
        AnchorCase{"StretchWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40},
                   {{10, 20}, {1070, 1900}}, {{10, 20}, {1526, 2028}}},
        AnchorCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50},
                   {{5, 5}, {105, 55}}, {{5, 5}, {105, 55}}},
        AnchorCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50},
                   {{970, 1860}, {1070, 1910}}, {{1426, 1988}, {1526, 2038}}},
        AnchorCase{"CentreWithOffset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {200, 100},
                   {{440, 810}, {640, 910}}, {{668, 874}, {868, 974}}},
        AnchorCase{"HeaderStretchedAcrossTheTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-40, 150},
                   {{20, 1740}, {1060, 1890}}, {{20, 1868}, {1516, 2018}}}),
    [](const auto& info) { return info.param.name; });

class LayoutTest : public InterfaceFixture {};

// The panel sets no anchors, so the expected numbers rely on a new RectTransform being anchored to
// its parent's middle, here (540, 960).
TEST_F(LayoutTest, ChildIsLaidOutInItsParentAndScaledWithIt) {
  Canvas* canvas = MakeCanvas();
  auto* panel = scene().CreateNode("panel", canvas->node())->AddComponent<RectTransform>();
  panel->sizeDelta = {400, 200};
  // With the pivot on the left edge, the panel extends to the right of the screen's middle instead
  // of around it. That is also the point that stays put when the panel is scaled below.
  panel->pivot = {0, 0.5f};
  auto* child = scene().CreateNode("child", panel->node())->AddComponent<RectTransform>();
  child->anchorMin = {0.5f, 0};
  child->anchorMax = {1, 1};
  child->sizeDelta = {0, 0};
  // Panel: x 540..940, y 860..1060; the child takes its right half.
  ExpectRect(child->ScreenRect(), {{740, 860}, {940, 1060}});
  // The child spans half of the panel's 400 width and all of its 200 height, and its own sizeDelta
  // of zero adds nothing.
  EXPECT_EQ(child->size(), Vec2(200, 200));
  // Scaling the panel scales the child about the panel's pivot (its left edge, half way up).
  panel->node()->SetLocalScale({0.5f, 0.5f, 1});
  // Distances from the pivot at (540, 960) are halved: 740 becomes 540 + 200 / 2 = 640, 940
  // becomes 740, and the height of 200 shrinks to 910..1010.
  ExpectRect(child->ScreenRect(), {{640, 910}, {740, 1010}});
  EXPECT_EQ(child->size(), Vec2(200, 200)) << "scale does not change the laid-out size";
}

// A placement is kept between reads: every input read again after a first read must count, as in a tree
// that was built with it.
TEST_F(LayoutTest, APlacementReadBeforeAChangeFollowsTheChange) {
  // Handles on the three nodes that the changes act on. They are plain pointers into the scene and
  // free nothing.
  struct Tree {
    Canvas* canvas;
    RectTransform* panel;
    RectTransform* child;
  };
  // Adds another complete tree to the same scene on each call, with the same starting values, so
  // two trees differ only in when they were read and changed.
  auto build = [this] {
    Canvas* canvas = MakeCanvas();
    canvas->referenceResolution = {540, 960};
    // MakeRect pins to the bottom-left corner, where a new screen size would leave the panel in
    // place and the screen case would prove nothing.
    RectTransform* panel = MakeRect(canvas->node(), {100, 200}, {400, 300}, "panel");
    // From the middle of the screen, so that the screen's size moves it.
    panel->anchorMin = panel->anchorMax = {0.5f, 0.5f};
    RectTransform* child = MakeRect(panel->node(), {10, 20}, {50, 60}, "child");
    return Tree{canvas, panel, child};
  };
  struct Change {
    const char* name;
    std::function<void(Tree&)> apply;
  };
  // Each entry alters one input on a tree of its own, so a missed dependency is reported by name.
  // An input newly added to the placement needs an entry here to be covered.
  const std::vector<Change> changes{
      {"child moved", [](Tree& t) { t.child->anchoredPosition = {30, 40}; }},
      {"child resized", [](Tree& t) { t.child->sizeDelta = {70, 10}; }},
      {"child pivot", [](Tree& t) { t.child->pivot = {0.5f, 1}; }},
      {"child anchors", [](Tree& t) { t.child->anchorMax = {1, 1}; }},
      {"child scaled", [](Tree& t) { t.child->node()->SetLocalScale({2, 0.5f, 1}); }},
      {"parent moved", [](Tree& t) { t.panel->anchoredPosition = {-50, 0}; }},
      {"parent resized", [](Tree& t) { t.panel->sizeDelta = {100, 100}; }},
      {"parent scaled", [](Tree& t) { t.panel->node()->SetLocalScale({0.5f, 0.5f, 1}); }},
      {"a zero's sign", [](Tree& t) { t.child->anchoredPosition = {-0.0f, 20}; }},
      {"canvas scale factor", [](Tree& t) { t.canvas->scaleFactor = 2; }},
      {"canvas follows the screen", [](Tree& t) { t.canvas->scaleMode = CanvasScaleMode::ExpandToScreen; }},
      {"canvas in the world", [](Tree& t) { t.canvas->renderMode = CanvasRenderMode::WorldSpace; }},
      {"screen", [](Tree&) { Screen::SetResolution(1536, 2048); }},
      {"moved to the canvas", [](Tree& t) { t.child->node()->SetParent(t.canvas->node(), false); }},
  };
  for (const Change& change : changes) {
    // The screen entry leaves a 1536x2048 screen behind, so each round begins by setting the size
    // back.
    Screen::SetResolution(kScreenWidth, kScreenHeight);
    Tree read = build();
    // The results are dropped on purpose: these reads only make the tree work out its placement
    // before the change.
    read.child->PlaneRect();
    read.child->size();
    change.apply(read);
    // The reference tree is first read after its change, so it has no earlier placement to fall
    // back on. For the screen entry this second apply just sets the same size again.
    Tree fresh = build();
    change.apply(fresh);
    const Rect after = read.child->PlaneRect(), expected = fresh.child->PlaneRect();
    // Compares bits, because == treats 0.0 and -0.0 as equal and would let the entry about a
    // zero's sign pass unnoticed. It also allows no rounding difference between the two trees.
    EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0)
        << change.name << ": " << after.min.x << "," << after.min.y << " " << after.max.x << "," << after.max.y
        << " against " << expected.min.x << "," << expected.min.y << " " << expected.max.x << "," << expected.max.y;
    EXPECT_EQ(read.child->size(), fresh.child->size()) << change.name;
  }
}

// The width ratio is width / 1080 and the height ratio height / 1920. A match of 0 takes the first
// and 1 the second: a 2160x960 screen gives 2 or 0.5.
TEST_F(LayoutTest, CanvasScaleFactorFollowsTheScreen) {
  struct Case {
    CanvasScaleMode mode;
    float match;
    int width, height;
    float factor;
  };
  Canvas* canvas = MakeCanvas();
  canvas->referenceResolution = {1080, 1920};
  // Stays at 2 through all the cases, but only ConstantPixelSize may use it. The cases expecting
  // 0.5 or 1 would fail if it leaked into the other modes.
  canvas->scaleFactor = 2;
  // A plain average of 2 and 0.5 would be 1.25, which the halfway case rules out. ExpandToScreen
  // takes the smaller ratio: 1536 / 1080 is about 1.42 and 2048 / 1920 about 1.07, so the second
  // wins. Its last case has a match of 1, while the others have 0.
  for (Case c : {Case{CanvasScaleMode::ConstantPixelSize, 0, 540, 960, 2},
                 Case{CanvasScaleMode::ScaleWithScreenSize, 0, 540, 960, 0.5f},
                 Case{CanvasScaleMode::ScaleWithScreenSize, 0, 2160, 960, 2},
                 Case{CanvasScaleMode::ScaleWithScreenSize, 1, 2160, 960, 0.5f},
                 // Halfway on the logarithmic blend of 2 and 0.5.
                 Case{CanvasScaleMode::ScaleWithScreenSize, 0.5f, 2160, 960, 1},
                 // The reference fits whole: by width on a tall screen, by height on a squat one.
                 Case{CanvasScaleMode::ExpandToScreen, 0, 1080, 2400, 1},
                 Case{CanvasScaleMode::ExpandToScreen, 0, 1536, 2048, 2048.0f / 1920.0f},
                 Case{CanvasScaleMode::ExpandToScreen, 1, 2160, 960, 0.5f}}) {
    canvas->scaleMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    Screen::SetResolution(c.width, c.height);
    EXPECT_NEAR(canvas->EffectiveScaleFactor(), c.factor, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
  }
}

// A 540x960 screen is half the reference, so the factor is 0.5: the corner (100, 200) lands on
// pixel (50, 100), and the opposite corner (400, 300) on (200, 150).
TEST_F(LayoutTest, ScaledCanvasMeasuresInCanvasUnits) {
  Canvas* canvas = MakeCanvas();
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1080, 1920};
  Screen::SetResolution(540, 960);
  RectTransform* rect = MakeRect(canvas->node(), {100, 200}, {300, 100});
  ExpectRect(rect->ScreenRect(), {{50, 100}, {200, 150}});
  // The canvas's own size is in canvas units too: 540 / 0.5 = 1080 and 960 / 0.5 = 1920.
  EXPECT_EQ(canvas->rectTransform()->size(), Vec2(1080, 1920));
}

// Projects the element's world position back through the camera. It must return to the pixel it
// was laid out at, with the plane distance as its depth.
TEST_F(LayoutTest, CameraCanvasElementStandsAtThePlaneDistanceOnItsLineOfSight) {
  auto* camera = scene().CreateNode("camera")->AddComponent<Camera>();
  // The camera is moved and tilted so that a placement ignoring its position or rotation could not
  // pass.
  camera->node()->SetPosition({0, 10, -8});
  camera->node()->SetEulerAngles({50, 0, 0});
  Canvas* canvas = MakeCanvas();
  canvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  canvas->planeDistance = 15.8f;
  // MakeRect puts the pivot at the bottom-left corner, so the world position belongs to pixel
  // (900, 1700), not to the tile's centre.
  RectTransform* tile = MakeRect(canvas->node(), {900, 1700}, {100, 100});
  Vec3 world = tile->WorldPosition();
  Vec3 onScreen = camera->WorldToScreenPoint(world);
  EXPECT_NEAR(onScreen.x, 900, 0.05f);
  EXPECT_NEAR(onScreen.y, 1700, 0.05f);
  EXPECT_NEAR(onScreen.z, 15.8f, 1e-3f);
  // The same element on an overlay canvas stands at its pixel position.
  canvas->renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  EXPECT_EQ(tile->WorldPosition(), Vec3(900, 1700, 0));
}

// The canvas stands 10 units ahead on the camera's axis, so its middle appears at the screen's
// middle, (540, 960). Its size of 4 by 2 is in world units, and the label stretches over all of
// it.
TEST_F(LayoutTest, WorldCanvasIsSeenThroughItsCamera) {
  scene().CreateNode("camera")->AddComponent<Camera>();
  Canvas* canvas = MakeCanvas();
  canvas->renderMode = CanvasRenderMode::WorldSpace;
  canvas->node()->SetPosition({0, 0, 10});
  canvas->rectTransform()->sizeDelta = {4, 2};
  auto* label = scene().CreateNode("label", canvas->node())->AddComponent<RectTransform>();
  label->anchorMin = {0, 0};
  label->anchorMax = {1, 1};
  label->sizeDelta = {0, 0};
  EXPECT_TRUE(label->ContainsScreenPoint({540, 960}));
  EXPECT_FALSE(label->ContainsScreenPoint({540, 1900}));
  Rect onScreen = label->ScreenRect();
  EXPECT_NEAR(onScreen.center().x, 540, 0.05f);
  EXPECT_NEAR(onScreen.center().y, 960, 0.05f);
  // Seen edge on, it covers nothing.
  canvas->node()->SetEulerAngles({0, 90, 0});
  EXPECT_FALSE(label->ContainsScreenPoint({540, 960}));
}

TEST_F(LayoutTest, AHorizontalGroupCentresItsActiveChildrenInARow) {
  Canvas* canvas = MakeCanvas();
  RectTransform* group = MakeRect(canvas->node(), {140, 900}, {800, 120}, "row");
  auto* row = group->node()->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 20;
  RectTransform* first = MakeRect(group->node(), {0, 0}, {100, 100}, "first");
  RectTransform* hidden = MakeRect(group->node(), {0, 0}, {100, 100}, "hidden");
  hidden->node()->SetActive(false);
  RectTransform* second = MakeRect(group->node(), {0, 0}, {200, 60}, "second");
  // Lays the row out at once, without a frame, so the checks below see only this call's work.
  row->Arrange();
  // 100 + 20 + 200 wide, centred on the row's middle (540, 960); the hidden child takes no room.
  ExpectRect(first->ScreenRect(), {{380, 910}, {480, 1010}});
  ExpectRect(second->ScreenRect(), {{500, 930}, {700, 990}});
  // The row grows by 100 + 20 to 440 wide. It stays centred, so its left edge moves by half of
  // that, from 380 to 320.
  hidden->node()->SetActive(true);
  engine.Step();
  EXPECT_NEAR(first->ScreenRect().min.x, 380 - 60, 1e-3f) << "laid out again every frame";
}

// The row is laid out again only when something it is made of changed; each such change shows in the next
// frame as if the row were laid out every frame.
TEST_F(LayoutTest, AHorizontalGroupFollowsEveryChangeOfWhatItIsMadeOf) {
  struct Case {
    const char* name;
    std::function<void(RectTransform& group, RectTransform& first, RectTransform& second)> change;
    float firstLeft;  // the first child's left edge after the change
  };
  // The row is centred on x = 540, so firstLeft is 540 less half its width. Growing gives 100 + 20
  // + 260 = 380 and 350, hiding leaves 100 and 490, and a spacing of 40 gives 340 and 370. A child
  // moved from outside is put back at 380.
  const std::vector<Case> cases{
      {"nothing", [](RectTransform&, RectTransform&, RectTransform&) {}, 380},
      {"a child grows", [](RectTransform&, RectTransform&, RectTransform& second) { second.sizeDelta.x = 260; }, 350},
      {"a child hides", [](RectTransform&, RectTransform&, RectTransform& second) { second.node()->SetActive(false); },
       490},
      {"a child is moved by something else",
       [](RectTransform&, RectTransform& first, RectTransform&) { first.anchoredPosition.x += 77; }, 380},
      {"the spacing changes",
       [](RectTransform& group, RectTransform&, RectTransform&) {
         group.node()->GetComponent<HorizontalLayoutGroup>()->spacing = 40;
       },
       370},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas* canvas = MakeCanvas();
    RectTransform* group = MakeRect(canvas->node(), {140, 900}, {800, 120}, "row");
    group->node()->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
    RectTransform* first = MakeRect(group->node(), {0, 0}, {100, 100}, "first");
    RectTransform* second = MakeRect(group->node(), {0, 0}, {200, 60}, "second");
    // The first frame settles the row, so the change below meets a layout that is already up to
    // date.
    engine.Step();
    // Stops the whole test, not just this case, since a wrong starting row makes the later numbers
    // meaningless.
    ASSERT_NEAR(first->ScreenRect().min.x, 380, 1e-3f);
    c.change(*group, *first, *second);
    engine.Step();
    EXPECT_NEAR(first->ScreenRect().min.x, c.firstLeft, 1e-3f);
    // The scene is shared by all the cases, so a finished row is switched off before the next one
    // is built.
    canvas->node()->SetActive(false);
  }
}

// The shrink factor is 300 / 340, about 0.88, so a tile 100 high shows about 88.2 high.
TEST_F(LayoutTest, AGroupThatShrinksToFitScalesAWideRowIntoItsRectangle) {
  Canvas* canvas = MakeCanvas();
  // 300 wide, from x = 390 to 690.
  RectTransform* group = MakeRect(canvas->node(), {390, 900}, {300, 120}, "row");
  auto* row = group->node()->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 20;
  row->shrinkToFit = true;
  std::vector<RectTransform*> tiles;
  for (const char* name : {"a", "b", "c"}) tiles.push_back(MakeRect(group->node(), {0, 0}, {100, 100}, name));
  // The row's width is counted from the tiles' sizes, not their scales: this tile still takes 100
  // units, not 150.
  tiles[1]->node()->SetLocalScale({1.5f, 1.5f, 1.0f});  // a tile in the middle of its own animation
  row->Arrange();
  // 3 x 100 + 2 x 20 = 340 units shown in 300 pixels, edge to edge.
  EXPECT_NEAR(tiles.front()->ScreenRect().min.x, 390, 1e-3f);
  EXPECT_NEAR(tiles.back()->ScreenRect().max.x, 690, 1e-3f);
  EXPECT_NEAR(tiles.front()->ScreenRect().size().y, 100 * 300.0f / 340.0f, 1e-3f);
  EXPECT_NEAR(tiles.front()->ScreenRect().center().y, 960, 1e-3f) << "still in the middle of the rectangle";
  EXPECT_EQ(tiles[1]->node()->localScale().x, 1.5f) << "the children's own scales are theirs";
  // A row that fits again is shown at its own size.
  tiles[2]->node()->SetActive(false);
  row->Arrange();
  ExpectRect(tiles.front()->ScreenRect(), {{430, 910}, {530, 1010}});
  // The earlier shrink must not linger on the group's node once the row fits.
  EXPECT_EQ(group->node()->localScale().x, 1.0f);
}

}  // namespace
}  // namespace engine
