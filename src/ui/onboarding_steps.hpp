#pragma once
// What each onboarding step shows and where its completion is kept.
#include <optional>
#include <string>
#include <string_view>

#include "core/enums.hpp"
#include "core/first_onboarding_step.hpp"

namespace tenstack::onboarding {

// The step's message (rich text); none for the steps that keep whatever the label shows.
std::optional<std::string_view> Message(OnboardingType type);
// The store key that marks the step done ("TUTORIAL1" ...); none for the last step, which is never kept.
std::optional<std::string> Key(OnboardingType type);

}  // namespace tenstack::onboarding
