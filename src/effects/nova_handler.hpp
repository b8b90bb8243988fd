#pragma once
// A nova: a glow in the colour's bead colour inside a ring that changes along the colour's glow gradient.
#include "core/enums.hpp"
#include "engine/component.hpp"
#include "engine/rendering/particle_system.hpp"

namespace tenstack {

class NovaHandler : public engine::Component {
 public:
  engine::ParticleSystem* nova = nullptr;
  engine::ParticleSystem* glow = nullptr;

  void SetParticleColor(ItemType itemType);
};

}  // namespace tenstack
