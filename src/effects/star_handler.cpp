/*
 * Colours the star trail from the theme and moves its node to the goal tile with a tween.
 */
#include "effects/star_handler.hpp"

#include "core/speed_manager.hpp"
#include "effects/theme_manager.hpp"
#include "engine/tween.hpp"

namespace tenstack {

void StarHandler::SetParticleColor(ItemType itemType) {
  const ThemeManager* theme = engine::Required(ThemeManager::instance, "ThemeManager");
  if (!theme) return;
  const ThemePreset& preset = theme->Preset(itemType);
  star->startColor = engine::ParticleColor::FromGradient(preset.trail);
  starFlakes->startColor = engine::ParticleColor::FromGradient(preset.trailFlakes);
}

engine::Routine StarHandler::FlyTo(engine::Vec3 target) {
  const SpeedManager* speed = engine::Required(SpeedManager::Instance, "SpeedManager");
  // Ending here only skips the movement: IMoveGoalUI goes on to the stay and still counts the
  // group.
  if (!speed) co_return;
  // VFXController::CountGroupWithoutTrail waits the same duration, so keep the two in step.
  co_await engine::Tweens::Move(node(), target, speed->MovingGoalsDuration).SetEase(engine::Ease::InFlash);
}

}  // namespace tenstack
