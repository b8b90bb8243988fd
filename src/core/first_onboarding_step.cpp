#include "core/first_onboarding_step.hpp"

#include "core/level.hpp"
#include "core/level_numbers.hpp"
#include "engine/storage.hpp"

namespace tenstack::onboarding {

bool FirstStepDone() {
  const engine::KeyValueStore& store = engine::Storage::Current();
  return store.GetInt(kFirstStepKey) == 1 || store.GetFloat(kFirstStepKey) == 1.0f;
}

bool FirstStepFits(const Level& level) {
  const int lanes = level.levelData.gridRow;
  return lanes >= 3 && lanes % 2 == 1;
}

bool FirstStepRuns() {
  if (FirstStepDone()) return false;
  // Optional here: the tools ask before the game scene exists, and before a level is chosen there is
  // nothing to judge it by.
  const Level* level = LevelNumbers::Current().level;
  if (level == nullptr) return true;
  return FirstStepFits(*level);
}

}  // namespace tenstack::onboarding
