/*
 * Turns logging on and multi-touch off, targets 60 frames a second and disables sleep when the
 * component awakes.
 */
#include "core/game_presets.hpp"

#include "engine/app_settings.hpp"

namespace tenstack {

void GamePresets::Awake() {
  auto& settings = engine::AppSettings::Current();
  settings.SetLogEnabled(true);
  settings.SetMultiTouchEnabled(false);
  settings.SetTargetFrameRate(60);
  settings.SetSleepTimeout(engine::AppSettings::kNeverSleep);
}

}  // namespace tenstack
