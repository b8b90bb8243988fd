/*
 * Steps a small engine frame by frame and compares the calls its components and routines record in
 * a journal with the expected order. Activation, destruction and scene loads are made between
 * frames and from inside callbacks, because the moment of a change decides in which frame it takes
 * effect. Other tests cover the static instance slots, the clock and component lookup. Since
 * recorders write to a journal through a raw pointer, a journal has to outlive the scene that
 * reports to it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/static_slot.hpp"
#include "engine_test_support.hpp"

namespace engine {
namespace {

using testing_support::Host;
using testing_support::Journal;
using testing_support::Recorder;

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene(0, [](Scene&) {});
    engine.LoadSceneImmediately(0);
  }
  // Looked up on each call, because a scene load replaces the active scene and a stored reference
  // would dangle.
  Scene& scene() { return *engine.activeScene(); }
  // The journal outlives the engine, whose scene still reports to it while unloading.
  Journal journal;
  Engine engine;
};

// The text is taken by value so that it lives in the coroutine's own frame; a reference to the
// caller's temporary would dangle after the first wait. Nothing is recorded until a wait has been
// resumed, and the endless loop relies on its host to stop it.
Routine RecordEachWait(Journal* journal, std::string what) {
  while (true) {
    co_await NextFrame{};
    journal->Add(what + ".NextFrame");
  }
}

// Same shape as RecordEachWait, but resumed after LateUpdate instead of between Update and
// LateUpdate.
Routine RecordEndOfFrame(Journal* journal) {
  while (true) {
    co_await EndOfFrame{};
    journal->Add("EndOfFrame");
  }
}

TEST_F(FrameLoopTest, PhasesRunInTheirFixedOrder) {
  Node* node = scene().CreateNode("n");
  auto* rec = node->AddComponent<Recorder>(&journal, "c");
  auto* host = node->AddComponent<Host>();
  (void)host->StartRoutine(RecordEachWait(&journal, "r"));
  (void)host->StartRoutine(RecordEndOfFrame(&journal));
  (void)rec;
  // Drops the Awake and OnEnable lines written while the component was added, leaving only what
  // the two frames call.
  journal.lines.clear();
  engine.Step();
  engine.Step();
  // Start appears in the first frame only; the other four entries repeat in the same order.
  std::vector<std::string> expected{"c.Start",     "c.Update", "r.NextFrame", "c.LateUpdate", "EndOfFrame",
                                    "c.Update",    "r.NextFrame", "c.LateUpdate", "EndOfFrame"};
  EXPECT_EQ(journal.lines, expected);
}

TEST_F(FrameLoopTest, ComponentCreatedDuringUpdateActsFromTheNextFrame) {
  Node* node = scene().CreateNode("n");
  auto* spawner = node->AddComponent<Recorder>(&journal, "spawner");
  bool spawned = false;
  // Update runs again in the second frame, so without the flag another "late" would be created and
  // blur the counts.
  spawner->onUpdate = [&] {
    if (spawned) return;
    spawned = true;
    scene().CreateNode("late")->AddComponent<Recorder>(&journal, "late");
  };
  engine.Step();
  EXPECT_EQ(journal.Count("late.Update"), 0u);
  // Awake already runs while the component is being added, in the middle of the spawner's Update;
  // Start and Update wait for the next frame.
  EXPECT_EQ(journal.Count("late.Awake"), 1u);
  engine.Step();
  EXPECT_EQ(journal.Count("late.Start"), 1u);
  EXPECT_EQ(journal.Count("late.Update"), 1u);
}

// The phases drop components whose Update or LateUpdate is the empty default; one that waited inactive
// through many frames (a pooled object) must still start and update once it is activated.
TEST_F(FrameLoopTest, ComponentActivatedLateStillStartsAndUpdatesInCreationOrder) {
  // Overrides nothing, so the phases can drop it during the ten idle frames and their lists change
  // while the pooled component waits.
  struct Silent : Component {};
  Node* idle = scene().CreateNode("idle");
  idle->AddComponent<Silent>();
  Node* pooled = scene().CreateNode("pooled");
  pooled->AddComponent<Recorder>(&journal, "pooled");
  // Deactivated before any frame has run, so its Start is still owed when it is activated.
  pooled->SetActive(false);
  scene().CreateNode("always")->AddComponent<Recorder>(&journal, "always");
  for (int i = 0; i < 10; ++i) engine.Step();
  EXPECT_EQ(journal.Count("pooled.Update"), 0u);
  pooled->SetActive(true);
  journal.lines.clear();
  engine.Step();
  std::vector<std::string> expected{"pooled.Start", "pooled.Update", "always.Update", "pooled.LateUpdate",
                                    "always.LateUpdate"};
  std::vector<std::string> phases;
  // Leaves out OnEnable, which activation records before the frame; "Update" also matches the
  // LateUpdate lines.
  for (const std::string& line : journal.lines)
    if (line.find("Update") != std::string::npos || line.find("Start") != std::string::npos) phases.push_back(line);
  // The pooled component was created before "always", so it goes first in both phases although it
  // started ten frames later.
  EXPECT_EQ(phases, expected);
}

// Three recorders a, b, c in creation order; during a's Update the case changes b or c. The lines are the
// Start, Update and LateUpdate calls of that frame and of the next one.
TEST_F(FrameLoopTest, ChangesDuringUpdateFollowTheCreationOrder) {
  struct Case {
    const char* what;
    // Runs inside a's Update, when b and c have not yet had their turn in that frame.
    std::function<void(Node* b, Node* c)> change;
    std::vector<std::string> thisFrame;
    std::vector<std::string> nextFrame;
  };
  const std::vector<Case> cases{
      {"a node taken out of its pool acts from the next frame, Start first",
       [](Node*, Node* c) { c->SetActive(true); },
       {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"},
       {"c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"a node deactivated is not called after, in any phase",
       [](Node* b, Node*) { b->SetActive(false); },
       {"a.Update", "a.LateUpdate"},
       {"a.Update", "a.LateUpdate"}},
      {"a component disabled is not called after",
       [](Node* b, Node*) { b->components()[0]->SetEnabled(false); },
       {"a.Update", "a.LateUpdate"},
       {"a.Update", "a.LateUpdate"}},
      {"a started component switched off and on again keeps its turn",
       [](Node* b, Node*) {
         // Both calls happen before b's turn. It has started already, so no second Start follows
         // and it keeps its place after a.
         b->SetActive(false);
         b->SetActive(true);
       },
       {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"},
       {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Each case starts with an empty scene, so nothing that an earlier case deactivated carries
    // over.
    engine.LoadSceneImmediately(0);
    // Declared inside the loop and therefore gone at its end, which is why the scene is replaced
    // once more before that.
    Journal frames;
    auto* a = scene().CreateNode("a")->AddComponent<Recorder>(&frames, "a");
    Node* b = scene().CreateNode("b");
    b->AddComponent<Recorder>(&frames, "b");
    Node* c = scene().CreateNode("c");
    c->AddComponent<Recorder>(&frames, "c");
    c->SetActive(false);
    // Gives a and b their Start ahead of the change; c is inactive and still owes its own.
    engine.Step();
    bool changed = false;
    // The change happens once, in the first observed frame; repeated in the next frame it would,
    // for example, switch b off and on again.
    a->onUpdate = [&] {
      if (changed) return;
      changed = true;
      test.change(b, c);
    };
    // Returns the phase calls since the last time and empties the journal, so each use covers one
    // frame. The suffix "Update" catches LateUpdate as well.
    auto phaseCalls = [&] {
      std::vector<std::string> calls;
      for (const std::string& line : frames.lines)
        if (line.ends_with("Update") || line.ends_with("Start")) calls.push_back(line);
      frames.lines.clear();
      return calls;
    };
    // The result is thrown away: this only discards the lines of creation and of the first frame.
    phaseCalls();
    engine.Step();
    EXPECT_EQ(phaseCalls(), test.thisFrame);
    engine.Step();
    EXPECT_EQ(phaseCalls(), test.nextFrame);
    engine.LoadSceneImmediately(0);
  }
}

// A later component taken out during an earlier one's Start still starts in the same frame.
TEST_F(FrameLoopTest, ComponentActivatedDuringStartStartsInTheSameFrame) {
  auto* first = scene().CreateNode("first")->AddComponent<Recorder>(&journal, "first");
  Node* later = scene().CreateNode("later");
  later->AddComponent<Recorder>(&journal, "later");
  later->SetActive(false);
  // The Start phase has not yet passed the place of "later", so it is picked up in the same pass.
  // Activation during Update comes too late for that and waits a frame.
  first->onStart = [&] { later->SetActive(true); };
  journal.lines.clear();
  engine.Step();
  EXPECT_EQ(journal.Count("later.Start"), 1u);
  EXPECT_EQ(journal.Count("later.Update"), 1u);
}

// A component that uses neither Update nor LateUpdate is called once in each to find out, and then never
// again; its lifecycle goes on. Pooled components waiting inactive are in no phase at all.
TEST_F(FrameLoopTest, ComponentsThatCannotActCostTheFrameNothing) {
  // Update and LateUpdate are deliberately left at their defaults, since overriding either would
  // keep the component in that phase's list.
  struct LifecycleOnly : Component {
    explicit LifecycleOnly(Journal* j) : journal(j) {}
    Journal* journal;
    void OnEnable() override { journal->Add("OnEnable"); }
    void Start() override { journal->Add("Start"); }
    void OnDisable() override { journal->Add("OnDisable"); }
    void OnDestroy() override { journal->Add("OnDestroy"); }
  };
  Node* node = scene().CreateNode("quiet");
  node->AddComponent<LifecycleOnly>(&journal);
  Journal pool;
  // Enough inactive nodes to make it obvious if even one kind of list counted them; the sizes
  // below must reflect the quiet component alone.
  for (int i = 0; i < 1000; ++i) {
    Node* pooled = scene().CreateNode("pooled");
    pooled->AddComponent<Recorder>(&pool, "pooled");
    pooled->SetActive(false);
  }
  EXPECT_EQ(scene().StartListSize(), 1u);
  EXPECT_EQ(scene().UpdateListSize(), 1u);
  engine.Step();
  // A component leaves the start list once its Start has run. The other two lists are empty
  // because the first call found only default methods.
  EXPECT_EQ(scene().StartListSize(), 0u);
  EXPECT_EQ(scene().UpdateListSize(), 0u);
  EXPECT_EQ(scene().LateUpdateListSize(), 0u);
  node->SetActive(false);
  node->SetActive(true);
  engine.Step();
  // Switching the node off and on must not bring the component back into a phase it was already
  // found not to use.
  EXPECT_EQ(scene().UpdateListSize(), 0u);
  scene().Destroy(node);
  // Start is listed once despite the second OnEnable, and destroying an active node disables it
  // before OnDestroy.
  const std::vector<std::string> expected{"OnEnable", "Start", "OnDisable", "OnEnable", "OnDisable", "OnDestroy"};
  EXPECT_EQ(journal.lines, expected);
  // The pooled recorders write to `pool` until their scene goes.
  engine.LoadSceneImmediately(0);
}

TEST_F(FrameLoopTest, EnablingWalksParentFirstAndDisablingChildrenFirst) {
  Node* parent = scene().CreateNode("parent");
  Node* child = scene().CreateNode("child", parent);
  parent->AddComponent<Recorder>(&journal, "parent");
  child->AddComponent<Recorder>(&journal, "child");
  journal.lines.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  // Children are disabled while their parent is still enabled, and find it enabled again when
  // their own OnEnable runs.
  std::vector<std::string> expected{"child.OnDisable", "parent.OnDisable", "parent.OnEnable", "child.OnEnable"};
  EXPECT_EQ(journal.lines, expected);
}

TEST_F(FrameLoopTest, ActiveInHierarchyFollowsTheParentChain) {
  Node* a = scene().CreateNode("a");
  Node* b = scene().CreateNode("b", a);
  Node* c = scene().CreateNode("c", b);
  c->SetActive(false);
  a->SetActive(false);
  // b is held back by its parent alone: its own flag stays true, which is why reactivating a is
  // enough to bring it back.
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
  a->SetActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
  // c's own flag still holds it back.
  EXPECT_FALSE(c->activeInHierarchy());
}

TEST_F(FrameLoopTest, DestroyedNodeStaysReadableAndLeavesTheFrame) {
  Node* node = scene().CreateNode("n");
  node->AddComponent<Recorder>(&journal, "c");
  engine.Step();
  // Destroying takes the node out of Find and out of the frame at once, yet the pointer can still
  // be read here.
  scene().Destroy(node);
  EXPECT_TRUE(node->destroyed());
  EXPECT_EQ(node->name(), "n");
  EXPECT_EQ(scene().Find("n"), nullptr);
  // Removes the OnDisable and OnDestroy lines, so that any line left after the step would be a
  // call to a destroyed component.
  journal.lines.clear();
  engine.Step();
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(FrameLoopTest, SceneLoadHappensAtTheEndOfTheFrame) {
  int builds = 0;
  engine.RegisterScene(1, [&](Scene& s) {
    ++builds;
    s.CreateNode("fresh");
  });
  Node* node = scene().CreateNode("old");
  auto* rec = node->AddComponent<Recorder>(&journal, "old");
  // Only requests the load. The scene is replaced when Step finishes, so neither node nor rec may
  // be used after it.
  rec->onUpdate = [&] { engine.LoadScene(1); };
  engine.Step();
  EXPECT_EQ(builds, 1);
  // The old scene finished its frame before it went.
  EXPECT_EQ(journal.Count("old.LateUpdate"), 1u);
  EXPECT_EQ(journal.Count("old.OnDestroy"), 1u);
  EXPECT_NE(engine.activeScene()->Find("fresh"), nullptr);
  EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
}

struct Manager : Component {
  static inline Manager* instance = nullptr;
  // Sets the static pointer while the Manager is being constructed and clears it when the Manager
  // is destroyed, so no lifecycle method has to do so.
  StaticSlot<Manager> slot{instance, this};
};

TEST_F(FrameLoopTest, StaticSlotIsSetOnCreationAndClearedWhenTheSceneGoes) {
  auto* m = scene().CreateNode("m")->AddComponent<Manager>();
  EXPECT_EQ(Manager::instance, m);
  engine.RegisterScene(1, [](Scene&) {});
  engine.LoadSceneImmediately(1);
  EXPECT_EQ(Manager::instance, nullptr);
}

TEST_F(FrameLoopTest, ARequiredInstanceIsNamedWithThePlaceThatWantedItWhenMissing) {
  Log::SetEcho(false);
  Log::ClearLines();
  // The next statement derives this call's line number from its own, so the two must stay on
  // adjacent lines; anything put between them breaks the check of the logged place.
  EXPECT_EQ(Required(Manager::instance, "Manager"), nullptr);
  const int line = __LINE__ - 1;
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(Log::Lines()[0].starts_with("Manager: none in the scene (")) << Log::Lines()[0];
  EXPECT_TRUE(Log::Lines()[0].ends_with("frame_loop_test.cpp:" + std::to_string(line) + ")")) << Log::Lines()[0];

  auto* m = scene().CreateNode("m")->AddComponent<Manager>();
  EXPECT_EQ(Required(Manager::instance, "Manager"), m);
  // The count is still 1 from the missing case, so finding an instance logs nothing.
  EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(FrameLoopTest, TimeAdvancesByTheFixedStep) {
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(Time::frameCount(), 60);
  // Sixty fixed steps add up to one second, within a small tolerance for rounding.
  EXPECT_NEAR(Time::time(), 1.0, 1e-5);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Engine::kFixedStep);
  EXPECT_NEAR(Time::smoothDeltaTime(), Engine::kFixedStep, 1e-6);
}

TEST_F(FrameLoopTest, GetComponentInChildrenSkipsInactiveUnlessAsked) {
  Node* root = scene().CreateNode("root");
  Node* child = scene().CreateNode("child", root);
  auto* host = child->AddComponent<Host>();
  // The host sits on an inactive child, so the plain search finds nothing, and passing true
  // includes inactive nodes.
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Host>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Host>(true), host);
}

}  // namespace
}  // namespace engine
