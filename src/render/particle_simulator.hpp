#pragma once
// The particles of the scene's particle systems, simulated on the CPU from the systems' data. A system
// that starts playing emits its burst at once; a looping one streams its burst over each cycle, so a
// moving emitter leaves a trail. Particles move in the world, apart from their emitter, and live out their
// lifetime even after the system stops; a system that is disabled or gone takes its particles with it.
// Directions come from the simulator's own generator, so drawing never disturbs the game's random draws.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math.hpp"

namespace engine {
class ParticleSystem;
}

namespace render {

struct Particle {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 velocity{0, 0, 0};
  float age = 0.0f;
  float lifetime = 1.0f;
  // Across, in world units.
  float size = 1.0f;
  engine::Color startColour;
};

class ParticleSimulator {
 public:
  static constexpr std::size_t kMaxParticlesPerSystem = 2000;

  // Advances the particles of the systems active this frame by dt seconds and emits new ones.
  void Simulate(const std::vector<const engine::ParticleSystem*>& active, float dt);
  // Forgets every system, for a new scene.
  void Clear();

  const std::vector<Particle>& ParticlesOf(const engine::ParticleSystem& system) const;
  std::size_t ParticleCount() const;
  // A particle's colour now: its start colour, times the system's colour over lifetime while that is on.
  static engine::Color ColourOf(const engine::ParticleSystem& system, const Particle& particle);

 private:
  struct Emitter {
    std::vector<Particle> particles;
    bool playing = false;
    double lastTime = 0.0;
    long long emitted = 0;
    std::uint64_t random = 0;
    // The last frame its system was active in.
    std::uint64_t activeFrame = 0;
  };

  void Advance(Emitter& emitter, float dt) const;
  void Emit(const engine::ParticleSystem& system, Emitter& emitter);
  void Spawn(const engine::ParticleSystem& system, Emitter& emitter, float emissionTime);

  std::unordered_map<const engine::ParticleSystem*, Emitter> emitters_;
  std::uint64_t nextSeed_ = 0x9E3779B97F4A7C15ull;
  std::uint64_t frame_ = 0;
};

}  // namespace render
