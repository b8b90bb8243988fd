#include "app/page_input.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app_settings.hpp"

namespace tenstack::app {
namespace {

using engine::PointerAction;
using engine::TouchPhase;

// A phone in portrait: 390 x 844 CSS pixels drawn at a pixel ratio of 3.
class PageInputTest : public ::testing::Test {
 protected:
  // The page hands on every contact; the input follows them all with multi-touch on (the game scene
  // turns it off for the whole process, so a test that ran one before leaves it off).
  PageInputTest() : multiTouchBefore_(engine::AppSettings::Current().MultiTouchEnabled()) {
    engine::AppSettings::Current().SetMultiTouchEnabled(true);
    page.SetView(390, 844, 1170, 2532);
  }
  ~PageInputTest() override { engine::AppSettings::Current().SetMultiTouchEnabled(multiTouchBefore_); }

  // The touches of the next frame, as the game reads them.
  const std::vector<engine::Touch>& Frame() {
    input.BeginFrame(nullptr);
    return input.touches();
  }

  bool multiTouchBefore_;
  engine::Input input;
  PageInput page{input};
};

TEST_F(PageInputTest, PagePixelsBecomeDrawingBufferPixelsFromTheBottomLeft) {
  struct Case {
    double cssX, cssY;
    float x, y;
  };
  const Case cases[] = {{0, 0, 0, 2532}, {390, 844, 1170, 0}, {195, 211, 585, 1899}, {10.5, 843, 31.5, 3}};
  for (const Case& c : cases) {
    const engine::Vec2 at = page.ToPixels(c.cssX, c.cssY);
    EXPECT_FLOAT_EQ(at.x, c.x) << c.cssX << "," << c.cssY;
    EXPECT_FLOAT_EQ(at.y, c.y) << c.cssX << "," << c.cssY;
    const engine::Vec2 back = page.ToPage(at);
    EXPECT_NEAR(back.x, c.cssX, 1e-3);
    EXPECT_NEAR(back.y, c.cssY, 1e-3);
  }
  page.Touch(5, PointerAction::Down, 195, 211);
  ASSERT_EQ(Frame().size(), 1u);
  EXPECT_EQ(input.touches()[0].position, engine::Vec2(585, 1899));
}

// The first finger down is finger 0 whatever the browser calls it; a lifted finger's id is free again.
TEST_F(PageInputTest, ContactsTakeTheLowestFreeFinger) {
  page.Touch(17, PointerAction::Down, 10, 10);
  page.Touch(42, PointerAction::Down, 20, 20);
  ASSERT_EQ(Frame().size(), 2u);
  EXPECT_EQ(input.touches()[0].fingerId, 0);
  EXPECT_EQ(input.touches()[1].fingerId, 1);

  page.Touch(17, PointerAction::Up, 10, 10);
  page.Touch(42, PointerAction::Move, 30, 30);
  Frame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(input.touches()[1].phase, TouchPhase::Moved);
  EXPECT_EQ(input.touches()[1].position, page.ToPixels(30, 30));

  page.Touch(99, PointerAction::Down, 40, 40);
  Frame();
  ASSERT_EQ(input.touches().size(), 2u);
  EXPECT_EQ(input.touches()[1].fingerId, 0);
  EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
  EXPECT_EQ(page.contactsDown(), 2);
}

TEST_F(PageInputTest, TheMouseButtonIsAFingerAndAMoveWithoutItOnlyThePointer) {
  page.MouseMove(100, 100);
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(input.pointerPosition(), page.ToPixels(100, 100));

  page.MouseButton(true, 100, 100);
  Frame();
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].fingerId, 0);
  EXPECT_TRUE(input.pointerHeld());
  page.MouseMove(150, 100);
  Frame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(input.touches()[0].position, page.ToPixels(150, 100));

  page.MouseButton(false, 150, 100);
  Frame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(input.pointerReleasedThisFrame());
  EXPECT_EQ(page.contactsDown(), 0);
}

// What a browser may send out of order (a move or lift of a finger it never reported down, a second
// press of a held one) changes nothing.
TEST_F(PageInputTest, EventsOfContactsNotDownAreIgnored) {
  page.Touch(3, PointerAction::Move, 10, 10);
  page.Touch(3, PointerAction::Up, 10, 10);
  page.Touch(3, PointerAction::Cancel, 10, 10);
  page.MouseButton(false, 10, 10);
  EXPECT_TRUE(Frame().empty());

  page.Touch(3, PointerAction::Down, 10, 10);
  page.Touch(3, PointerAction::Down, 50, 50);
  Frame();
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].position, page.ToPixels(10, 10));
}

// A page that loses the focus or is hidden cancels every contact where it last was; the browser's
// later events for them are ignored.
TEST_F(PageInputTest, CancelAllCancelsEveryContactOnce) {
  page.Touch(8, PointerAction::Down, 10, 10);
  page.Touch(8, PointerAction::Move, 60, 10);
  page.MouseButton(true, 200, 200);
  Frame();
  page.CancelAll();
  Frame();
  ASSERT_EQ(input.touches().size(), 2u);
  for (const engine::Touch& touch : input.touches()) EXPECT_EQ(touch.phase, TouchPhase::Canceled);
  EXPECT_EQ(input.touches()[0].position, page.ToPixels(60, 10));
  page.Touch(8, PointerAction::Up, 60, 10);
  page.MouseButton(false, 200, 200);
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(page.contactsDown(), 0);
}

// A canvas not laid out yet reports no size: positions stay finite and follow the last view.
TEST_F(PageInputTest, AnEmptyViewKeepsTheLastOne) {
  page.SetView(0, 0, 0, 0);
  EXPECT_EQ(page.ToPixels(195, 211), engine::Vec2(585, 1899));
}

}  // namespace
}  // namespace tenstack::app
