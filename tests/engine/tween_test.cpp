/*
 * Drives tweens through a real engine, one fixed step at a time, and checks what they have written
 * and in which frame they end. A test makes a tween or sequence, steps the engine, then reads the
 * target, the handle or a journal filled by callbacks and routines. With 60 steps to a second, 0.3
 * s ends in frame 18. The fixture gives a test its own engine, so many expectations are plain
 * frame numbers; tests that loop over cases share that engine and often subtract a starting frame
 * or kill the tween before the next case.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine_test_support.hpp"

namespace engine {
namespace {

using testing_support::Host;

constexpr float kFrame = Engine::kFixedStep;

// No tolerance: used where a tween must have stored the end value itself, or must not have touched
// the target at all.
void ExpectExactly(const Vec3& actual, const Vec3& expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenTest : public ::testing::Test {
 protected:
  // The scene has to be registered before it is loaded, and loaded at once rather than at the next
  // step, because the nodes are created in it right here. No step has run yet when a test body
  // starts, so its first step is frame 1.
  void SetUp() override {
    engine.RegisterScene(0, [](Scene&) {});
    engine.LoadSceneImmediately(0);
    node = engine.activeScene()->CreateNode("tweened");
    other = engine.activeScene()->CreateNode("other");
    host = other->AddComponent<Host>();
  }
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  // The frame in which the tween stopped being active, or -1 if it still is after `limit` frames.
  int FrameItEnds(TweenHandle tween, int limit = 2000) {
    // The handle is checked before each step, so a tween that is already over costs no frame. The
    // result is the engine's running frame count, not the number of steps taken here; callers that
    // start later subtract their own starting frame.
    for (int i = 0; i < limit && tween.IsActive(); ++i) engine.Step();
    return tween.IsActive() ? -1 : Time::frameCount();
  }

  Engine engine;
  Node* node = nullptr;
  // Routines run on a node of their own, so that destroying `node` does not stop them.
  Node* other = nullptr;
  Host* host = nullptr;
};

// ---- Values and curves ----------------------------------------------------------------------------------

struct Targets {
  // Starting values for the tweens that write through a pointer. They differ from the end values,
  // so a tween that never writes fails its check.
  float f = 0.25f;
  Vec2 v2{0.5f, -0.5f};
  Vec3 v3{1, 2, 3};
  Color color{0.2f, 0.4f, 0.6f, 0.1f};
  float set = 0.0f;
};

// The last step must write the given end value itself. Computing start + (end - start) * eased
// could miss it by a rounding error, which the exact comparisons here would catch.
TEST_F(TweenTest, EveryKindEndsExactlyOnItsEndValue) {
  // Odd durations and end values, with curves that do not pass through 1 exactly on their own.
  const Vec3 to{1.1f, -2.3f, 0.7f};
  const Quat turn = glm::angleAxis(1.3f, glm::normalize(Vec3(0.3f, 1.0f, -0.2f)));
  const Vec3 euler{10.0f, 200.0f, 33.3f};
  struct Case {
    const char* name;
    std::function<TweenHandle(Node*, Targets&)> start;
    std::function<void(Node*, const Targets&)> check;
  };
  const std::vector<Case> cases{
      {"move", [&](Node* n, Targets&) { return Tweens::Move(n, to, 0.35f).SetEase(Ease::InFlash); },
       [&](Node* n, const Targets&) { ExpectExactly(n->position(), to); }},
      {"local y", [](Node* n, Targets&) { return Tweens::MoveLocalY(n, 2.3f, 0.35f); },
       [](Node* n, const Targets&) { ExpectExactly(n->localPosition(), Vec3(5, 2.3f, 7)); }},
      {"jump", [&](Node* n, Targets&) { return Tweens::Jump(n, to, 1.0f, 3, 0.35f); },
       [&](Node* n, const Targets&) { ExpectExactly(n->position(), to); }},
      {"scale", [&](Node* n, Targets&) { return Tweens::Scale(n, to, 0.35f).SetEase(Ease::InOutQuart); },
       [&](Node* n, const Targets&) { ExpectExactly(n->localScale(), to); }},
      {"rotate", [&](Node* n, Targets&) { return Tweens::Rotate(n, turn, 0.35f); },
       [&](Node* n, const Targets&) { EXPECT_TRUE(n->rotation() == turn); }},
      {"rotate to euler", [&](Node* n, Targets&) { return Tweens::RotateEuler(n, euler, 0.35f); },
       [&](Node* n, const Targets&) { EXPECT_TRUE(n->rotation() == mathf::EulerToQuat(euler)); }},
      {"float", [](Node* n, Targets& t) { return Tweens::TweenFloat(n, &t.f, 0.7f, 0.35f); },
       [](Node*, const Targets& t) { EXPECT_EQ(t.f, 0.7f); }},
      {"vec2",
       [](Node* n, Targets& t) {
         // The z-less pair has large uneven values, where rounding in an interpolation would show
         // most easily.
         return Tweens::TweenVec2(n, &t.v2, {-29.63f, -63.78027f}, 0.35f);
       },
       [](Node*, const Targets& t) {
         EXPECT_EQ(t.v2.x, -29.63f);
         EXPECT_EQ(t.v2.y, -63.78027f);
       }},
      {"vec3", [&](Node* n, Targets& t) { return Tweens::TweenVec3(n, &t.v3, to, 0.35f); },
       [&](Node*, const Targets& t) { ExpectExactly(t.v3, to); }},
      {"fade",
       [](Node* n, Targets& t) { return Tweens::Fade(n, &t.color, 0.9f, 0.35f).SetEase(Ease::Linear); },
       [](Node*, const Targets& t) {
         // A fade moves the alpha from 0.1 to 0.9 and must leave red, green and blue as they were.
         EXPECT_TRUE((t.color == Color{0.2f, 0.4f, 0.6f, 0.9f}));
       }},
      {"float value",
       [](Node*, Targets& t) { return Tweens::Float(0.1f, 0.7f, 0.35f, [&t](float v) { t.set = v; }); },
       [](Node*, const Targets& t) { EXPECT_EQ(t.set, 0.7f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = engine.activeScene()->CreateNode(c.name);
    // Gives the "local y" case an x and z to preserve: it must end at (5, 2.3, 7). The other kinds
    // get a start that differs from their end.
    n->SetLocalPosition({5, 6, 7});
    Targets targets;
    TweenHandle tween = c.start(n, targets);
    // Stops the test if the tween is still active after 2000 frames, since the end values would
    // mean nothing then.
    ASSERT_NE(FrameItEnds(tween), -1);
    c.check(n, targets);
  }
}

// Delay and duration add up, and the end falls in the first frame at or past their sum: 0.31 s is
// 18.6 frames, so frame 19, while 0.5 + 0.5 s is frame 60. A duration of zero still needs one
// step.
TEST_F(TweenTest, ATweenEndsInTheFirstFrameItsDelayAndDurationHavePassed) {
  struct Case {
    float delay;
    float duration;
    int frame;
  };
  // Made before frame 1, so it steps in frame 1 already. 241 frames' times add up to a hair under 241 / 60 s.
  const std::vector<Case> cases{{0, 0, 1},  {0, kFrame, 1},   {0, 0.3f, 18},           {0, 0.31f, 19},
                                {0, 1, 60}, {0.5f, 0.5f, 60}, {0, 241.0f / 60.0f, 241}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " duration " << c.duration);
    // The frame count runs on from case to case, so each end is measured from here.
    const int before = Time::frameCount();
    TweenHandle tween = Tweens::Move(node, {1, 0, 0}, c.duration).SetDelay(c.delay);
    EXPECT_EQ(FrameItEnds(tween) - before, c.frame);
  }
}

// The start must be exact, the other points may be off by rounding. At a quarter, OutQuad gives 1
// - 0.75 * 0.75 = 0.4375 and InOutQuart gives 8 * 0.25^4 = 0.03125.
TEST(EaseTest, CurvesTakeTheirDocumentedValues) {
  struct Case {
    Ease ease;
    float at0, at025, at05, at1;
  };
  const std::vector<Case> cases{
      {Ease::Linear, 0, 0.25f, 0.5f, 1},
      {Ease::InQuad, 0, 0.0625f, 0.25f, 1},
      {Ease::OutQuad, 0, 0.4375f, 0.75f, 1},
      {Ease::InOutQuart, 0, 0.03125f, 0.5f, 1},
      // Half of the plain ease-in at a quarter, the plain ease-in at the middle.
      {Ease::InFlash, 0, 0.03125f, 0.25f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_EQ(EaseValue(c.ease, 0.0f), c.at0);
    EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at025, 1e-6f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at05, 1e-6f);
    EXPECT_NEAR(EaseValue(c.ease, 1.0f), c.at1, 1e-6f);
  }
}

// Fifteen frames are a quarter of the one-second tween from 0 to 1, so the value equals the curve
// at 0.25. The "unset" row ignores its ease field and must show OutQuad's 0.4375.
TEST_F(TweenTest, TheEasingShapesTheTweenAndDefaultsToOutQuad) {
  struct Case {
    const char* name;
    bool set;
    Ease ease;
    float atQuarter;
  };
  const std::vector<Case> cases{{"unset", false, Ease::Linear, 0.4375f},
                                {"linear", true, Ease::Linear, 0.25f},
                                {"in quad", true, Ease::InQuad, 0.0625f},
                                {"in-out quart", true, Ease::InOutQuart, 0.03125f},
                                {"in flash", true, Ease::InFlash, 0.03125f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float value = 0.0f;
    TweenHandle tween = Tweens::TweenFloat(node, &value, 1.0f, 1.0f);
    if (c.set) tween.SetEase(c.ease);
    StepFrames(15);
    EXPECT_NEAR(value, c.atQuarter, 1e-5f);
    // The tween writes through a pointer to `value`, which goes out of scope with this case, so it
    // must not live on into the next one.
    tween.Kill();
  }
}

// The height is 2 * |sin(pi * jumps * time)| on top of the line. Three jumps at frame 10 are 10 /
// 60 * 3 = 0.5 of an arc, its peak; two jumps at frame 30 have just landed, so 0.
TEST_F(TweenTest, JumpFollowsOneSineArcPerJumpOverAStraightLine) {
  struct Case {
    int jumps;
    int frame;
    float height;
  };
  // Power 2 over one second; the line runs from (0, 0, 0) to (6, 1, 0).
  const std::vector<Case> cases{
      {1, 15, 2 * std::sin(mathf::Pi / 4)}, {1, 30, 2}, {2, 15, 2}, {2, 30, 0}, {3, 10, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jumps << " jumps, frame " << c.frame);
    node->SetPosition({0, 0, 0});
    TweenHandle jump = Tweens::Jump(node, {6, 1, 0}, 2.0f, c.jumps, 1.0f).SetEase(Ease::Linear);
    StepFrames(c.frame);
    // For one jump at frame 15 this is 0.25, which puts the node at x = 1.5 and y = 0.25 + 1.414.
    const float along = static_cast<float>(c.frame) / 60.0f;
    ExpectNear(node->position(), {6 * along, along + c.height, 0});
    // The node is shared by the cases, and a jump left running would fight the next one over its
    // position.
    jump.Kill();
  }
}

// From no turn to 270 degrees the short way is -90, so halfway is -45 and not 135.
TEST_F(TweenTest, RotationTurnsTheShortWayAtConstantSpeed) {
  struct Case {
    float toDegrees;
    float halfwayDegrees;
  };
  // 270 degrees one way is 90 the other.
  const std::vector<Case> cases{{90, 45}, {270, -45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toDegrees);
    node->SetRotation(Quat(1, 0, 0, 0));
    TweenHandle turn = Tweens::RotateEuler(node, {0, c.toDegrees, 0}, 1.0f).SetEase(Ease::Linear);
    StepFrames(30);
    Quat expected = glm::angleAxis(c.halfwayDegrees * mathf::Deg2Rad, Vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so a dot product of -1 is as good a
    // match as 1.
    EXPECT_NEAR(std::fabs(glm::dot(node->rotation(), expected)), 1.0f, 1e-5f);
    turn.Kill();
  }
}

// The rotation at every step is the one glm::slerp gives for the eased time, to the last bit: the far side,
// the near side, ends too close for an arc, and an InFlash easing that runs backwards for a while.
TEST_F(TweenTest, RotationStepsAreSlerpOfTheEasedTimeBitForBit) {
  struct Case {
    Vec3 fromDegrees, toDegrees;
    Ease ease;
  };
  const std::vector<Case> cases{{{0, 0, 0}, {0, 90, 0}, Ease::Linear},
                                {{0, 0, 0}, {0, 270, 0}, Ease::OutQuad},
                                {{10, 20, 30}, {-40, 170, 5}, Ease::InFlash},
                                {{0, 45, 0}, {0, 45.01f, 0}, Ease::InOutQuart},
                                {{30, 0, 0}, {30, 0, 0}, Ease::InQuad}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.toDegrees.x << " " << c.toDegrees.y << " " << c.toDegrees.z);
    node->SetEulerAngles(c.fromDegrees);
    // The start is read back from the node, not converted again from the angles, so that slerp
    // gets the same bits the tween starts from.
    const Quat from = node->rotation(), to = mathf::EulerToQuat(c.toDegrees);
    TweenHandle turn = Tweens::Rotate(node, to, 0.5f).SetEase(c.ease);
    // The time is summed in double, one widened float step per frame, and narrowed only for the
    // easing. A float sum or frame / 60 could round differently and break the bitwise match.
    double elapsed = 0.0;
    // Stops at frame 29 of 30, because the last step ends the tween on `to` itself, and slerp may
    // reach that same rotation with the opposite signs.
    for (int frame = 1; frame < 30; ++frame) {
      engine.Step();
      elapsed += static_cast<double>(kFrame);
      const Quat expected = glm::slerp(from, to, EaseValue(c.ease, static_cast<float>(elapsed / 0.5)));
      const Quat actual = node->rotation();
      // Compares bytes, so even a changed sign on the whole quaternion fails, though it would be
      // the same rotation.
      ASSERT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << "frame " << frame;
    }
    turn.Kill();
  }
}

// ---- Delay and loops ------------------------------------------------------------------------------------

TEST_F(TweenTest, DelayLeavesTheTargetAloneAndTheStartIsReadWhenItEnds) {
  float value = 0.0f;
  TweenHandle tween = Tweens::TweenFloat(node, &value, 1.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  StepFrames(20);
  EXPECT_EQ(value, 0.0f);
  // Something else moves it while the tween waits: the tween starts from there.
  value = 10.0f;
  // Reaches frame 29, the last one before the delay of 30 frames is over, so the 10 must still
  // stand.
  StepFrames(9);
  EXPECT_EQ(value, 10.0f);
  // Now at frame 45, halfway through the half second that follows the delay: 10 + (1 - 10) * 0.5 =
  // 5.5. Had the start been read when the tween was made, it would be 0.5.
  StepFrames(16);
  EXPECT_NEAR(value, 5.5f, 1e-4f);
  EXPECT_EQ(FrameItEnds(tween), 60);
  EXPECT_EQ(value, 1.0f);
}

// A loop is 30 frames, so frame 36 is 6 frames, or 0.2, into the second loop: 0.8 when it runs
// back and 0.2 when it restarts. An even number of yoyo loops ends on the start value, an odd
// number on the end value, and the callback waits for the last loop.
TEST_F(TweenTest, LoopsRestartOrComeBackAndEndOnTheirLastLoop) {
  struct Sample {
    int frame;
    float value;
  };
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<Sample> samples;
    int endFrame;
    float endValue;
  };
  // Half a second a loop, linear from 0 to 1.
  const std::vector<Case> cases{
      {"two yoyo", 2, LoopType::Yoyo, {{15, 0.5f}, {30, 1.0f}, {36, 0.8f}, {45, 0.5f}}, 60, 0.0f},
      {"three yoyo", 3, LoopType::Yoyo, {{45, 0.5f}, {66, 0.2f}, {75, 0.5f}}, 90, 1.0f},
      {"two restart", 2, LoopType::Restart, {{15, 0.5f}, {29, 29.0f / 30}, {36, 0.2f}, {45, 0.5f}}, 60, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int start = Time::frameCount();
    float value = 0.0f;
    int completions = 0;
    TweenHandle tween = Tweens::TweenFloat(node, &value, 1.0f, 0.5f)
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type)
                            .OnComplete([&] { ++completions; });
    for (const Sample& s : c.samples) {
      // Sample frames count from the start of the case, so this steps just the remainder. The
      // samples must be in rising order, since a negative count would step nothing and read the
      // value at the wrong frame.
      StepFrames(start + s.frame - Time::frameCount());
      EXPECT_NEAR(value, s.value, 1e-4f) << "frame " << s.frame;
    }
    EXPECT_EQ(FrameItEnds(tween) - start, c.endFrame);
    EXPECT_EQ(value, c.endValue);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteOnlyWhenKilledWithComplete) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    float value = 0.0f;
    int completions = 0;
    TweenHandle tween =
        Tweens::TweenFloat(node, &value, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
          ++completions;
        });
    // 630 frames are ten and a half loops of one second, so several loop ends have passed without
    // a completion.
    StepFrames(630);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);
    const float before = value;
    tween.Kill(complete);
    EXPECT_FALSE(tween.IsActive());
    // Completing an endless yoyo goes to the end value 1, whichever way it was running; a plain
    // kill leaves the last value written.
    EXPECT_EQ(value, complete ? 1.0f : before);
    EXPECT_EQ(completions, complete ? 1 : 0);
    // More steps, to catch a completion that comes late or comes twice.
    StepFrames(5);
    EXPECT_EQ(completions, complete ? 1 : 0);
  }
}

// ---- Completion and killing -----------------------------------------------------------------------------

TEST_F(TweenTest, TheCompletionCallbackFiresOnceInTheFrameTheLastLoopEnds) {
  std::vector<int> frames;
  // Three loops of 0.25 s are 45 frames. The handle is dropped at once, so the tween has to keep
  // running without one.
  Tweens::Scale(node, {2, 2, 2}, 0.25f).SetLoops(3).OnComplete([&] { frames.push_back(Time::frameCount()); });
  StepFrames(120);
  EXPECT_EQ(frames, std::vector<int>{45});
}

// With complete, the end value and the callback come even when the tween is still in its delay or
// has not stepped at all. Without it, the target stays where it was and no callback runs.
TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  struct Case {
    const char* name;
    float delay;
    int killAtFrame;
    bool complete;
    float value;
    int completions;
  };
  // One second, linear from 0 to 1; the kill happens after `killAtFrame` frames.
  const std::vector<Case> cases{
      {"running", 0, 30, false, 0.5f, 0},
      {"running, complete", 0, 30, true, 1.0f, 1},
      {"in its delay", 1, 30, false, 0.0f, 0},
      {"in its delay, complete", 1, 30, true, 1.0f, 1},
      {"not stepped yet, complete", 0, 0, true, 1.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float value = 0.0f;
    int completions = 0;
    TweenHandle tween =
        Tweens::TweenFloat(node, &value, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(c.delay).OnComplete([&] {
          ++completions;
        });
    StepFrames(c.killAtFrame);
    tween.Kill(c.complete);
    // A second kill of either kind finds nothing.
    tween.Kill(true);
    // Long enough for a survivor to show itself: the longest case would finish at frame 120, and
    // 30 + 100 frames go past that.
    StepFrames(100);
    EXPECT_NEAR(value, c.value, 1e-4f);
    EXPECT_EQ(completions, c.completions);
  }
}

// Handles to finished tweens turn into no-ops, even when chained. If these calls reached `fresh`,
// it would be killed, or its value at the middle would be InQuad's 0.25 instead of 0.5.
TEST_F(TweenTest, AStaleHandleDoesNotReachTheTweenThatTookItsSlot) {
  TweenHandle done = Tweens::Move(node, {1, 0, 0}, 0.0f);
  StepFrames(1);
  ASSERT_FALSE(done.IsActive());
  float value = 0.0f;
  TweenHandle fresh = Tweens::TweenFloat(node, &value, 1.0f, 1.0f).SetEase(Ease::Linear);
  done.SetEase(Ease::InQuad).SetLoops(-1).Kill();
  StepFrames(30);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  // One frame for the first tween and 60 for this one.
  EXPECT_EQ(FrameItEnds(fresh), 61);
}

// A fade is found by the colour it writes, not by the node it was made with, and SetTarget puts
// `marker` in place of the node. The call returns how many tweens it killed.
TEST_F(TweenTest, KillTweensOfFindsTweensByTheirTarget) {
  Color color{1, 0, 0, 0};
  Tweens::Fade(node, &color, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
  TweenHandle move = Tweens::Move(node, {1, 1, 1}, 1.0f);
  int marker = 0;
  TweenHandle marked = Tweens::Scale(node, {3, 3, 3}, 1.0f).SetTarget(&marker);
  StepFrames(30);
  EXPECT_EQ(Tweens::KillTweensOf(&color), 1);
  const float alpha = color.a;
  // The second argument completes the tweens it kills, so the scale jumps to 3 from about halfway.
  EXPECT_EQ(Tweens::KillTweensOf(&marker, true), 1);
  ExpectExactly(node->localScale(), {3, 3, 3});
  EXPECT_FALSE(marked.IsActive());
  StepFrames(10);
  EXPECT_EQ(color.a, alpha);
  EXPECT_TRUE(move.IsActive());
  // A node's own tweens are found by the node.
  EXPECT_EQ(Tweens::KillTweensOf(node), 1);
  EXPECT_FALSE(move.IsActive());
}

// The first tween lasts one frame, so the callback runs inside frame 1. The new tween must not
// step in that same frame: it is at 0 after frame 1, at a half after frame 2 and ends in frame 3.
TEST_F(TweenTest, ATweenMadeInACompletionCallbackStepsFromTheNextFrame) {
  float value = 0.0f;
  TweenHandle second;
  Tweens::Scale(node, {2, 2, 2}, kFrame).OnComplete([&] {
    second = Tweens::TweenFloat(node, &value, 1.0f, 2 * kFrame).SetEase(Ease::Linear);
  });
  StepFrames(1);
  ASSERT_TRUE(second.IsActive());
  EXPECT_EQ(value, 0.0f);
  StepFrames(1);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  EXPECT_EQ(FrameItEnds(second), 3);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, CallbacksMayKillTheTweenTheyRunFor) {
  // A setter that kills its own tween and goes on using what it captured. The padding puts the setter on
  // the heap, where freeing it while it runs would not go unnoticed by the sanitizer build.
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    std::vector<float> values;
    int completions = 0;
    TweenHandle self;
    std::array<char, 64> padding{};
    // With complete, the kill calls this setter again with 1.0 before returning. The nested kill
    // must find nothing, or the two would recurse without end. The inner call records 1.0 first,
    // then the outer one adds its own value of about 0.033. The setter's captures must stay alive
    // until the outer call returns, because it still uses them after the kill.
    self = Tweens::Float(0.0f, 1.0f, 1.0f, [&values, &self, complete, padding](float v) {
             self.Kill(complete);
             values.push_back(v + static_cast<float>(padding[0]));
           }).OnComplete([&] { ++completions; });
    StepFrames(5);
    EXPECT_FALSE(self.IsActive());
    // With complete, the end value is written from inside the kill, before the first call returns.
    ASSERT_EQ(values.size(), complete ? 2u : 1u);
    if (complete) {
      EXPECT_EQ(values.front(), 1.0f);
    }
    EXPECT_EQ(completions, complete ? 1 : 0);
  }
}

// ---- Lifetime -------------------------------------------------------------------------------------------

TEST_F(TweenTest, DestroyingTheNodeKillsItsTweensWithoutCallbacks) {
  struct Case {
    const char* name;
    bool inSequence;
    bool destroyParent;
  };
  const std::vector<Case> cases{
      {"tween", false, false}, {"tween of a child", false, true}, {"in a sequence", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* parent = engine.activeScene()->CreateNode("parent");
    Node* target = engine.activeScene()->CreateNode("target", parent);
    int completions = 0;
    float lead = 0.0f;
    TweenHandle tween = Tweens::Move(target, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    if (c.inSequence) {
      // The handle now stands for the sequence, so the check below is about the sequence and not
      // the move inside it. The lead lasts 6 frames, so at frame 10 the move is under way.
      tween = Tweens::NewSequence()
                  .Append(Tweens::TweenFloat(parent, &lead, 1.0f, 0.1f))
                  .Append(tween)
                  .OnComplete([&] { ++completions; });
    }
    StepFrames(10);
    const Vec3 where = target->position();
    engine.activeScene()->Destroy(c.destroyParent ? parent : target);
    StepFrames(1);
    EXPECT_FALSE(tween.IsActive());
    // The move had less than a second left, so a tween that had survived would have completed
    // within these frames.
    StepFrames(100);
    EXPECT_EQ(completions, 0);
    ExpectExactly(target->position(), where);
  }
}

// The float tween has no node, yet it must end with the scene it was made in, as the move does.
TEST_F(TweenTest, UnloadingTheSceneKillsItsTweensWithoutCallbacks) {
  int setterCalls = 0;
  int completions = 0;
  TweenHandle value =
      Tweens::Float(0, 1, 1, [&](float) { ++setterCalls; }).OnComplete([&] { ++completions; });
  TweenHandle move = Tweens::Move(node, {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  StepFrames(5);
  engine.LoadScene(0);
  // The load asked for above is carried out by this step, so the setter calls are counted after
  // it.
  StepFrames(1);
  EXPECT_FALSE(value.IsActive());
  EXPECT_FALSE(move.IsActive());
  const int callsAtUnload = setterCalls;
  StepFrames(100);
  EXPECT_EQ(setterCalls, callsAtUnload);
  EXPECT_EQ(completions, 0);
}

// Switching the node off neither pauses nor ends its tween: half a second still takes 30 frames,
// and the callback runs.
TEST_F(TweenTest, ATweenOnAnInactiveNodeRunsToItsEnd) {
  int completions = 0;
  TweenHandle tween = Tweens::Move(node, {3, 2, 1}, 0.5f).OnComplete([&] { ++completions; });
  node->SetActive(false);
  EXPECT_EQ(FrameItEnds(tween), 30);
  ExpectExactly(node->position(), {3, 2, 1});
  EXPECT_EQ(completions, 1);
}

// ---- Awaiting -------------------------------------------------------------------------------------------

Routine AwaitTween(TweenHandle tween, std::vector<std::string>* journal, std::string name) {
  // The arguments are copied into the coroutine, so `name` outlives the caller's string. `journal`
  // is just a pointer, and what it points to must live until the routine ends or is stopped.
  co_await tween;
  journal->push_back(name + " " + std::to_string(Time::frameCount()));
}

// In frame 18 the callback runs first, then the waiting routines in the order they began to wait.
TEST_F(TweenTest, ARoutineAwaitingATweenResumesInTheFrameItCompletesAfterTheCallback) {
  std::vector<std::string> journal;
  TweenHandle tween = Tweens::Move(node, {1, 2, 3}, 0.3f).OnComplete([&] {
    journal.push_back("callback " + std::to_string(Time::frameCount()));
  });
  RoutineHandle first = host->StartRoutine(AwaitTween(tween, &journal, "first"));
  (void)host->StartRoutine(AwaitTween(tween, &journal, "second"));
  StepFrames(17);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(first.IsRunning());
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"callback 18", "first 18", "second 18"}));
  EXPECT_FALSE(first.IsRunning());
}

// The second move is made while frame 18 is still running and takes its first step in frame 19, so
// two moves of 18 frames end in frame 36.
Routine AwaitTwoMoves(Node* node, int* frame) {
  co_await Tweens::Move(node, {1, 0, 0}, 0.3f);
  co_await Tweens::Move(node, {2, 0, 0}, 0.3f);
  *frame = Time::frameCount();
}

TEST_F(TweenTest, AwaitingTweensOneAfterAnotherLosesNoFrame) {
  int frame = -1;
  (void)host->StartRoutine(AwaitTwoMoves(node, &frame));
  StepFrames(40);
  EXPECT_EQ(frame, 36);
}

// StartRoutine runs the body up to its first wait. With the tween already over there is none, so
// the journal has its entry without another step, even after a plain kill.
TEST_F(TweenTest, AwaitingATweenThatIsNoLongerRunningDoesNotSuspend) {
  struct Case {
    const char* name;
    std::function<void(TweenHandle)> end;
  };
  const std::vector<Case> cases{
      {"completed", [this](TweenHandle t) { FrameItEnds(t); }},
      {"killed with complete", [](TweenHandle t) { t.Kill(true); }},
      {"killed", [](TweenHandle t) { t.Kill(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenHandle tween = Tweens::Move(node, {1, 0, 0}, 0.1f);
    c.end(tween);
    std::vector<std::string> journal;
    RoutineHandle routine = host->StartRoutine(AwaitTween(tween, &journal, "resumed"));
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_FALSE(routine.IsRunning());
  }
}

TEST_F(TweenTest, KillingWithCompleteResumesTheAwaitingRoutineAndAPlainKillResumesNobody) {
  // The completing case has to come first: it expects frame 3, and by the second case the engine
  // has run over a hundred frames.
  for (bool complete : {true, false}) {
    SCOPED_TRACE(complete);
    TweenHandle tween = Tweens::Move(node, {1, 0, 0}, 1.0f);
    std::vector<std::string> journal;
    RoutineHandle routine = host->StartRoutine(AwaitTween(tween, &journal, "resumed"));
    StepFrames(3);
    tween.Kill(complete);
    // Resumed inside the kill, not in a later frame.
    EXPECT_EQ(journal, complete ? std::vector<std::string>{"resumed 3"} : std::vector<std::string>{});
    StepFrames(100);
    EXPECT_EQ(journal.size(), complete ? 1u : 0u);
    // After a plain kill the routine stays suspended and still counts as running.
    EXPECT_EQ(routine.IsRunning(), !complete);
    // The suspended routine holds a pointer to this case's journal, so it is stopped before the
    // journal goes out of scope.
    host->StopAllRoutines();
  }
}

// ---- Sequences ------------------------------------------------------------------------------------------

TEST_F(TweenTest, ASequencePlaysAppendedTweensInOrderEachFromWhereThePreviousLeftOff) {
  std::vector<std::string> journal;
  auto mark = [&](const char* what) {
    return
        [&journal, what] { journal.push_back(std::string(what) + " " + std::to_string(Time::frameCount())); };
  };
  node->SetLocalPosition({0, 1, 0});
  // Rise, then swell, then shrink back: 0.3 + 0.15 + 0.15 seconds.
  Sequence sequence =
      Tweens::NewSequence()
          .Append(Tweens::MoveLocalY(node, 3.0f, 0.3f).OnComplete(mark("rise")))
          .Append(Tweens::Scale(node, {1.5f, 1.5f, 1.5f}, 0.15f).OnComplete(mark("swell")))
          .Append(Tweens::Scale(node, {1, 1, 1}, 0.15f).SetEase(Ease::InQuad).OnComplete(mark("shrink")));
  sequence.OnComplete(mark("sequence"));
  StepFrames(17);
  // One frame before the rise ends, the swell must not have touched the scale.
  ExpectExactly(node->localScale(), {1, 1, 1});
  StepFrames(10);
  ExpectNear(node->localScale(), {1.5f, 1.5f, 1.5f});
  EXPECT_EQ(FrameItEnds(sequence), 36);
  EXPECT_EQ(journal, (std::vector<std::string>{"rise 18", "swell 27", "shrink 36", "sequence 36"}));
  ExpectExactly(node->localPosition(), {0, 3, 0});
  ExpectExactly(node->localScale(), {1, 1, 1});
}

// Join starts a tween together with the last appended one, Insert at a given time, and the
// sequence lasts until the latest end, here 1 s.
TEST_F(TweenTest, JoinAndInsertPlaceTweensOnTheSequenceTimeline) {
  float a = 0, b = 0, c = 0;
  // a over [0, 0.5], b joined to it over [0, 0.25], c inserted at 0.75 over [0.75, 1].
  Sequence sequence = Tweens::NewSequence()
                          .Append(Tweens::TweenFloat(node, &a, 1, 0.5f).SetEase(Ease::Linear))
                          .Join(Tweens::TweenFloat(node, &b, 1, 0.25f).SetEase(Ease::Linear))
                          .Insert(0.75f, Tweens::TweenFloat(node, &c, 1, 0.25f).SetEase(Ease::Linear));
  StepFrames(15);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 0.0f);
  // This is frame 51, or 0.85 s, so c is (0.85 - 0.75) / 0.25 = 0.4 of the way.
  StepFrames(36);
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(c, 0.4f, 1e-4f);
  EXPECT_EQ(FrameItEnds(sequence), 60);
  EXPECT_EQ(c, 1.0f);
}

TEST_F(TweenTest, AYoyoSequencePlaysBackAndEndsOnTheStartOfEveryTween) {
  node->SetLocalScale({1, 1, 1});
  Sequence sequence = Tweens::NewSequence()
                          .Append(Tweens::Scale(node, {2, 2, 2}, 0.25f))
                          .Append(Tweens::MoveLocalY(node, 1.0f, 0.25f))
                          .Append(Tweens::Scale(node, {3, 3, 3}, 0.25f));
  sequence.SetLoops(2, LoopType::Yoyo);
  // On the way back, 0.4 s into the timeline: the last scale is back at its start, the rise partly undone.
  StepFrames(66);
  ExpectExactly(node->localScale(), {2, 2, 2});
  EXPECT_NEAR(node->localPosition().y, EaseValue(Ease::Default, 0.6f), 1e-4f);
  EXPECT_EQ(FrameItEnds(sequence), 90);
  ExpectExactly(node->localScale(), {1, 1, 1});
  ExpectExactly(node->localPosition(), {0, 0, 0});
}

// The move ends in frame 6 and the node is placed elsewhere after frame 10. The sequence is still
// running, but it must not write the finished move's end value again.
TEST_F(TweenTest, ATweenInASequenceLeavesItsTargetAloneOnceItHasEnded) {
  float wait = 0.0f;
  Sequence sequence = Tweens::NewSequence()
                          .Append(Tweens::Move(node, {1, 0, 0}, 0.1f))
                          .Append(Tweens::TweenFloat(other, &wait, 1.0f, 1.0f));
  StepFrames(10);
  node->SetPosition({5, 5, 5});
  StepFrames(10);
  ExpectExactly(node->position(), {5, 5, 5});
  EXPECT_TRUE(sequence.IsActive());
}

// At frame 10 the first tween is running and the second has not begun. Completing the sequence
// takes both to their ends in timeline order and runs its own callback last.
TEST_F(TweenTest, KillingASequenceWithCompleteEndsEveryTweenInOrder) {
  std::vector<std::string> journal;
  float a = 0, b = 0;
  Sequence sequence =
      Tweens::NewSequence()
          .Append(Tweens::TweenFloat(node, &a, 1, 0.5f).OnComplete([&] { journal.push_back("a"); }))
          .Append(Tweens::TweenFloat(node, &b, 2, 0.5f).OnComplete([&] { journal.push_back("b"); }));
  sequence.OnComplete([&] { journal.push_back("sequence"); });
  StepFrames(10);
  sequence.Kill(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "sequence"}));
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
}

TEST_F(TweenTest, ACallbackInsideASequenceMayKillTheSequence) {
  float a = 0, b = 0;
  int completions = 0;
  // The sequence gets its variable before anything is appended, because the callback below
  // captures it by reference and kills through it.
  Sequence sequence = Tweens::NewSequence();
  sequence.Append(Tweens::TweenFloat(node, &a, 1, 0.1f).OnComplete([&] { sequence.Kill(); }))
      .Append(Tweens::TweenFloat(node, &b, 1, 0.1f))
      .OnComplete([&] { ++completions; });
  StepFrames(30);
  EXPECT_FALSE(sequence.IsActive());
  // The end value is written before the callback runs, so a is 1 although the kill comes from
  // inside it. b never starts, and a plain kill gives the sequence no completion.
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ASequenceRefusesATweenThatHasAlreadyStepped) {
  float value = 0.0f;
  TweenHandle running = Tweens::TweenFloat(node, &value, 1.0f, 0.5f);
  // One step is enough for the tween to have begun on its own, after which it can no longer join a
  // sequence.
  StepFrames(1);
  // Clears earlier lines, so the single line counted below comes from the refused Append.
  Log::ClearLines();
  Sequence sequence = Tweens::NewSequence().Append(running);
  EXPECT_EQ(Log::Lines().size(), 1u);
  // The tween carries on by itself; the empty sequence ends at its first step.
  EXPECT_EQ(FrameItEnds(sequence), 2);
  EXPECT_EQ(FrameItEnds(running), 30);
}

}  // namespace
}  // namespace engine
