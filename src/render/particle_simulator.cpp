/*
 * Keeps one emitter record per active system and moves its particles forward frame by frame.
 * Simulate drives the work: each emitter first ages and moves what it holds, then emits what its
 * system's clock says is due, so a new particle is first seen at age 0 and at its spawn position.
 * Systems are looked up by address, and an emitter dropped for inactivity comes back empty with a
 * new seed.
 */
#include "render/particle_simulator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/node.hpp"
#include "engine/rendering/particle_system.hpp"

namespace render {

using engine::Vec3;

namespace {

// A splitmix64 step: small, fast and the same everywhere.
float NextUnit(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and cannot
  // round up to 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// Uniform over the sphere: equal steps of z cut equal areas from it, so a uniform z and a uniform
// angle favour no direction.
Vec3 RandomDirection(std::uint64_t& state) {
  float z = NextUnit(state) * 2.0f - 1.0f;
  float angle = NextUnit(state) * 2.0f * engine::mathf::Pi;
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

engine::Color Multiply(const engine::Color& a, const engine::Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void ParticleSimulator::Simulate(const std::vector<const engine::ParticleSystem*>& active, float dt) {
  // The emitters stay where they are from frame to frame, their particles' storage with them; those of
  // systems not active this frame are dropped afterwards.
  ++frame_;
  // A system should be listed once, since a second entry would advance its particles by dt again.
  for (const engine::ParticleSystem* system : active) {
    auto [it, added] = emitters_.try_emplace(system);
    Emitter& emitter = it->second;
    if (added) {
      emitter.random = nextSeed_;
      // Steps the seed, wrapping on overflow, so that emitters added one after another draw
      // different directions.
      nextSeed_ = nextSeed_ * 6364136223846793005ull + 1442695040888963407ull;
    }
    emitter.activeFrame = frame_;
    Advance(emitter, dt);
    Emit(*system, emitter);
  }
  std::erase_if(emitters_, [this](const auto& entry) { return entry.second.activeFrame != frame_; });
}

void ParticleSimulator::Clear() { emitters_.clear(); }

void ParticleSimulator::Advance(Emitter& emitter, float dt) const {
  for (Particle& p : emitter.particles) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(emitter.particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSimulator::Emit(const engine::ParticleSystem& system, Emitter& emitter) {
  const bool playing = system.isPlaying();
  const double time = static_cast<double>(system.time());
  // Playing again from the start, or started for the first time.
  if (playing && (!emitter.playing || time + 1e-6 < emitter.lastTime)) emitter.emitted = 0;
  emitter.playing = playing;
  emitter.lastTime = time;
  if (!playing || system.burstCount <= 0) return;

  // Looping counts all emissions since the start: with a burst of 10 over 2 seconds, time 1.0
  // gives 5 + 1 = 6 due, those of 0.0, 0.2 and so on to 1.0.
  long long due = system.burstCount;
  if (system.looping && system.duration > 0.0f)
    due = static_cast<long long>(std::floor(time * system.burstCount / system.duration + 1e-6)) + 1;
  const float spacing = system.duration / static_cast<float>(system.burstCount);
  for (; emitter.emitted < due; ++emitter.emitted)
    Spawn(system, emitter, system.looping ? static_cast<float>(emitter.emitted) * spacing : 0.0f);
}

void ParticleSimulator::Spawn(const engine::ParticleSystem& system, Emitter& emitter, float emissionTime) {
  // The caller still counts a particle refused here, so it is not made up for later.
  if (emitter.particles.size() >= kMaxParticlesPerSystem) return;
  const float duration = std::max(system.duration, 1e-6f);
  float cycle = std::fmod(emissionTime, duration) / duration;
  Vec3 scale = glm::abs(system.node()->lossyScale());
  Particle p;
  p.position = system.node()->position();
  p.velocity = RandomDirection(emitter.random) * system.startSpeed;
  // The floor keeps the division by lifetime in ColourOf away from zero.
  p.lifetime = std::max(system.startLifetime, 1e-3f);
  p.size = system.startSize * (scale.x + scale.y + scale.z) / 3.0f;
  p.startColour = system.startColor.Evaluate(cycle);
  emitter.particles.push_back(p);
}

const std::vector<Particle>& ParticleSimulator::ParticlesOf(const engine::ParticleSystem& system) const {
  // A shared empty list gives unknown systems something lasting to refer to.
  static const std::vector<Particle> kNone;
  auto it = emitters_.find(&system);
  return it == emitters_.end() ? kNone : it->second.particles;
}

std::size_t ParticleSimulator::ParticleCount() const {
  std::size_t count = 0;
  for (const auto& [system, emitter] : emitters_) count += emitter.particles.size();
  return count;
}

engine::Color ParticleSimulator::ColourOf(const engine::ParticleSystem& system, const Particle& particle) {
  if (!system.colorOverLifetimeEnabled) return particle.startColour;
  return Multiply(particle.startColour, system.colorOverLifetime.Evaluate(particle.age / particle.lifetime));
}

}  // namespace render
