#include "effects/nova_handler.hpp"

#include "effects/theme_manager.hpp"

namespace tenstack {

void NovaHandler::SetParticleColor(ItemType itemType) {
  const ThemePreset& preset = ThemeManager::instance->Preset(itemType);
  nova->colorOverLifetime = preset.glowGradient;
  glow->startColor = engine::ParticleColor::FromColor(preset.beadColor);
}

}  // namespace tenstack
