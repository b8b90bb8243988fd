/*
 * Runs particle systems inside a real Engine and checks when they start and stop. Activating the
 * node starts a system that has playOnEnable set, engine steps advance its time, and a system that
 * does not loop stops when its duration is reached. Deactivating the node stops it. The last test
 * needs no engine and checks the start colour alone.
 */
#include "engine/rendering/particle_system.hpp"

#include <gtest/gtest.h>

#include "engine/engine.hpp"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // MakeSystem creates its node in the active scene, so an empty scene has to be loaded first.
  void SetUp() override {
    engine.RegisterScene(0, [](Scene&) {});
    engine.LoadSceneImmediately(0);
  }
  ParticleSystem* MakeSystem(bool playOnEnable = true) {
    Node* node = engine.activeScene()->CreateNode("effect");
    // Built inactive, as pooled effects are, so that the authored values are in place before it plays.
    node->SetActive(false);
    auto* system = node->AddComponent<ParticleSystem>();
    system->duration = 0.5f;
    system->playOnEnable = playOnEnable;
    return system;
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Step();
  }
  Engine engine;
};

TEST_F(ParticleSystemTest, StopsOnTheFrameItsDurationIsReached) {
  ParticleSystem* system = MakeSystem();
  EXPECT_FALSE(system->isPlaying());
  system->node()->SetActive(true);
  EXPECT_TRUE(system->isPlaying());
  // 30 frames of 1/60 s make the half second.
  Steps(29);
  EXPECT_TRUE(system->isPlaying());
  Steps(1);
  EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, LoopingSystemPlaysUntilStopped) {
  ParticleSystem* system = MakeSystem();
  system->looping = true;
  system->node()->SetActive(true);
  // Two seconds, four times the duration, so a system that ignored looping would have stopped long
  // before.
  Steps(120);
  EXPECT_TRUE(system->isPlaying());
  system->Stop();
  EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, EnablingAgainStartsOverAndDisablingStops) {
  ParticleSystem* system = MakeSystem();
  system->node()->SetActive(true);
  Steps(20);
  system->node()->SetActive(false);
  EXPECT_FALSE(system->isPlaying());
  system->node()->SetActive(true);
  EXPECT_EQ(system->time(), 0);
  // With the 20 frames from before this makes 49, past the 30 that end a run, so time carried over
  // would have stopped it.
  Steps(29);
  EXPECT_TRUE(system->isPlaying()) << "the full duration again, not what was left of it";
}

TEST_F(ParticleSystemTest, WithoutPlayOnEnableItWaitsForPlay) {
  ParticleSystem* system = MakeSystem(false);
  system->node()->SetActive(true);
  Steps(3);
  EXPECT_FALSE(system->isPlaying());
  system->Play();
  // The three idle frames must not count: 3 + 29 is already more than 30.
  Steps(29);
  EXPECT_TRUE(system->isPlaying());
  Steps(1);
  EXPECT_FALSE(system->isPlaying());
}

TEST(ParticleColor, StartColourComesFromAColourOrAGradient) {
  Color gold{1, 0.8f, 0, 1};
  // A plain colour gives the same result at any time.
  EXPECT_EQ(ParticleColor::FromColor(gold).Evaluate(0.7f), gold);
  ParticleColor fromGradient =
      ParticleColor::FromGradient(Gradient({{{0, 0, 0, 1}, 0}, {{1, 1, 1, 1}, 1}}, {{1, 0}}));
  // From black at 0 to white at 1, a quarter of the way gives 0.25 in each colour channel.
  EXPECT_FLOAT_EQ(fromGradient.Evaluate(0.25f).g, 0.25f);
}

}  // namespace
}  // namespace engine
