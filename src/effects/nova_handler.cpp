/*
 * Copies a disk colour's glow gradient and bead colour from the theme into two particle systems,
 * which must both be set beforehand.
 */
#include "effects/nova_handler.hpp"

#include "effects/theme_manager.hpp"

namespace tenstack {

void NovaHandler::SetParticleColor(ItemType itemType) {
  const ThemeManager* theme = engine::Required(ThemeManager::instance, "ThemeManager");
  if (!theme) return;
  const ThemePreset& preset = theme->Preset(itemType);
  nova->colorOverLifetime = preset.glowGradient;
  glow->startColor = engine::ParticleColor::FromColor(preset.beadColor);
}

}  // namespace tenstack
