#include "effects/star_handler.hpp"

#include "core/speed_manager.hpp"
#include "effects/theme_manager.hpp"
#include "engine/tween.hpp"

namespace tenstack {

void StarHandler::SetParticleColor(ItemType itemType) {
  const ThemePreset& preset = ThemeManager::instance->Preset(itemType);
  star->startColor = engine::ParticleColor::FromGradient(preset.trail);
  starFlakes->startColor = engine::ParticleColor::FromGradient(preset.trailFlakes);
}

engine::Routine StarHandler::FlyTo(engine::Vec3 target) {
  co_await engine::Tweens::Move(node(), target, SpeedManager::Instance->MovingGoalsDuration)
      .SetEase(engine::Ease::InFlash);
}

}  // namespace tenstack
