/*
 * Colours a trail from the theme and steps its node towards the goal tile once a frame until it
 * arrives.
 */
#include "effects/trail_handler.hpp"

#include "effects/theme_manager.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"

namespace tenstack {

void TrailHandler::SetParticleColor(ItemType itemType) {
  const ThemeManager* theme = engine::Required(ThemeManager::instance, "ThemeManager");
  if (!theme) return;
  const ThemePreset& preset = theme->Preset(itemType);
  trail->colorOverLifetime = preset.trail;
  trailFlakes->colorOverLifetime = preset.trailFlakes;
}

engine::Routine TrailHandler::FlyTo(engine::Vec3 target) {
  engine::Node* self = node();
  while (true) {
    const engine::Vec3 left = target - self->position();
    // Tested before moving, so a trail that starts at its tile ends without waiting a frame.
    if (glm::dot(left, left) < kArrivedSquaredDistance) break;
    // Scaling by the frame time keeps the speed even: at 60 frames a second a step is about 0.33
    // units.
    self->SetPosition(engine::mathf::MoveTowards(self->position(), target, kSpeed * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
}

}  // namespace tenstack
