/*
 * Tints an explosion's particle systems and switches its node off after a fixed time, which makes
 * the node free for VFXController to show again.
 */
#include "effects/explosion_handler.hpp"

#include "effects/theme_manager.hpp"
#include "engine/node.hpp"

namespace tenstack {

void ExplosionHandler::SetParticleColor(ItemType itemType) {
  const ThemeManager* theme = engine::Required(ThemeManager::instance, "ThemeManager");
  if (!theme) return;
  const engine::Color& colour = theme->Preset(itemType).beadColor;
  beadBubbleBlast->colorOverLifetimeEnabled = false;
  beadBubbleBlast->startColor = engine::ParticleColor::FromColor(colour);
  // Unlike these three, the blast is used above without a null check, so every template must have
  // it.
  for (engine::ParticleSystem* part : {bubbleSubEmitter, glow, droplets})
    if (part) part->startColor = engine::ParticleColor::FromColor(colour);
}

void ExplosionHandler::OnEnable() { StartRoutine(DeactivateAfterLifetime()); }

engine::Routine ExplosionHandler::DeactivateAfterLifetime() {
  co_await engine::WaitSeconds{kLifetimeSeconds};
  node()->SetActive(false);
}

}  // namespace tenstack
