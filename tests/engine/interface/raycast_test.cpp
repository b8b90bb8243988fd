/*
 * Checks which widget a touch at a given point lands on. SetUp builds one small tree in the
 * fixture's scene, an image on a panel on a canvas, and the tests change something in it or add to
 * it and then ask InterfaceRaycaster again. A parameterized suite covers what takes the image out
 * of reach and a table covers the way back. The rest deal with edges, drawing order, components
 * that come and go, and the climb from the graphic that was hit to a button.
 */
#include "engine/interface/interface_raycaster.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/interface/button.hpp"
#include "engine/interface/text_label.hpp"
#include "interface_fixture.hpp"

namespace engine {
namespace {

using testing_support::InterfaceFixture;

// Inside the image, which spans 100 to 300 in x (100 + 200) and 100 to 200 in y (100 + 100).
constexpr Vec2 kInside{150, 150};

class RaycastTest : public InterfaceFixture {
 protected:
  // The base comes first, since the scene and the Make helpers are its own; after that the order
  // is the tree's, as each widget needs its parent's node. One test calls this again to begin its
  // cases with new widgets.
  void SetUp() override {
    InterfaceFixture::SetUp();
    canvas = MakeCanvas();
    panel = MakeRect(canvas->node(), {0, 0}, {540, 960}, "panel");
    image = MakeImage(panel->node(), {100, 100}, {200, 100});
  }
  Graphic* Topmost(Vec2 point) { return InterfaceRaycaster::Topmost(scene(), point); }

  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
  Image* image = nullptr;
};

// One change that must stop the image from catching a touch. It gets all three levels of the tree,
// so a case can act on the canvas, the panel or the image alone.
struct BlockCase {
  std::string name;
  std::function<void(Canvas&, RectTransform& panel, Image&)> change;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class RaycastBlockTest : public RaycastTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(RaycastBlockTest, ImageNoLongerCatchesTheTouch) {
  // Has to end the test on failure: without a hit before the change, the miss after it would prove
  // nothing.
  ASSERT_EQ(Topmost(kInside), image);
  GetParam().change(*canvas, *panel, *image);
  EXPECT_EQ(Topmost(kInside), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RaycastBlockTest,
    ::testing::Values(BlockCase{"NotARaycastTarget", [](Canvas&, RectTransform&, Image& i) { i.raycastTarget = false; }},
                      BlockCase{"GraphicDisabled", [](Canvas&, RectTransform&, Image& i) { i.SetEnabled(false); }},
                      BlockCase{"NodeInactive", [](Canvas&, RectTransform&, Image& i) { i.node()->SetActive(false); }},
                      BlockCase{"ParentInactive", [](Canvas&, RectTransform& p, Image&) { p.node()->SetActive(false); }},
                      BlockCase{"CanvasDisabled", [](Canvas& c, RectTransform&, Image&) { c.SetEnabled(false); }},
                      BlockCase{"ParentScaledToNothing",
                                [](Canvas&, RectTransform& p, Image&) { p.node()->SetLocalScale({0, 0, 1}); }},
                      BlockCase{"Destroyed", [](Canvas&, RectTransform&, Image& i) { i.scene()->Destroy(i.node()); }},
                      BlockCase{"MovedAway", [](Canvas&, RectTransform&, Image& i) {
                                  // No flag changes here, so the geometry alone must make the
                                  // touch miss.
                                  i.rectTransform()->anchoredPosition = {400, 400};
                                }}),
    [](const auto& info) { return info.param.name; });

// The way back: a widget that comes into view, or under the finger, catches the touch from then on.
TEST_F(RaycastTest, AWidgetThatAppearsOrArrivesCatchesTheTouch) {
  struct Case {
    const char* name;
    // Hides the image or takes it away from the point; `show` brings it back.
    std::function<void()> hide;
    std::function<void()> show;
  };
  // Written by one lambda of the moving case and read by the other, so both hold it by reference
  // and it has to outlive the table.
  Vec2 home{0, 0};
  const std::vector<Case> cases{
      {"enabled again", [this] { image->SetEnabled(false); },
       [this] { image->SetEnabled(true); }},
      {"its node shown again", [this] { image->node()->SetActive(false); },
       [this] { image->node()->SetActive(true); }},
      {"its panel shown again", [this] { panel->node()->SetActive(false); },
       [this] { panel->node()->SetActive(true); }},
      {"its canvas enabled again", [this] { canvas->SetEnabled(false); },
       [this] { canvas->SetEnabled(true); }},
      {"moved back under the finger", [this, &home] {
         home = image->rectTransform()->anchoredPosition;
         image->rectTransform()->anchoredPosition = {400, 400};
       },
       [this, &home] { image->rectTransform()->anchoredPosition = home; }},
      {"made while its panel was hidden", [this] {
         // Without this, showing the panel would bring the old image back as well, and RaycastAll
         // would return two graphics. The member then points to the new image, which is what the
         // checks after show compare with.
         image->SetEnabled(false);
         panel->node()->SetActive(false);
         image = MakeImage(panel->node(), {100, 100}, {200, 100}, "made hidden");
       },
       [this] { panel->node()->SetActive(true); }},
      {"moved under a shown panel", [this] {
         // The image sits under a shown panel, which is hidden afterwards; show then only
         // reparents it, so the state of the new parent has to count at once.
         image->node()->SetParent(MakeRect(canvas->node(), {0, 0}, {540, 960}, "hidden")->node(), false);
         image->node()->parent()->SetActive(false);
       },
       [this] { image->node()->SetParent(panel->node(), false); }},
  };
  for (const Case& c : cases) {
    // Gives each case a new tree. The lambdas capture this and read the members when they run, so
    // they act on the new widgets and not on those present when the table was made.
    SetUp();
    c.hide();
    EXPECT_EQ(Topmost(kInside), nullptr) << c.name;
    EXPECT_FALSE(InterfaceRaycaster::ButtonAt(scene(), kInside)) << c.name;
    c.show();
    EXPECT_EQ(Topmost(kInside), image) << c.name;
    // The exact list also proves that no widget of an earlier case, nor the replaced image, is hit
    // too.
    EXPECT_EQ(InterfaceRaycaster::RaycastAll(scene(), kInside), std::vector<Graphic*>{image}) << c.name;
  }
}

TEST_F(RaycastTest, EdgesCountAsInside) {
  EXPECT_EQ(Topmost({100, 100}), image);
  EXPECT_EQ(Topmost({300, 200}), image);
  EXPECT_EQ(Topmost({300.5f, 150}), nullptr);
}

TEST_F(RaycastTest, TopmostFollowsTheDrawingOrder) {
  // A child is drawn over its parent, a later sibling over an earlier one.
  Image* child = MakeImage(image->node(), {0, 0}, {50, 50}, "child");
  // Spans 120 to 130 by 100 to 110. The point (110, 110) misses it, while (125, 105) lies in it,
  // in the image and in the child at once: a later sibling covers the earlier one together with
  // that one's children.
  Image* sibling = MakeImage(panel->node(), {120, 100}, {10, 10}, "sibling");
  EXPECT_EQ(Topmost({110, 110}), child);
  EXPECT_EQ(Topmost({125, 105}), sibling);
  // A canvas of a higher sorting order is drawn over it all, and an overlay canvas over a camera canvas
  // whatever their orders.
  Canvas* popup = MakeCanvas("popup");
  popup->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  popup->sortingOrder = 5;
  Image* cover = MakeImage(popup->node(), {0, 0}, {1080, 1920}, "cover");
  canvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  EXPECT_EQ(Topmost({110, 110}), cover);
  // The popup keeps its higher order and still falls behind, so the render mode is compared before
  // the order.
  canvas->renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  EXPECT_EQ(Topmost({110, 110}), child);
  EXPECT_EQ(InterfaceRaycaster::RaycastAll(scene(), {110, 110}), (std::vector<Graphic*>{child, image, cover}));
}

// Graphics on one node are drawn in the order they were added.
TEST_F(RaycastTest, ALaterGraphicOnTheSameNodeIsOnTop) {
  // Shares the image's rectangle, so both are hit and just the order of adding decides.
  auto* label = image->node()->AddComponent<TextLabel>();
  EXPECT_EQ(Topmost(kInside), label);
  EXPECT_EQ(InterfaceRaycaster::RaycastAll(scene(), kInside), (std::vector<Graphic*>{label, image}));
}

// The interface reads a node's rectangle and canvas without searching its components; what it reads
// follows them as they are added and destroyed.
TEST_F(RaycastTest, ANodeKnowsItsRectangleAndCanvasWhileTheyLast) {
  Node* node = scene().CreateNode("two rectangles", canvas->node());
  EXPECT_EQ(node->GetComponent<RectTransform>(), nullptr);
  auto* first = node->AddComponent<RectTransform>();
  auto* second = node->AddComponent<RectTransform>();
  // The first rectangle added answers; when it is destroyed the lookup moves on to the second, and
  // gives null after the last.
  EXPECT_EQ(node->GetComponent<RectTransform>(), first);
  scene().Destroy(first);
  EXPECT_EQ(node->GetComponent<RectTransform>(), second);
  scene().Destroy(second);
  EXPECT_EQ(node->GetComponent<RectTransform>(), nullptr);

  EXPECT_EQ(canvas->node()->GetComponent<Canvas>(), canvas);
  scene().Destroy(canvas);
  EXPECT_EQ(canvas->node()->GetComponent<Canvas>(), nullptr);
  EXPECT_EQ(Topmost(kInside), nullptr);
}

TEST_F(RaycastTest, TextLabelsCatchTouchesLikeImages) {
  auto* label = MakeRect(canvas->node(), {600, 600}, {100, 40}, "label")->node()->AddComponent<TextLabel>();
  EXPECT_EQ(Topmost({650, 620}), label);
  label->raycastTarget = false;
  EXPECT_EQ(Topmost({650, 620}), nullptr);
}

TEST_F(RaycastTest, WidgetsOutsideACanvasAreNotHit) {
  auto* looseRoot = scene().CreateNode("loose")->AddComponent<RectTransform>();
  Image* loose = MakeImage(looseRoot->node(), {600, 600}, {100, 100});
  // Shows that the rectangle does cover the point, so the miss below can only come from the lack
  // of a canvas above it.
  ASSERT_TRUE(loose->rectTransform()->ScreenRect().Contains({650, 650}));
  EXPECT_EQ(Topmost({650, 650}), nullptr);
}

TEST_F(RaycastTest, ACanvasDeepInATreeCatchesTouchesAndKeepsTheDrawingOrder) {
  Node* holder = scene().CreateNode("holder");
  // Two levels below a root and with no canvas above it, so it is found only by a search that goes
  // down the tree.
  auto* nested = scene().CreateNode("nested canvas", scene().CreateNode("middle", holder))->AddComponent<Canvas>();
  Image* deep = MakeImage(nested->node(), {100, 100}, {200, 100}, "deep");
  // Same canvas order as the first canvas, later in the hierarchy: drawn over it.
  EXPECT_EQ(Topmost(kInside), deep);
  scene().Destroy(holder);
  EXPECT_EQ(Topmost(kInside), image);
}

TEST_F(RaycastTest, PressReachesTheNearestActiveButtonAboveTheTarget) {
  // The panel's button answers while the image has none, gives way to one on the image itself, and
  // takes over again when that one is disabled.
  auto* outer = panel->node()->AddComponent<Button>();
  EXPECT_EQ(InterfaceRaycaster::ButtonAt(scene(), kInside), outer);
  auto* inner = image->node()->AddComponent<Button>();
  EXPECT_EQ(InterfaceRaycaster::ButtonAt(scene(), kInside), inner);
  inner->SetEnabled(false);
  EXPECT_EQ(InterfaceRaycaster::ButtonAt(scene(), kInside), outer);
  // Past the panel's width of 540, so there is no target to climb from.
  EXPECT_EQ(InterfaceRaycaster::ButtonAt(scene(), {700, 700}), nullptr);
}

}  // namespace
}  // namespace engine
