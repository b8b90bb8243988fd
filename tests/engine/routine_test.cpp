/*
 * Checks when coroutine routines start, resume, finish and are stopped, counted in engine frames.
 * The fixture loads an empty scene with one Host component; tests start routines on it, advance
 * the engine with Step, and compare what the routines wrote through pointers to the test's locals.
 * The tests go from plain waits and their order, through awaiting children and handles, to
 * stopping by node, handle or component, and end with deep chains and the release of coroutine
 * memory. No Step has run when a test body begins, so routines started there begin in frame 0.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/frame_allocator.hpp"
#include "engine_test_support.hpp"

namespace engine {
namespace {

using testing_support::Host;

class RoutineTest : public ::testing::Test {
 protected:
  // The order matters: the scene must be registered before it is loaded, and loaded before
  // activeScene can give a node to put the host on.
  void SetUp() override {
    engine.RegisterScene(0, [](Scene&) {});
    engine.LoadSceneImmediately(0);
    node = engine.activeScene()->CreateNode("host");
    host = node->AddComponent<Host>();
  }
  Engine engine;
  Node* node = nullptr;
  Host* host = nullptr;
};

// Notes the frame once before the first wait and once after each wait, so a routine with n waits
// leaves n + 1 entries. The vector must outlive the routine, which keeps just a pointer to it.
Routine MarkFrames(std::vector<int>* frames, int waits) {
  frames->push_back(Time::frameCount());
  for (int i = 0; i < waits; ++i) {
    co_await NextFrame{};
    frames->push_back(Time::frameCount());
  }
}

TEST_F(RoutineTest, StartRunsSynchronouslyUpToTheFirstWait) {
  std::vector<int> frames;
  auto handle = host->StartRoutine(MarkFrames(&frames, 2));
  EXPECT_EQ(frames, std::vector<int>{0});
  EXPECT_TRUE(handle.IsRunning());
  engine.Step();
  // This step resumes the last wait and the body runs to its end, so the handle reads as finished
  // in that same frame.
  engine.Step();
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(handle.IsRunning());
}

// Starts its routine from the first Update alone; without the flag, each later frame would start
// another one and add entries of its own.
class StartsInUpdate : public Component {
 public:
  std::vector<int>* frames = nullptr;

 protected:
  void Update() override {
    if (started_) return;
    started_ = true;
    (void)StartRoutine(MarkFrames(frames, 1));
  }

 private:
  bool started_ = false;
};

TEST_F(RoutineTest, NextFrameNeverResumesInTheFrameItWaitedIn) {
  // Waiting in Update, before the routine phase of the same frame.
  std::vector<int> frames;
  node->AddComponent<StartsInUpdate>()->frames = &frames;
  engine.Step();
  // A second entry of 1 would mean that the wait was resumed by the frame it began in.
  EXPECT_EQ(frames, std::vector<int>{1});
  engine.Step();
  EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

Routine WaitThenMark(float seconds, int* frame) {
  co_await WaitSeconds{seconds};
  *frame = Time::frameCount();
}

TEST_F(RoutineTest, WaitSecondsResumesInTheFirstFrameAtOrPastItsEnd) {
  struct Case {
    float seconds;
    int frame;
  };
  // Started at time 0; frame k has time k/60.
  const std::vector<Case> cases{{0.0f, 1}, {0.3f, 18}, {0.5f, 30}, {1.0f, 60}, {1.0f / 60.0f, 1}, {0.31f, 19}};
  // Sized in full before the routines start, because each keeps a pointer to its element and a
  // growing vector would move them. A value left at -1 means the routine did not resume.
  std::vector<int> frames(cases.size(), -1);
  for (std::size_t i = 0; i < cases.size(); ++i) (void)host->StartRoutine(WaitThenMark(cases[i].seconds, &frames[i]));
  for (int i = 0; i < 70; ++i) engine.Step();
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(frames[i], cases[i].frame) << cases[i].seconds;
}

// Logs its name each time it resumes, after a first wait of `firstWait` seconds (0: the next frame), then
// every frame; with endOfFrame, every wait is for the end of the frame.
Routine LogResumes(std::vector<std::string>* log, std::string name, float firstWait, bool endOfFrame) {
  if (endOfFrame)
    co_await EndOfFrame{};
  else
    co_await WaitSeconds{firstWait};
  while (true) {
    log->push_back(name + " " + std::to_string(Time::frameCount()));
    if (endOfFrame)
      co_await EndOfFrame{};
    else
      co_await NextFrame{};
  }
}

TEST_F(RoutineTest, WaitsResumeInTheOrderTheyBegan) {
  // Frame 1 resumes only the frame waits of a and of c; b's wait, the oldest, is still due in frame 2
  // before the ones a and c began in frame 1. End-of-frame waits keep their order as well.
  std::vector<std::string> log;
  (void)host->StartRoutine(LogResumes(&log, "b", 2.0f / 60.0f, false));
  (void)host->StartRoutine(LogResumes(&log, "a", 0.0f, false));
  (void)host->StartRoutine(LogResumes(&log, "e", 0.0f, true));
  (void)host->StartRoutine(LogResumes(&log, "c", 0.0f, false));
  (void)host->StartRoutine(LogResumes(&log, "d", 0.0f, true));
  engine.Step();
  engine.Step();
  engine.Step();
  // In frame 2 the wait b began in frame 0 comes before those a and c began in frame 1. From then
  // on b is also the first to wait again, so it leads frame 3. The end-of-frame waiters e and d
  // come after them in each frame, in the order they were started.
  EXPECT_EQ(log, (std::vector<std::string>{"a 1", "c 1", "e 1", "d 1", "b 2", "a 2", "c 2", "e 2", "d 2", "b 3",
                                           "a 3", "c 3", "e 3", "d 3"}));
}

Routine Child(std::vector<std::string>* log, int waits) {
  log->push_back("child start " + std::to_string(Time::frameCount()));
  for (int i = 0; i < waits; ++i) co_await NextFrame{};
  log->push_back("child end " + std::to_string(Time::frameCount()));
}

Routine ParentAwaitingChild(std::vector<std::string>* log, int waits) {
  log->push_back("parent start " + std::to_string(Time::frameCount()));
  co_await Child(log, waits);
  log->push_back("parent after " + std::to_string(Time::frameCount()));
}

// The child waits twice from frame 0 and ends in frame 2; the parent must go on in that same
// frame, not in frame 3.
TEST_F(RoutineTest, AwaitingAChildLosesNoFrame) {
  std::vector<std::string> log;
  (void)host->StartRoutine(ParentAwaitingChild(&log, 2));
  for (int i = 0; i < 3; ++i) engine.Step();
  std::vector<std::string> expected{"parent start 0", "child start 0", "child end 2", "parent after 2"};
  EXPECT_EQ(log, expected);
}

// With no waits in the child, neither routine suspends, so the whole chain has finished by the
// time StartRoutine returns and no Step is needed.
TEST_F(RoutineTest, AwaitingAChildThatNeverWaitsContinuesAtOnce) {
  std::vector<std::string> log;
  auto handle = host->StartRoutine(ParentAwaitingChild(&log, 0));
  std::vector<std::string> expected{"parent start 0", "child start 0", "child end 0", "parent after 0"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(handle.IsRunning());
}

Routine AwaitTheSameChildTwice(std::vector<std::string>* log) {
  Routine child = Child(log, 1);
  co_await std::move(child);
  // Awaited once, the object holds nothing any more: like an already finished routine, it does not suspend.
  co_await std::move(child);
  log->push_back("parent after " + std::to_string(Time::frameCount()));
  // Keeps the routine alive after its last log entry, so the test can still count it as running
  // and then stop it by deactivating the node.
  co_await NextFrame{};
}

TEST_F(RoutineTest, AwaitingAnEmptyRoutineContinuesAtOnce) {
  std::vector<std::string> log;
  auto handle = host->StartRoutine(AwaitTheSameChildTwice(&log));
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"child start 0", "child end 1", "parent after 1"}));
  EXPECT_EQ(engine.routines().RunningCount(), 1u);
  node->SetActive(false);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

// Waits on a routine that was started separately, through its handle, rather than running a child
// of its own.
Routine AwaitHandle(RoutineHandle other, int* resumedAt) {
  co_await other;
  *resumedAt = Time::frameCount();
}

TEST_F(RoutineTest, AwaitingAHandleResumesWhenItFinishesOrAtOnceWhenDone) {
  std::vector<int> frames;
  auto worker = host->StartRoutine(MarkFrames(&frames, 3));
  int resumedAt = -1;
  (void)host->StartRoutine(AwaitHandle(worker, &resumedAt));
  for (int i = 0; i < 5; ++i) engine.Step();
  // The worker makes three waits from frame 0, so it ends in frame 3 and the waiter goes on in
  // that frame.
  EXPECT_EQ(resumedAt, 3);
  int again = -1;
  (void)host->StartRoutine(AwaitHandle(worker, &again));
  // Five steps have run and the worker is long done, so the second waiter writes frame 5 before
  // StartRoutine returns.
  EXPECT_EQ(again, 5);
}

Routine Forever(int* ticks) {
  while (true) {
    co_await NextFrame{};
    ++*ticks;
  }
}

// The child has no end of its own, so parentTicks would move only if stopping the child wrongly
// resumed the parent.
Routine ForeverWithChild(int* parentTicks, int* childTicks) {
  co_await Forever(childTicks);
  ++*parentTicks;
}

TEST_F(RoutineTest, DeactivatingTheNodeStopsItsRoutinesAndTheirChildrenButNotOthers) {
  Node* other = engine.activeScene()->CreateNode("other");
  auto* otherHost = other->AddComponent<Host>();
  int mineParent = 0, mineChild = 0, others = 0;
  auto mine = host->StartRoutine(ForeverWithChild(&mineParent, &mineChild));
  auto theirs = otherHost->StartRoutine(Forever(&others));
  engine.Step();
  node->SetActive(false);
  EXPECT_FALSE(mine.IsRunning());
  EXPECT_EQ(engine.routines().RunningCount(), 1u);
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_EQ(mineChild, 1);
  EXPECT_EQ(mineParent, 0);
  // One tick from the step before the node was deactivated and three from the steps after it.
  EXPECT_EQ(others, 4);
  EXPECT_TRUE(theirs.IsRunning());
}

// Being stopped does not count as finishing: the waiter stays suspended, and still reads as
// running, although its worker will not come back.
TEST_F(RoutineTest, ARoutineWaitingOnAStoppedRoutineIsNotResumed) {
  int ticks = 0, resumedAt = -1;
  auto worker = host->StartRoutine(Forever(&ticks));
  Node* other = engine.activeScene()->CreateNode("other");
  auto waiting = other->AddComponent<Host>()->StartRoutine(AwaitHandle(worker, &resumedAt));
  engine.Step();
  host->StopRoutine(worker);
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_EQ(resumedAt, -1);
  EXPECT_TRUE(waiting.IsRunning());
}

Routine StopsItself(Component* owner, RoutineHandle* self, int* after) {
  // This wait must come first: the body runs up to it inside StartRoutine, before the test has
  // stored the returned handle in self.
  co_await NextFrame{};
  owner->StopRoutine(*self);
  ++*after;  // still runs: a routine stops at its next wait
  co_await NextFrame{};
  ++*after;
}

TEST_F(RoutineTest, StoppingItselfEndsAtTheNextWait) {
  RoutineHandle self;
  int after = 0;
  self = host->StartRoutine(StopsItself(host, &self, &after));
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(self.IsRunning());
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

// Both routines are already suspended at their first wait when they are stopped, so neither
// reaches its increment.
TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheComponent) {
  int a = 0, b = 0;
  (void)host->StartRoutine(Forever(&a));
  (void)host->StartRoutine(Forever(&b));
  host->StopAllRoutines();
  engine.Step();
  EXPECT_EQ(a + b, 0);
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineOnAnInactiveNodeDoesNotStart) {
  node->SetActive(false);
  std::vector<int> frames;
  auto handle = host->StartRoutine(MarkFrames(&frames, 1));
  EXPECT_FALSE(handle.IsRunning());
  // Not even the part before the first wait runs, or frame 0 would be noted here.
  EXPECT_TRUE(frames.empty());
}

Routine Nest(int depth, int* reached) {
  if (depth == 0) {
    *reached = Time::frameCount();
    // Waiting at the bottom leaves the whole chain suspended at once, so the next step has to
    // finish the innermost routine and then go back up through every parent.
    co_await NextFrame{};
    co_return;
  }
  co_await Nest(depth - 1, reached);
}

TEST_F(RoutineTest, DeepChainsOfChildrenDoNotGrowTheStack) {
  int reached = -1;
  // Makes 100001 nested routines; if each start or each return to a parent took a native stack
  // frame, a chain this long could overflow the stack.
  auto handle = host->StartRoutine(Nest(100000, &reached));
  EXPECT_EQ(reached, 0);
  engine.Step();
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, FramesReturnToThePoolWhenRoutinesEnd) {
  // Counted relative to the start, so blocks already live do not matter.
  std::size_t before = FrameAllocator::LiveBlocks();
  int ticks = 0;
  std::vector<int> frames;
  (void)host->StartRoutine(Forever(&ticks));
  (void)host->StartRoutine(MarkFrames(&frames, 1));
  engine.Step();
  // MarkFrames ended in this step and gave its block back; the one left belongs to Forever, which
  // holds it until the node is deactivated.
  EXPECT_EQ(FrameAllocator::LiveBlocks(), before + 1);
  node->SetActive(false);
  EXPECT_EQ(FrameAllocator::LiveBlocks(), before);
}

}  // namespace
}  // namespace engine
