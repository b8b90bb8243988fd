#include "core/first_onboarding_step.hpp"

#include "engine/storage.hpp"

namespace tenstack::onboarding {

bool FirstStepDone() { return engine::Storage::Current().GetInt(kFirstStepKey) == 1; }

}  // namespace tenstack::onboarding
