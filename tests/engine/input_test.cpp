/*
 * Feeds scripted fingers, a mouse and a wheel to a real engine one frame at a time and checks what
 * `Input` and the buttons make of them. Events are queued first and take effect at the next
 * `engine.Step()`, so each check reads the state of the frame just stepped. Coordinates are plain
 * screen points, chosen against the few widgets the fixtures build. The multi-touch switch lives
 * outside the engine, so it is put back around each test.
 */
#include "engine/input.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app_settings.hpp"
#include "engine/interface/button.hpp"
#include "interface/interface_fixture.hpp"

namespace engine {
namespace {

using testing_support::InterfaceFixture;

// One queued event. Events in the same inner list reach the input in list order, before a single
// step.
struct FingerEvent {
  int finger;
  PointerAction action;
  float x, y;
};

// What one frame shows of finger 0 and of the pointer it drives.
struct FrameView {
  // Empty when the frame must show no touch at all, which is checked as a touch count of 0.
  std::optional<TouchPhase> phase;
  // The press frame has both `pressed` and `held` set; the release frame has `released` set and
  // `held` already false. A cancel counts as a release here.
  bool pressed, held, released;
};

// A scripted run of frames. An empty inner list in `frames` still steps the engine, which is how
// holding still and the frame after a lift are expressed.
struct PhaseCase {
  std::string name;
  // The events queued before each frame.
  std::vector<std::vector<FingerEvent>> frames;
  // Pairs with `frames` index by index, so both need the same length.
  std::vector<FrameView> expected;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class InputTest : public InterfaceFixture {
 protected:
  // The switch is the application's, shared by every engine: each test starts from, and leaves, the default.
  void SetUp() override {
    InterfaceFixture::SetUp();
    AppSettings::Current().SetMultiTouchEnabled(true);
  }
  void TearDown() override {
    // Done here and not at the end of the test that flips the switch, because TearDown also runs
    // after a failed ASSERT has left the test body early.
    AppSettings::Current().SetMultiTouchEnabled(true);
    InterfaceFixture::TearDown();
  }
  Input& input() { return engine.input(); }
  // Leaves the events waiting without stepping, for a test that must set something up between the
  // queueing and the frame.
  void Queue(const std::vector<FingerEvent>& events) {
    for (const FingerEvent& e : events) input().QueueTouch(e.finger, e.action, e.x, e.y);
  }
  // One call is exactly one frame, so consecutive calls read as consecutive frames.
  void StepWith(const std::vector<FingerEvent>& events) {
    Queue(events);
    engine.Step();
  }
  // Keeps the order of `touches()`, so comparing against a list checks the order of the fingers as
  // well as which ones are tracked.
  std::vector<int> FingerIds() {
    std::vector<int> ids;
    for (const Touch& t : input().touches()) ids.push_back(t.fingerId);
    return ids;
  }
};

class TouchPhaseTest : public InputTest, public ::testing::WithParamInterface<PhaseCase> {};

constexpr auto Down = PointerAction::Down;
constexpr auto Move = PointerAction::Move;
constexpr auto Up = PointerAction::Up;
constexpr auto Cancel = PointerAction::Cancel;

TEST_P(TouchPhaseTest, FramesReportThePhaseOfTheFirstFinger) {
  const PhaseCase& c = GetParam();
  // Stops before the loop, which would otherwise index past the end of `expected`.
  ASSERT_EQ(c.frames.size(), c.expected.size());
  for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
    StepWith(c.frames[frame]);
    const FrameView& want = c.expected[frame];
    SCOPED_TRACE("frame " + std::to_string(frame + 1));
    if (want.phase) {
      // An ASSERT, since the two reads of `GetTouch(0)` below need a touch to be there.
      ASSERT_EQ(input().touchCount(), 1);
      EXPECT_EQ(input().GetTouch(0).fingerId, 0);
      EXPECT_EQ(input().GetTouch(0).phase, *want.phase);
    } else {
      EXPECT_EQ(input().touchCount(), 0);
    }
    EXPECT_EQ(input().pointerPressedThisFrame(), want.pressed);
    EXPECT_EQ(input().pointerHeld(), want.held);
    EXPECT_EQ(input().pointerReleasedThisFrame(), want.released);
  }
}

using P = TouchPhase;
// A finger goes through at most one press or lift per frame, and what is left waits. In the tap
// case Down and Up are both queued before frame 1, yet frame 1 shows Began and Ended comes in
// frame 2, whose own list is empty. Likewise a lift and new press queued before frame 2 show as
// Ended in frame 2 and Began in frame 3, so no press is lost to a short frame.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TouchPhaseTest,
    ::testing::Values(
        PhaseCase{"DownMoveHoldUp",
                  {{{0, Down, 100, 100}}, {{0, Move, 130, 100}}, {}, {{0, Up, 130, 100}}, {}},
                  {{P::Began, true, true, false},
                   {P::Moved, false, true, false},
                   {P::Stationary, false, true, false},
                   {P::Ended, false, false, true},
                   {std::nullopt, false, false, false}}},
        PhaseCase{"TapBetweenTwoFramesIsSeenDownThenUp",
                  {{{0, Down, 100, 100}, {0, Up, 100, 100}}, {}, {}},
                  {{P::Began, true, true, false}, {P::Ended, false, false, true}, {std::nullopt, false, false, false}}},
        PhaseCase{"CancelIsReportedOnceThenGone",
                  {{{0, Down, 100, 100}}, {{0, Cancel, 100, 100}}, {}},
                  {{P::Began, true, true, false},
                   {P::Canceled, false, false, true},
                   {std::nullopt, false, false, false}}},
        PhaseCase{"MoveToTheSameSpotStaysStationary",
                  {{{0, Down, 100, 100}}, {{0, Move, 100, 100}}},
                  {{P::Began, true, true, false}, {P::Stationary, false, true, false}}},
        PhaseCase{"LiftAndPressAgainBetweenFramesTakesTwoFrames",
                  {{{0, Down, 100, 100}}, {{0, Up, 100, 100}, {0, Down, 300, 300}}, {}, {}},
                  {{P::Began, true, true, false},
                   {P::Ended, false, false, true},
                   {P::Began, true, true, false},
                   {P::Stationary, false, true, false}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputTest, MovesWithinOneFrameAddUpToItsDelta) {
  StepWith({{0, Down, 100, 100}});
  StepWith({{0, Move, 110, 100}, {0, Move, 130, 90}});
  const Touch& touch = input().GetTouch(0);
  EXPECT_EQ(touch.position, Vec2(130, 90));
  // Measured from the previous frame's position: (100, 100) to (130, 90) gives (30, -10). The last
  // move alone would give (20, -10).
  EXPECT_EQ(touch.deltaPosition, Vec2(30, -10));
  EXPECT_EQ(input().pointerPosition(), Vec2(130, 90));
  // A frame without moves must clear the delta, or a resting finger would seem to keep dragging.
  engine.Step();
  EXPECT_EQ(input().GetTouch(0).deltaPosition, Vec2(0, 0));
}

TEST_F(InputTest, WheelNotchesBetweenFramesAddUpAndShowForOneFrame) {
  input().QueueScroll(1.0f);
  input().QueueScroll(0.5f);
  EXPECT_EQ(input().scrollThisFrame(), 0.0f) << "seen in the next frame";
  engine.Step();
  EXPECT_EQ(input().scrollThisFrame(), 1.5f);
  engine.Step();
  EXPECT_EQ(input().scrollThisFrame(), 0.0f);
  // Notches keep their sign, and nothing of the earlier 1.5 carries over into this sum.
  input().QueueScroll(-2.0f);
  engine.Step();
  EXPECT_EQ(input().scrollThisFrame(), -2.0f);
}

TEST_F(InputTest, WithMultiTouchSwitchedOffInTheAppSettingsOnlyTheFirstFingerIsFollowed) {
  AppSettings::Current().SetMultiTouchEnabled(false);
  StepWith({{0, Down, 100, 100}, {1, Down, 500, 500}});
  EXPECT_EQ(FingerIds(), std::vector<int>{0});
  // The ignored finger's move is queued ahead of the lift, so it must be skipped without holding
  // up finger 0's release.
  StepWith({{1, Move, 600, 600}, {0, Up, 100, 100}});
  EXPECT_EQ(FingerIds(), std::vector<int>{0});
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
  // The ignored finger is still down, but it is not adopted when the first one lifts.
  engine.Step();
  EXPECT_EQ(input().touchCount(), 0);
  // The lift of a finger that was not followed must not produce a touch or a pointer event either.
  StepWith({{1, Up, 600, 600}});
  EXPECT_EQ(input().touchCount(), 0);
  EXPECT_FALSE(input().pointerPressedThisFrame());
  // Which finger is followed depends on who presses while none is down, not on the id: a fresh
  // press by finger 1 is taken.
  StepWith({{1, Down, 700, 700}});
  EXPECT_EQ(FingerIds(), std::vector<int>{1});
  EXPECT_TRUE(input().pointerPressedThisFrame());
}

TEST_F(InputTest, WithMultiTouchOnEveryFingerIsTrackedAndThePointerFollowsTheFirst) {
  // Ids 4 and 9 differ from their places in the list, so mixing up a finger id and a `GetTouch`
  // index would show: index 1 is finger 9.
  StepWith({{4, Down, 100, 100}, {9, Down, 500, 500}});
  EXPECT_EQ(FingerIds(), (std::vector<int>{4, 9}));
  EXPECT_EQ(input().pointerPosition(), Vec2(100, 100));
  StepWith({{9, Move, 520, 520}});
  EXPECT_EQ(input().GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input().pointerPosition(), Vec2(100, 100));
  // The second finger lifting does not release the pointer; the first one does.
  StepWith({{9, Up, 520, 520}});
  EXPECT_TRUE(input().pointerHeld());
  StepWith({{4, Up, 100, 100}});
  EXPECT_TRUE(input().pointerReleasedThisFrame());
}

TEST_F(InputTest, AMouseDrivesThePointerWithoutTouches) {
  input().QueuePointer(Move, 10, 20);
  engine.Step();
  EXPECT_EQ(input().pointerPosition(), Vec2(10, 20));
  EXPECT_FALSE(input().pointerHeld());
  // Press and release in one go are spread over two frames, just as a finger's tap is.
  input().QueuePointer(Down, 30, 40);
  input().QueuePointer(Up, 30, 40);
  engine.Step();
  EXPECT_TRUE(input().pointerPressedThisFrame());
  EXPECT_EQ(input().touchCount(), 0);
  engine.Step();
  EXPECT_TRUE(input().pointerReleasedThisFrame());
}

// Adds a header strip spanning x 0 to 1080 and y 1720 to 1920, against which the points below are
// inside or outside.
class InputOverInterfaceTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    canvas = MakeCanvas();
    panel = MakeImage(canvas->node(), {0, 1720}, {1080, 200}, "header");
  }
  Canvas* canvas = nullptr;
  Image* panel = nullptr;
};

TEST_F(InputOverInterfaceTest, PointerAndFingersAreTestedAgainstTheWidgetsEachFrame) {
  engine.Step();
  EXPECT_FALSE(input().IsPointerOverInterface()) << "no pointer yet";
  // Finger 0 at y 1800 is on the strip and finger 1 at y 600 is off it. The next step swaps them,
  // and the pointer's answer changes along with finger 0's.
  StepWith({{0, Down, 500, 1800}, {1, Down, 500, 600}});
  EXPECT_TRUE(input().IsPointerOverInterface());
  EXPECT_TRUE(input().IsFingerOverInterface(0));
  EXPECT_FALSE(input().IsFingerOverInterface(1));
  EXPECT_FALSE(input().IsFingerOverInterface(7)) << "a finger that is not down";
  StepWith({{0, Move, 500, 1500}, {1, Move, 500, 1900}});
  EXPECT_FALSE(input().IsPointerOverInterface());
  EXPECT_FALSE(input().IsFingerOverInterface(0));
  EXPECT_TRUE(input().IsFingerOverInterface(1));
  // The widget going away is seen in the next frame, with nothing moving.
  panel->node()->SetActive(false);
  engine.Step();
  EXPECT_FALSE(input().IsFingerOverInterface(1));
}

// The button covers x 100 to 300 and y 100 to 200, so (150, 150) is on it and (600, 600) is off
// it.
class ButtonClickTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage(canvas->node(), {100, 100}, {200, 100}, "next");
    button = image->node()->AddComponent<Button>();
    button->onClick.Subscribe([this] { ++clicks; });
  }
  Button* button = nullptr;
  int clicks = 0;
};

