// The speed: a faster frame plays several whole steps, each one exactly a frame at the speed of 1, so
// whatever happens in game time happens at the same step, in the same order, at any speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/time.hpp"
#include "engine/tween.hpp"
#include "engine_test_support.hpp"

namespace engine {
namespace {

using testing_support::Host;
using testing_support::Journal;
using testing_support::Recorder;

// Puts the step number into the line, so comparing two journals compares when things happened as
// well as their order.
void Note(Journal* journal, const std::string& what) {
  journal->Add(what + " at step " + std::to_string(Time::frameCount()));
}

// A wait of seconds, a poll of a flag a tween sets, and a tween started in the middle: at a time scale the
// poll's one-frame lag and the tweens' frame-long rounding move these against each other.
Routine Race(Journal* journal, const bool* flagged) {
  co_await WaitSeconds{0.05f};
  Note(journal, "waited");
  while (!*flagged) co_await NextFrame{};
  Note(journal, "saw the flag");
  co_await Tweens::Float(0.0f, 1.0f, 0.07f, [](float) {});
  Note(journal, "tweened");
  for (int i = 0; i < 5; ++i) co_await NextFrame{};
  Note(journal, "counted");
}

struct Played {
  Journal journal;
  std::vector<int> stepsPerFrame;
  int renders = 0;
};

Played PlayTheRace(float speed, int steps) {
  // Declared before the engine, whose render callback and routine point into it, so that the
  // engine is destroyed first.
  Played played;
  Engine engine;
  engine.RegisterScene(0, [](Scene&) {});
  engine.LoadSceneImmediately(0);
  engine.onRender = [&played] { ++played.renders; };
  auto* host = engine.activeScene()->CreateNode("Host")->AddComponent<Host>();
  // One frame at the normal speed, so each run changes its speed from step 1.
  engine.Step();
  engine.SetSpeed(speed);
  bool flagged = false;
  Tweens::Float(0.0f, 1.0f, 0.11f, [](float) {}).OnComplete([&] {
    flagged = true;
    Note(&played.journal, "flag");
  });
  host->StartRoutine(Race(&played.journal, &flagged));
  // The limit is checked between frames, so a fast frame may run past it; the step counts used
  // below are chosen so that none does.
  while (Time::frameCount() < steps) {
    const int before = Time::frameCount();
    engine.Step();
    played.stepsPerFrame.push_back(Time::frameCount() - before);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Engine::kFixedStep) << "a step is one fixed step of game time";
    // At a speed of 2 each of the two steps gets half a fixed step of real time, and the time
    // scale reads 2.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime() * static_cast<float>(played.stepsPerFrame.back()), Engine::kFixedStep)
        << "the frame's real length is shared among its steps";
    EXPECT_FLOAT_EQ(Time::timeScale(), static_cast<float>(played.stepsPerFrame.back()));
  }
  played.journal.Add("time " + std::to_string(Time::time()));
  return played;
}

TEST(Speed, EveryStepOfAFasterFramePlaysAsAFrameAtTheSpeedOfOneAndOnlyTheLastRenders) {
  struct Case {
    float speed;
    std::vector<int> firstFrames;
  };
  // The 40 steps from 1 to 41 are a whole number of frames at each speed tried: 20 at 2, 16 at
  // 2.5, 5 at 8 and 32 at 1.25. The runs therefore end on the same step and their final time lines
  // can match.
  const Played plain = PlayTheRace(1.0f, 41);
  // Five events and the closing time line. Without this check, an event that came too late in both
  // runs would go unnoticed, as the journals would still be equal.
  ASSERT_EQ(plain.journal.lines.size(), 6u);
  for (const Case& c : {Case{2.0f, {2, 2, 2}}, Case{2.5f, {2, 3, 2, 3}}, Case{8.0f, {8, 8}}, Case{1.25f, {1, 1, 1, 2}}}) {
    SCOPED_TRACE(c.speed);
    const Played fast = PlayTheRace(c.speed, 41);
    EXPECT_EQ(fast.journal.lines, plain.journal.lines);
    ASSERT_GE(fast.stepsPerFrame.size(), c.firstFrames.size());
    // The fraction of a step is carried over: at 2.5 a frame plays 2 steps and the next 3, and at
    // 1.25 the extra step comes in the fourth frame.
    EXPECT_EQ(std::vector<int>(fast.stepsPerFrame.begin(), fast.stepsPerFrame.begin() + c.firstFrames.size()),
              c.firstFrames);
    // The set-up frame renders too.
    EXPECT_EQ(fast.renders, static_cast<int>(fast.stepsPerFrame.size()) + 1);
  }
}

TEST(Speed, AFrameEndsAfterTheStepThatLowersTheSpeedOrAsksForAScene) {
  struct Case {
    const char* name;
    bool loadScene;
  };
  for (const Case c : {Case{"lowered", false}, Case{"a scene asked for", true}}) {
    SCOPED_TRACE(c.name);
    Journal journal;
    Engine engine;
    engine.RegisterScene(0, [&journal](Scene& scene) {
      auto* recorder = scene.CreateNode("R")->AddComponent<Recorder>(&journal, "R");
      recorder->onUpdate = [&journal] { journal.Add("step " + std::to_string(Time::frameCount())); };
    });
    engine.LoadSceneImmediately(0);
    std::vector<int> renderedAt;
    engine.onRender = [&renderedAt] { renderedAt.push_back(Time::frameCount()); };
    engine.Step();
    // From step 1, a full frame at this speed would play steps 2 to 7; the component below cuts it
    // short at step 4.
    engine.SetSpeed(6.0f);
    auto* lowerer = engine.activeScene()->CreateNode("Lowerer")->AddComponent<Recorder>(&journal, "L");
    lowerer->onUpdate = [&engine, &c] {
      if (Time::frameCount() != 4) return;
      if (c.loadScene) {
        engine.LoadScene(0);
      } else {
        engine.SetSpeed(1.0f);
      }
    };
    engine.Step();
    EXPECT_EQ(Time::frameCount(), 4) << "the frame went on past the step that ended it";
    // Rendered once for the first frame and once at the step that ended the second, with nothing
    // for steps 2 and 3.
    EXPECT_EQ(renderedAt, (std::vector<int>{1, 4}));
    engine.Step();
    // With the speed lowered to 1 the next frame adds one step, 4 to 5. Asking for a scene leaves
    // the speed at 6, so that frame goes from 4 to 10.
    EXPECT_EQ(Time::frameCount(), c.loadScene ? 10 : 5) << "the next frame plays at the speed then set";
    // Counts frames, one for each call of Step here, however many steps they played.
    EXPECT_EQ(engine.framesPlayed(), 3);
  }
}

TEST(Speed, ASpeedBelowOnePlaysOneStepAFrame) {
  Engine engine;
  engine.RegisterScene(0, [](Scene&) {});
  engine.LoadSceneImmediately(0);
  engine.SetSpeed(0.25f);
  for (int i = 0; i < 4; ++i) engine.Step();
  EXPECT_EQ(Time::frameCount(), 4);
  // The 0.25 asked for is raised to 1 when set, so reading the speed back gives 1 and four frames
  // play four steps.
  EXPECT_FLOAT_EQ(engine.speed(), 1.0f);
}

}  // namespace
}  // namespace engine
