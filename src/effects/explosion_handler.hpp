#pragma once
// The burst where a group of ten leaves the board without counting for a goal. It gives its pool entry back
// by deactivating its node one second after each activation, whatever its particles still show.
#include "core/enums.hpp"
#include "engine/component.hpp"
#include "engine/rendering/particle_system.hpp"
#include "engine/routine.hpp"

namespace tenstack {

class ExplosionHandler : public engine::Component {
 public:
  static constexpr float kLifetimeSeconds = 1.0f;

  engine::ParticleSystem* beadBubbleBlast = nullptr;
  // Each of these may be left out of a template.
  engine::ParticleSystem* bubbleSubEmitter = nullptr;
  engine::ParticleSystem* glow = nullptr;
  engine::ParticleSystem* droplets = nullptr;

  // Every part starts in the colour's bead colour; the blast's own colour-over-lifetime would tint it away.
  void SetParticleColor(ItemType itemType);

 protected:
  void OnEnable() override;

 private:
  engine::Routine DeactivateAfterLifetime();
};

}  // namespace tenstack
