#include <gtest/gtest.h>

#include "engine/engine.hpp"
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
  Scene& scene() { return *engine.activeScene(); }
  // The journal outlives the engine, whose scene still reports to it while unloading.
  Journal journal;
  Engine engine;
};

Routine RecordEachWait(Journal* journal, std::string what) {
  while (true) {
    co_await NextFrame{};
    journal->Add(what + ".NextFrame");
  }
}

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
  journal.lines.clear();
  engine.Step();
  engine.Step();
  std::vector<std::string> expected{"c.Start",     "c.Update", "r.NextFrame", "c.LateUpdate", "EndOfFrame",
                                    "c.Update",    "r.NextFrame", "c.LateUpdate", "EndOfFrame"};
  EXPECT_EQ(journal.lines, expected);
}

TEST_F(FrameLoopTest, ComponentCreatedDuringUpdateActsFromTheNextFrame) {
  Node* node = scene().CreateNode("n");
  auto* spawner = node->AddComponent<Recorder>(&journal, "spawner");
  bool spawned = false;
  spawner->onUpdate = [&] {
    if (spawned) return;
    spawned = true;
    scene().CreateNode("late")->AddComponent<Recorder>(&journal, "late");
  };
  engine.Step();
  EXPECT_EQ(journal.Count("late.Update"), 0u);
  EXPECT_EQ(journal.Count("late.Awake"), 1u);
  engine.Step();
  EXPECT_EQ(journal.Count("late.Start"), 1u);
  EXPECT_EQ(journal.Count("late.Update"), 1u);
}

// The phases drop components whose Update or LateUpdate is the empty default; one that waited inactive
// through many frames (a pooled object) must still start and update once it is activated.
TEST_F(FrameLoopTest, ComponentActivatedLateStillStartsAndUpdatesInCreationOrder) {
  struct Silent : Component {};
  Node* idle = scene().CreateNode("idle");
  idle->AddComponent<Silent>();
  Node* pooled = scene().CreateNode("pooled");
  pooled->AddComponent<Recorder>(&journal, "pooled");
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
  for (const std::string& line : journal.lines)
    if (line.find("Update") != std::string::npos || line.find("Start") != std::string::npos) phases.push_back(line);
  EXPECT_EQ(phases, expected);
}

TEST_F(FrameLoopTest, EnablingWalksParentFirstAndDisablingChildrenFirst) {
  Node* parent = scene().CreateNode("parent");
  Node* child = scene().CreateNode("child", parent);
  parent->AddComponent<Recorder>(&journal, "parent");
  child->AddComponent<Recorder>(&journal, "child");
  journal.lines.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  std::vector<std::string> expected{"child.OnDisable", "parent.OnDisable", "parent.OnEnable", "child.OnEnable"};
  EXPECT_EQ(journal.lines, expected);
}

TEST_F(FrameLoopTest, ActiveInHierarchyFollowsTheParentChain) {
  Node* a = scene().CreateNode("a");
  Node* b = scene().CreateNode("b", a);
  Node* c = scene().CreateNode("c", b);
  c->SetActive(false);
  a->SetActive(false);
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
  scene().Destroy(node);
  EXPECT_TRUE(node->destroyed());
  EXPECT_EQ(node->name(), "n");
  EXPECT_EQ(scene().Find("n"), nullptr);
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
  StaticSlot<Manager> slot{instance, this};
};

TEST_F(FrameLoopTest, StaticSlotIsSetOnCreationAndClearedWhenTheSceneGoes) {
  auto* m = scene().CreateNode("m")->AddComponent<Manager>();
  EXPECT_EQ(Manager::instance, m);
  engine.RegisterScene(1, [](Scene&) {});
  engine.LoadSceneImmediately(1);
  EXPECT_EQ(Manager::instance, nullptr);
}

TEST_F(FrameLoopTest, TimeAdvancesByTheFixedStep) {
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(Time::frameCount(), 60);
  EXPECT_NEAR(Time::time(), 1.0, 1e-5);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Engine::kFixedStep);
  EXPECT_NEAR(Time::smoothDeltaTime(), Engine::kFixedStep, 1e-6);
}

TEST_F(FrameLoopTest, GetComponentInChildrenSkipsInactiveUnlessAsked) {
  Node* root = scene().CreateNode("root");
  Node* child = scene().CreateNode("child", root);
  auto* host = child->AddComponent<Host>();
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Host>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Host>(true), host);
}

}  // namespace
}  // namespace engine
