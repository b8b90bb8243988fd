/*
 * Maps an onboarding step to its message and to its store key, with nothing returned for a step
 * that has none.
 */
#include "ui/onboarding_steps.hpp"

namespace tenstack::onboarding {

// The views point at string literals, which last as long as the program.
std::optional<std::string_view> Message(OnboardingType type) {
  switch (type) {
    case OnboardingType::TUTORIAL1:
      return "Throw disks to <color=#8D00DE>form stacks of 10</color> or more to collect them";
    case OnboardingType::TUTORIAL2:
      return "There\u2019s nothing left to do. It\u2019s time to move any card to stock area!";
    case OnboardingType::TUTORIAL3:
      return "New cards will come automatically after the card is moved to the stock area.";
    case OnboardingType::TUTORIAL4:
      return "If your stock area is full and you have no moves, the game may be over.";
    default:
      return std::nullopt;
  }
}

std::optional<std::string> Key(OnboardingType type) {
  const int index = static_cast<int>(type);
  if (index < static_cast<int>(OnboardingType::TUTORIAL1) || index > static_cast<int>(OnboardingType::TUTORIAL6))
    return std::nullopt;
  std::string key = "TUTORIAL";
  // The number is the enum value plus one, so value 2 gives "TUTORIAL3"; reordering the enum would
  // make stored keys mean other steps.
  key += std::to_string(index + 1);
  return key;
}

}  // namespace tenstack::onboarding