struct ClickCase {
  std::string name;
  std::vector<std::vector<FingerEvent>> frames;
  int clicks;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ButtonClickCaseTest : public ButtonClickTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickCaseTest, ClicksOnlyWhenThePressBeginsAndEndsOnTheButton) {
  for (const auto& frame : GetParam().frames) StepWith(frame);
  // One more frame for releases still waiting: in `TapBetweenTwoFrames` the Up is not handled
  // until this step, and the click comes with it.
  engine.Step();
  EXPECT_EQ(clicks, GetParam().clicks);
}

// Where the finger wanders in between does not matter: `DraggedOutAndBack` still clicks, because
// the press and the release are both inside. In `SecondFingerDoesNotClick` finger 0 already holds
// the pointer outside the button, so a full tap by finger 1 on it counts for nothing.
INSTANTIATE_TEST_SUITE_P(
    Presses, ButtonClickCaseTest,
    ::testing::Values(ClickCase{"DownAndUpInside", {{{0, Down, 150, 150}}, {{0, Up, 160, 140}}}, 1},
                      ClickCase{"TapBetweenTwoFrames", {{{0, Down, 150, 150}, {0, Up, 150, 150}}}, 1},
                      ClickCase{"ReleasedOutside", {{{0, Down, 150, 150}}, {{0, Move, 600, 600}}, {{0, Up, 600, 600}}}, 0},
                      ClickCase{"PressedOutsideReleasedInside", {{{0, Down, 600, 600}}, {{0, Up, 150, 150}}}, 0},
                      ClickCase{"DraggedOutAndBack", {{{0, Down, 150, 150}}, {{0, Move, 600, 600}}, {{0, Up, 150, 150}}}, 1},
                      ClickCase{"Canceled", {{{0, Down, 150, 150}}, {{0, Cancel, 150, 150}}}, 0},
                      ClickCase{"SecondFingerDoesNotClick", {{{0, Down, 600, 600}}, {{1, Down, 150, 150}}, {{1, Up, 150, 150}}}, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(ButtonClickTest, ClickFiresInTheInputPhaseBeforeUpdate) {
  StepWith({{0, Down, 150, 150}});
  Queue({{0, Up, 150, 150}});
  // Starts at -1 to tell an Update that did not run from one that ran before the click, which
  // would leave 0.
  int clicksSeenByUpdate = -1;
  struct Probe : Component {
    std::function<void()> onUpdate;
    void Update() override { onUpdate(); }
  };
  // The callback is set before the next step, since `Probe::Update` calls it unchecked and an
  // empty `std::function` throws.
  scene().CreateNode("probe")->AddComponent<Probe>()->onUpdate = [&] { clicksSeenByUpdate = clicks; };
  engine.Step();
  EXPECT_EQ(clicksSeenByUpdate, 1);
}

TEST_F(ButtonClickTest, ButtonThatStopsBeingClickableAfterThePressDoesNotFire) {
  StepWith({{0, Down, 150, 150}});
  // Changed between press and release: the press began on a clickable button, so a count of 0
  // shows that the state at the release matters too.
  button->interactable = false;
  StepWith({{0, Up, 150, 150}});
  StepWith({{0, Down, 150, 150}});
  button->interactable = true;
  button->SetEnabled(false);
  StepWith({{0, Up, 150, 150}});
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonClickTest, WidgetDrawnOverTheButtonTakesThePress) {
  // Covers the whole 1080 by 1920 area, the button included, so both the press and the release at
  // (150, 150) meet this image first.
  MakeImage(MakeCanvas("popup")->node(), {0, 0}, {1080, 1920}, "blocker");
  StepWith({{0, Down, 150, 150}});
  StepWith({{0, Up, 150, 150}});
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonClickTest, PressOnAnUnloadedSceneClicksNothingInTheNextOne) {
  int freshClicks = 0;
  // The new button has the same place, size and node name as the old one, so the release lands
  // right on it. A press remembered by position or name instead of by the pressed button itself
  // would raise `freshClicks`.
  engine.RegisterScene(1, [&](Scene& s) {
    auto* canvas = s.CreateNode("canvas")->AddComponent<Canvas>();
    Image* image = MakeImage(canvas->node(), {100, 100}, {200, 100}, "next");
    image->node()->AddComponent<Button>()->onClick.Subscribe([&] { ++freshClicks; });
  });
  StepWith({{0, Down, 150, 150}});
  engine.LoadSceneImmediately(1);
  StepWith({{0, Up, 150, 150}});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(freshClicks, 0);
}

}  // namespace
}  // namespace engine
