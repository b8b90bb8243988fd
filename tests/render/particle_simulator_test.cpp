/*
 * Runs a particle simulator against a live particle system and checks how many particles exist
 * after a known number of frames, how they move and what colour they have. The fixture sets up one
 * system with a burst of 12 and a lifetime of half a second. Frames then advances engine and
 * simulator by the same fixed step, so the expected counts follow from frame numbers at 60 frames
 * a second.
 */
#include "render/particle_simulator.hpp"

#include <gtest/gtest.h>

#include "board_scene.hpp"

namespace render::testing_support {
namespace {

class ParticleSimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system = board.AddParticles({1, 2, 3}, engine::ParticleColor::FromColor({1, 0, 0, 1}), 12);
    system->startLifetime = 0.5f;
  }

  // Steps the engine and the simulation together, as the window does.
  void Frames(int count, ParticleSimulator& simulator) {
    for (int i = 0; i < count; ++i) {
      board.engine.Step();
      // The list is built anew after every step. A system that is switched off is simply left out,
      // and that absence is what makes the simulator drop its particles.
      std::vector<const engine::ParticleSystem*> active;
      if (system->isActiveAndEnabled()) active.push_back(system);
      simulator.Simulate(active, engine::Engine::kFixedStep);
    }
  }

  BoardScene board;
  engine::ParticleSystem* system = nullptr;
  ParticleSimulator simulator;
};

TEST_F(ParticleSimulatorTest, ABurstIsEmittedOnceWhenTheSystemStartsAndLivesOutItsLifetime) {
  Frames(1, simulator);
  EXPECT_EQ(simulator.ParticlesOf(*system).size(), 12u);
  // Frame 21 lies within the lifetime of 0.5 s, or 30 frames; the 15 after it lead to frame 36,
  // past the end.
  Frames(20, simulator);
  EXPECT_EQ(simulator.ParticlesOf(*system).size(), 12u);
  Frames(15, simulator);
  EXPECT_EQ(simulator.ParticlesOf(*system).size(), 0u);
}

TEST_F(ParticleSimulatorTest, PlayingAgainEmitsAnotherBurst) {
  Frames(10, simulator);
  system->Play();
  Frames(1, simulator);
  // The first burst is only a sixth of a second old and still alive, so both count: 12 + 12.
  EXPECT_EQ(simulator.ParticlesOf(*system).size(), 24u);
}

TEST_F(ParticleSimulatorTest, ALoopingSystemStreamsItsBurstOverEachCycle) {
  system->looping = true;
  system->burstCount = 10;
  system->duration = 1.0f;
  // Far longer than the run, so no particle dies and the live count equals the number emitted: 1 +
  // 15 = 16.
  system->startLifetime = 10.0f;
  system->Play();
  // 90 frames are 1.5 s: one at the start, then one every tenth of a second.
  Frames(90, simulator);
  EXPECT_EQ(simulator.ParticlesOf(*system).size(), 16u);
}

TEST_F(ParticleSimulatorTest, ParticlesLeaveTheEmitterAtTheStartSpeed) {
  system->startSpeed = 3.0f;
  // Must outlast the flight: with the 0.5 s from SetUp the particles would be at their end when
  // measured. The distance is 3 * 0.5 = 1.5.
  system->startLifetime = 2.0f;
  // Born in the first frame, then half a second of flight.
  Frames(31, simulator);
  ASSERT_EQ(simulator.ParticlesOf(*system).size(), 12u);
  for (const Particle& p : simulator.ParticlesOf(*system))
    EXPECT_NEAR(glm::length(p.position - engine::Vec3(1, 2, 3)), 1.5f, 1e-3f);
}

TEST_F(ParticleSimulatorTest, DirectionsDifferBetweenParticlesButNotBetweenRuns) {
  ParticleSimulator other;
  Frames(1, simulator);
  other.Simulate({system}, engine::Engine::kFixedStep);
  const std::vector<Particle>& a = simulator.ParticlesOf(*system);
  const std::vector<Particle>& b = other.ParticlesOf(*system);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a[0].velocity, a[1].velocity);
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].velocity, b[i].velocity);
}

TEST_F(ParticleSimulatorTest, AParticleTakesItsStartColourTimesTheColourOverItsLifetime) {
  system->colorOverLifetime = engine::Gradient({{{1, 1, 1, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {0, 1}});
  Particle p;
  p.startColour = {1, 0.5f, 1, 1};
  p.lifetime = 2.0f;
  p.age = 1.0f;
  // At age 1 of 2 the gradient stands half-way, at (0.5, 0.5, 1) with alpha 0.5; times the start
  // colour that gives (0.5, 0.25, 1, 0.5).
  EXPECT_EQ(ParticleSimulator::ColourOf(*system, p), (engine::Color{0.5f, 0.25f, 1.0f, 0.5f}));
  system->colorOverLifetimeEnabled = false;
  EXPECT_EQ(ParticleSimulator::ColourOf(*system, p), p.startColour);
}

TEST_F(ParticleSimulatorTest, ASystemThatIsNoLongerActiveLosesItsParticles) {
  Frames(1, simulator);
  system->node()->SetActive(false);
  Frames(1, simulator);
  EXPECT_EQ(simulator.ParticleCount(), 0u);
  // Shown again, it plays from the start.
  system->node()->SetActive(true);
  Frames(1, simulator);
  EXPECT_EQ(simulator.ParticlesOf(*system).size(), 12u);
}

}  // namespace
}  // namespace render::testing_support
